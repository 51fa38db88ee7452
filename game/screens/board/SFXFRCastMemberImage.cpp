// A tile of a floating jewel (see SFXFRCastMemberImage.h).
#include "sprites/DueTime.h"
#include "screens/board/SFXFRCastMemberImage.h"

#include "screens/board/CEJBBoard.h"

SFXFRCastMemberImage::SFXFRCastMemberImage(CEJBBoard* board, int priority, const std::string& key, int x,
                                           int y)
    : CastMemberImage(board->GetScreenCast(), key, x, y, priority, false), _board(board)
{
    SetName("SFXFRCastMemberImage");
}

void SFXFRCastMemberImage::FlashRed(int times, int interval, const std::string& image)
{
    flashing = true;
    // Each flash takes two picture swaps, there and back. With times = 3 there are 6 swaps, and
    // one further interval passes before OnFlashed.
    flashesLeft = 2 * times;
    flashInterval = interval;
    flashImage = image;
    lastFlashTime = GetCurTime();
    StopLooping(0);
    Show();
}

void SFXFRCastMemberImage::OnFlashed(bool restoreImage)
{
    // An even number of swaps already ends on the starting picture; this is for a blink that ends
    // while red is showing.
    if (restoreImage && GetImageResourceKey() == "img_redTile") {
        flashImage = "img_redTile";
        SetImageResource("img_goldTileT");
        SetFrame(0, 0);
    }
    Hide();
    // Hidden and parked before updateZovorGrid, so the recount runs with the tile already off its
    // place.
    Move(kParkedX, kParkedY, false);
    _board->updateZovorGrid();
}

unsigned int SFXFRCastMemberImage::NextDueTime(unsigned int now)
{
    const unsigned int due = ImageDueTime(now);
    if (!flashing)
        return due;
    return duetime::Earlier(now, due, lastFlashTime + static_cast<unsigned int>(flashInterval));
}

void SFXFRCastMemberImage::Animate(unsigned int now)
{
    if (flashing && now >= lastFlashTime + static_cast<unsigned int>(flashInterval)) {
        // Counted from now, so a late frame delays the later swaps instead of bunching them.
        lastFlashTime = now;
        if (flashesLeft > 0) {
            // Exchanges the shown picture with flashImage, so the next swap brings it back.
            const std::string shown = GetImageResourceKey();
            SetImageResource(flashImage);
            SetFrame(0, 0);
            flashImage = shown;
            --flashesLeft;
        } else {
            // Cleared first: the recount of OnFlashed may start a new blink.
            flashing = false;
            OnFlashed(false);
        }
    }
    CastMemberImage::Animate(now);
}
