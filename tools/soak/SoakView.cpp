// SoakView: the screen and its targets read off the controller and the
// scenes. Sprites of hosted scenes lie where their host sprite lies; a
// target's point is one that the sprite itself answers, so that a press there
// reaches it (or, for a search item, reaches it before any nearer sprite).

#include "SoakView.h"

#include <algorithm>
#include <string>

#include "app/Framework.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/Rectangle.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "screens/board/BoardRecords.h"
#include "screens/board/CEJBBoard.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/board/LaidZovor.h"
#include "screens/board/SFXGCastMemberImage.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMButton.h"
#include "screens/match3/CMatch3.h"
#include "screens/match3/Match3Board.h"
#include "screens/match3/Match3Records.h"
#include "screens/match3/MyTile.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"
#include "shell/AppScript.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberAnimationManager.h"

namespace {

// Hosted scenes nest a few levels at most; the bound keeps a scene that
// hosts itself from sending the walk round for ever.
constexpr int kMostDepth = 6;
// The grid step of the search for a point a sprite answers.
constexpr int kProbeStep = 3;

// Gives the screen object for the script's CurrentScreen, or null for any id not listed. LookAt
// asks for it only in the game states and treats null as no screen to read.
CMTarsiScreen* Shown(TheScript* script)
{
    switch (script->CurrentScreen) {
    case TheScript::kJournalScreen:
        return script->journalScreen;
    case TheScript::kMapScreen:
        return script->mapScreen;
    case TheScript::kSearchScreen:
        return script->searchScreen;
    case TheScript::kCutsceneScreen:
        return script->cutsceneScreen;
    case TheScript::kZovorBoardScreen:
        return script->zovorBoardScreen;
    case TheScript::kMatch3Screen:
        return script->match3Screen;
    default:
        return nullptr;
    }
}

// Has to cover the same ids as Shown: ScreenName calls it once Shown has given a screen, so an id
// known there but not here would be reported as "loading" with a screen up. The strings are the
// ones SoakView::screen lists.
const char* ShownName(int screen)
{
    switch (screen) {
    case TheScript::kJournalScreen:
        return "journal";
    case TheScript::kMapScreen:
        return "map";
    case TheScript::kSearchScreen:
        return "search";
    case TheScript::kCutsceneScreen:
        return "intro";
    case TheScript::kZovorBoardScreen:
        return "board";
    case TheScript::kMatch3Screen:
        return "match3";
    default:
        return "loading";
    }
}

// The offset of a scene's points in the window: the sum of its hosts'
// places. False when a host chain is longer than any the game builds.
bool SceneOffset(Cast* scene, int& dx, int& dy)
{
    // Example: a scene whose host lies at (100, 50), in a scene whose own host lies at (10, 20),
    // gets the offset (110, 70). On false the sums are only partial, so callers drop the target.
    dx = 0;
    dy = 0;
    for (int depth = 0; scene; ++depth) {
        // Depths 0 to 6 are walked, so seven scenes pass and an eighth gives false.
        if (depth > kMostDepth)
            return false;
        CastMember* host = scene->GetHostMember();
        if (!host)
            return true;
        dx += host->GetScaledX();
        dy += host->GetScaledY();
        scene = host->GetCast();
    }
    return true;
}

// The nearest sprite of the scene that takes a press at (x, y), as the
// scene's dispatch offers it.
CastMember* FrontAt(Cast* scene, int x, int y)
{
    // The first match wins, so the answer is the nearest sprite only as long as the list runs from
    // front to back.
    for (CastMember* member : scene->GetCastMembers())
        if (member->IsVisible() && member->AllowInput() && member->Contains(x, y))
            return member;
    return nullptr;
}

// A point of the sprite nearest its middle (scene coordinates) that it
// answers; when strict, only where no nearer sprite answers first.
bool AnsweringPoint(CastMember* member, bool strict, int& x, int& y)
{
    // Tries the middle first, then a grid over the sprite's rectangle, because a sprite with holes
    // or an odd outline may not answer at its middle. On false, x and y keep the values they came
    // with.
    Cast* scene = member->GetCast();
    Rectangle* rect = member->GetRect();
    if (!scene || !rect || rect->w <= 0 || rect->h <= 0)
        return false;
    const int cx = rect->x + rect->w / 2;
    const int cy = rect->y + rect->h / 2;
    if (member->Contains(cx, cy) && (!strict || FrontAt(scene, cx, cy) == member)) {
        x = cx;
        y = cy;
        return true;
    }
    bool found = false;
    int best = 0;
    // The grid starts one pixel in from the edge. For a rectangle at (10, 20) of 8 x 8 the middle
    // is (14, 24), and the grid tries x = 11, 14, 17 and y = 21, 24, 27. An answering part
    // narrower than the step can fall between the points, and a sprite one pixel wide or high has
    // only its middle to offer.
    for (int py = rect->y + 1; py < rect->y + rect->h; py += kProbeStep)
        for (int px = rect->x + 1; px < rect->x + rect->w; px += kProbeStep) {
            const int distance = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            // Comparing squared distances first spares the hit test, which in strict mode walks
            // the scene's sprites, for points that could not win. On a tie the earlier point
            // stays, the upper one and then the left one.
            if (found && distance >= best)
                continue;
            if (strict ? FrontAt(scene, px, py) != member : !member->Contains(px, py))
                continue;
            found = true;
            best = distance;
            x = px;
            y = py;
        }
    return found;
}

// Turns sprites and dialog items into targets, appended to the view it was given; it holds that
// view by reference and must not outlive it. The same sprite can be listed twice, as a plain
// kSprite from AddScene and under its own kind from a screen's method, so readers should pick by
// kind.
class Looker {
public:
    Looker(TheScript* script, SoakView& view, int width, int height)
        : _script(script), _view(view), _width(width), _height(height)
    {}

    // A target for the sprite at a point it answers, when that point lies in
    // the window.
    bool Add(CastMember* member, SoakTarget::Kind kind, const std::string& label, bool strict = false,
             int row = -1, int column = -1)
    {
        // Null is accepted here, so callers may hand over a sprite pointer without testing it.
        if (!member || !member->IsVisible())
            return false;
        int x = 0;
        int y = 0;
        int dx = 0;
        int dy = 0;
        if (!AnsweringPoint(member, strict, x, y) || !SceneOffset(member->GetCast(), dx, dy))
            return false;
        // The point was found in scene coordinates; the hosts' offset makes it a window point. The
        // bounds are half open: in a window 800 wide, x = 799 passes and x = 800 does not.
        x += dx;
        y += dy;
        if (x < 0 || y < 0 || x >= _width || y >= _height)
            return false;
        SoakTarget target;
        target.kind = kind;
        target.x = x;
        target.y = y;
        target.row = row;
        target.column = column;
        target.label = label;
        _view.targets.push_back(target);
        // True means exactly one target was appended; AddMap relies on this to find its entry at
        // the back of the list.
        return true;
    }

    // Every visible sprite that takes input, in this scene and the scenes
    // its sprites host.
    void AddScene(Cast* scene, int depth = 0)
    {
        if (!scene || depth > kMostDepth)
            return;
        for (CastMember* member : scene->GetCastMembers()) {
            // Skipping a hidden host here, before the descent, also leaves out the whole scene it
            // hosts.
            if (!member->IsVisible())
                continue;
            // The hosted scene's targets go in ahead of the host's. The host itself is still
            // considered below, as it may take input of its own.
            if (CastMemberAnimationManager* host = dynamic_cast<CastMemberAnimationManager*>(member)) {
                AnimationManager* manager = host->GetSecondaryAnim();
                AddScene(manager ? manager->GetCast() : nullptr, depth + 1);
            }
            // A dialog's items are not sprites of the scene, so dialogs are left to AddDialog.
            if (member->IsADialog() || !member->AllowInput())
                continue;
            const int id = member->GetID();
            SoakTarget::Kind kind = SoakTarget::kSprite;
            // The ids are compared only within the menu's scene, since the same number in another
            // scene may belong to a different sprite.
            if (scene == _script->GetMenuCast() && id == AppScript::kCreditsButton)
                kind = SoakTarget::kPlayButton;
            else if (scene == _script->GetMenuCast() && id == AppScript::kQuitButton)
                kind = SoakTarget::kQuitButton;
            Add(member, kind, "sprite " + std::to_string(id));
        }
    }

    // The items of the dialog in front that a press can reach, at a point
    // each answers.
    void AddDialog(CastMemberDialog* dialog)
    {
        int dx = 0;
        int dy = 0;
        if (!SceneOffset(dialog->GetCast(), dx, dy))
            return;
        const DialogItem::ItemList& buttons = dialog->GetButtons();
        for (DialogItem* item : dialog->GetItems()) {
            if (!item->GetVisible() || item->GetInactive())
                continue;
            // Set before the search for a point, so the text field is reported even when no target
            // comes of it.
            if (item->GetType() == DIALOGITEM_TEXTINPUT)
                _view.textInput = true;
            const int sx = item->GetScreenX();
            const int sy = item->GetScreenY();
            const Rectangle paint = item->GetPaintRect();
            // No single size is relied on: the box to probe takes the largest of the painted,
            // frame, box and text sizes, held between 8 and 400. With a frame of 12, a text of 90
            // and the rest 0, the width is 102. A box larger than the item does no harm, as
            // Contains decides each point; the upper limit bounds the number of probes.
            const int w =
                std::min(400, std::max({static_cast<int>(paint.w), item->GetFrameWidth(), item->GetBoxDim().w,
                                        item->GetTextDim().w + item->GetFrameWidth(), 8}));
            const int h = std::min(300, std::max({static_cast<int>(paint.h), item->GetFrameHeight(),
                                                  item->GetBoxDim().h, item->GetTextDim().h, 8}));
            int hx = 0;
            int hy = 0;
            bool found = false;
            int best = 0;
            // Same search as in AnsweringPoint, but from the item's corner and with the far edge
            // included. The hit test takes the item's own screen coordinates, so the scene's
            // offset is added only to the point chosen.
            for (int py = sy; py <= sy + h; py += kProbeStep)
                for (int px = sx; px <= sx + w; px += kProbeStep) {
                    if (!item->Contains(px, py))
                        continue;
                    const int distance =
                        (px - sx - w / 2) * (px - sx - w / 2) + (py - sy - h / 2) * (py - sy - h / 2);
                    if (found && distance >= best)
                        continue;
                    found = true;
                    best = distance;
                    hx = px;
                    hy = py;
                }
            if (!found)
                continue;
            // An item counts as a button when the same pointer is also in the dialog's button
            // list, whatever its type says.
            const bool button = std::find(buttons.begin(), buttons.end(), item) != buttons.end();
            SoakTarget target;
            target.kind = button ? SoakTarget::kDialogButton : SoakTarget::kDialogItem;
            target.x = hx + dx;
            target.y = hy + dy;
            target.label = (button ? "button " : "item ") + std::to_string(item->GetID());
            if (target.x >= 0 && target.y >= 0 && target.x < _width && target.y < _height)
                _view.targets.push_back(target);
        }
    }

    void AddSearch(CSearchScreen* screen)
    {
        if (screen->GetState() != CSearchScreen::kStatePlaying)
            return;
        // Strict, because a clue may lie partly under other items: the point must be one where the
        // clue itself is the first sprite to answer. A clue covered at every probed point gives no
        // target.
        for (CSearchScreenItem* item : screen->clueItems)
            Add(item, SoakTarget::kClue, "clue item", true);
    }

    void AddMatch3(CMatch3* screen)
    {
        Match3Board& board = screen->board;
        // Without a grid there are no squares to read yet, and the board gives no targets.
        if (!board.squareGrid)
            return;
        for (size_t r = 0; r < board.squareGrid->rows.size(); ++r) {
            const std::vector<Match3Square*>& squares = board.squareGrid->rows[r]->squares;
            for (size_t c = 0; c < squares.size(); ++c) {
                const Match3Square* square = squares[c];
                if (!square || !square->isEnabled)
                    continue;
                // An enabled square without a jewel is represented by its wooden tile, so it too
                // becomes a kJewel target with its row and column. The casts bring the two sprite
                // types to one base, which the conditional needs.
                CastMember* sprite = square->hasZovor && square->zovor
                                         ? static_cast<CastMember*>(square->zovor->sprite)
                                         : static_cast<CastMember*>(square->woodenTile);
                Add(sprite, SoakTarget::kJewel, "jewel", false, static_cast<int>(r), static_cast<int>(c));
            }
        }
    }

    void AddBoard(CEarlyZovorBoardScreen* screen)
    {
        CEJBBoard* board = screen->board;
        if (!board)
            return;
        for (floatingZovor* jewel : board->floatingJewels)
            Add(jewel->zovorButton, SoakTarget::kBoardJewel, "board jewel");
        // The loose jewels above do not depend on the grid, so a missing grid leaves out only the
        // squares.
        if (board->zovorGrid)
            for (gSquareRow* row : board->zovorGrid->rows)
                for (gSquare* square : row->squares)
                    Add(square->woodenTile, SoakTarget::kBoardSquare,
                        square->isHotSpot ? "hot spot" : "square");
        for (inLayedZovor* laid : board->inLayedJewels)
            Add(laid->laidZovor, SoakTarget::kSprite, "border jewel");
    }

    void AddMap(CMapScreen* screen)
    {
        for (CMapLocationButton* button : screen->buttons) {
            // The order matters: Add must have succeeded before the back of the list is read
            // below, or the flags would land on another button's target.
            if (!button->GetEnabled() ||
                !Add(button, SoakTarget::kLocation, "location " + button->GetLocationId(0)))
                continue;
            SoakTarget& target = _view.targets.back();
            target.puzzle = button->puzzleArrow && button->puzzleArrow->IsVisible();
            // A puzzle arrow marks the location too, so puzzle implies marked; a visible quest
            // arrow alone sets only marked.
            target.marked = target.puzzle || (button->questArrow && button->questArrow->IsVisible());
        }
    }

private:
    TheScript* _script; // not owned; the game's
    SoakView& _view;
    const int _width;
    const int _height;
};

// The dialog in front: the current screen's, the game scene's or the menu's.
CastMemberDialog* FrontDialog(TheScript* script, CMTarsiScreen* screen)
{
    // The order is the priority: when several scenes hold a dialog, the current screen's wins,
    // then the game scene's, then the menu's. Outside the game states the screen is null and its
    // place is skipped.
    Cast* scenes[] = {screen ? screen->GetScreenCast() : nullptr, script->GetGameCast(),
                      script->GetMenuCast()};
    for (Cast* scene : scenes)
        if (scene && scene->GetDialog())
            return scene->GetDialog();
    return nullptr;
}

} // namespace

std::vector<const SoakTarget*> SoakView::OfKind(SoakTarget::Kind kind) const
{
    // The pointers lead into this view's own targets, so they hold only while the view lives and
    // its list is unchanged; don't call this on a temporary view and keep the result.
    std::vector<const SoakTarget*> found;
    for (const SoakTarget& target : targets)
        if (target.kind == kind)
            found.push_back(&target);
    return found;
}

const SoakTarget* SoakView::JewelAt(int row, int column) const
{
    // Null also covers a square whose sprite was hidden, answered nowhere or lay outside the
    // window, since Add made no target for it. The pointer has the same lifetime as those from
    // OfKind.
    for (const SoakTarget& target : targets)
        if (target.kind == SoakTarget::kJewel && target.row == row && target.column == column)
            return &target;
    return nullptr;
}

namespace {

std::string ScreenName(TheScript* script)
{
    if (!script)
        return "none";
    const int state = script->GetState();
    // The game states are taken out first, so the threshold tests below see only the states before
    // them. A game state with no screen object to show counts as "loading".
    if (state >= TheScript::APPSTATE_GAME_FIRST)
        return Shown(script) ? ShownName(script->CurrentScreen) : "loading";
    if (state <= AppScript::SHELL_CONNECT_CHECK)
        return "splash";
    if (state >= AppScript::SHELL_QUIT_REQUEST)
        return "quitting";
    return "menu";
}

} // namespace

SoakView LookAt(TheScript* script, int width, int height, bool withTargets)
{
    SoakView view;
    view.screen = ScreenName(script);
    if (!script)
        return view;
    view.shellState = script->GetState();
    view.loadingResources = !script->gameResourcesLoaded;
    // CurrentScreen is consulted only in the game states, so whatever value it holds in the menu
    // has no effect.
    CMTarsiScreen* screen = view.shellState >= TheScript::APPSTATE_GAME_FIRST ? Shown(script) : nullptr;
    // Unloaded resources make the view busy only in the game states. In the menu they show in
    // loadingResources alone, and the menu still counts as ready for input.
    view.busy = (view.shellState >= TheScript::APPSTATE_GAME_FIRST && !script->gameResourcesLoaded) ||
                (script->loadingSplash && script->loadingSplash->IsVisible()) ||
                view.shellState == TheScript::APPSTATE_GAME_SEARCH_SWITCH;
    Looker looker(script, view, width, height);
    // A dialog in front replaces all other targets: the scenes and the screen behind it are not
    // read. Its id is recorded even without targets, but textInput is filled in only by AddDialog.
    if (CastMemberDialog* dialog = FrontDialog(script, screen)) {
        view.dialog = std::to_string(dialog->GetID());
        if (withTargets)
            looker.AddDialog(dialog);
        return view;
    }
    if (!withTargets)
        return view;
    Framework* framework = script->GetFramework();
    AnimationManager* primary = framework ? framework->GetAnimationManager() : nullptr;
    looker.AddScene(primary ? primary->GetCast() : nullptr);
    if (!screen)
        return view;
    // Shown returned the member for this same CurrentScreen and it was not null, so the pointers
    // passed on below need no test of their own. These targets come after the plain sprites of the
    // scene walk.
    switch (script->CurrentScreen) {
    case TheScript::kSearchScreen:
        looker.AddSearch(script->searchScreen);
        break;
    case TheScript::kMatch3Screen:
        looker.AddMatch3(script->match3Screen);
        break;
    case TheScript::kZovorBoardScreen:
        looker.AddBoard(script->zovorBoardScreen);
        break;
    case TheScript::kMapScreen:
        looker.AddMap(script->mapScreen);
        break;
    default:
        break;
    }
    return view;
}
