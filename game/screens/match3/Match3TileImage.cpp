/*
 * Turns presses and drags on a square's tile into jewel moves: MouseDown starts the tracking, and
 * each MouseDrag looks the pointer up in the board's empty spaces and passes the hit to the
 * screen.
 */
#include "screens/match3/Match3TileImage.h"

#include "scene/Cast.h"
#include "screens/match3/Match3Board.h"
#include "screens/match3/Match3Host.h"
#include "sprites/DraggingListener.h"

Match3TileImage::Match3TileImage(Match3Host* owner, int priority, const std::string& imageKey, int x, int y)
    : CastMemberImage(owner->BoardCast(), imageKey, x, y, priority, false), screen(owner)
{
    AllowInput(true);
    AllowDragging(true);
    _curTime = screen->BoardTime();
}

Match3TileImage::~Match3TileImage() = default;

bool Match3TileImage::MouseDown(int x, int y, int button)
{
    // Transparent pixels refuse the press, leaving it unhandled here.
    if (PreventInput() || !OnPixel(x, y))
        return false;
    RecordPress(x, y);
    BeginDragOrTrack();
    OnMouseDown(x, y, button);
    return true;
}

bool Match3TileImage::MouseDrag(int x, int y)
{
    for (const EmptySpace* e : screen->Board().emptySpaces) {
        // The comparisons are strict, so a pointer exactly on a border belongs to no space.
        if (x > e->x && x < e->x + e->width && y > e->y && y < e->y + e->height) {
            screen->zovorButtonDragged(e->row, e->column, x, y);
            break;
        }
    }
    return true;
}
