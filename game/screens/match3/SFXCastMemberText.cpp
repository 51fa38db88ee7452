#include "screens/match3/SFXCastMemberText.h"

#include "screens/match3/Match3Host.h"

SFXCastMemberText::SFXCastMemberText(Match3Host* owner, const std::string& text, Font* font,
                                     const Color& colour, const Color& secondColour,
                                     const Color& shadowColour, int boxWidth, int x, int y, int priority)
    : CastMemberText(owner->GameCast(), text, font, colour, secondColour, shadowColour, boxWidth, x, y,
                     priority),
      screen(owner)
{
    // The text lives in the game's scene, not in the board's own: it keeps
    // the clock its scene gave it. The board's clock, which may stand ahead
    // of the game's, held a rise started by it still until the game's caught
    // up (for seconds, while the log filled with the move's complaint).
}

SFXCastMemberText::~SFXCastMemberText()
{
    // A scene that goes first deletes its texts: the board forgets them.
    if (screen)
        screen->RemoveFromTextAnims(this);
}

void SFXCastMemberText::StartRising()
{
    DeleteOnRemovedFromCast(true);
    MoveTo(GetX(), GetY() - 14, 600, false, 10.0f);
}

void SFXCastMemberText::MoveEnded()
{
    CastMember::MoveEnded();
    if (isFirstLeg) {
        isFirstLeg = false;
        MoveTo(GetX(), GetY() - 16, 800, kTimeTransformLinear, 1.0f);
        FadeOut(0, 600, nullptr);
        return;
    }
    if (screen)
        screen->RemoveFromTextAnims(this);
    screen = nullptr;
    SetCast(nullptr);
}
