#pragma once
// The player's hands for the controller's tests: presses, moves and keys are
// SDL events pushed into the queue that the real main loop polls
// (Application::RunPass), one pass per 10 ms of the fixtures' driven clock,
// so a fault is met where the player meets it: on the sprite under the
// pointer, through the scene's own dispatch. The sprites' own clock (double
// clicks, balloons) follows the same driven ticks while the hands live.

#include <SDL.h>

#include <string>

#include "app/Application.h"
#include "controller/TheGame.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "game/controller/ControllerTestSupport.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "PushedInput.h"

namespace controllertest {

inline Uint32 ReadTicks()
{
    return Ticks();
}

class PlayerHands {
public:
    explicit PlayerHands(TheGame* game) : _game(game) { CastMember::SetTickSource(&ReadTicks); }
    ~PlayerHands() { CastMember::SetTickSource(nullptr); }
    PlayerHands(const PlayerHands&) = delete;
    PlayerHands& operator=(const PlayerHands&) = delete;

    // One pass of the main loop, 10 ms later; false once the loop would end.
    bool Frame()
    {
        Ticks() += 10;
        return Application::RunPass(_game);
    }
    // Passes for that long; false as soon as one of them ends the loop.
    bool Run(Uint32 ms)
    {
        for (Uint32 t = 0; t < ms; t += 10)
            if (!Frame())
                return false;
        return true;
    }

    // The pointer to (x, y), pressed and let go there.
    void Click(int x, int y)
    {
        testsupport::PushClick(x, y, [this](Uint32 ms) { Run(ms); });
    }
    void Key(SDLKey key, Uint16 unicode = 0)
    {
        testsupport::PushKeyPress(key, unicode, [this](Uint32 ms) { Run(ms); });
    }
    void Type(const std::string& text)
    {
        testsupport::PushText(text, [this](Uint32 ms) { Run(ms); });
    }

    // A press in the middle of the sprite, in window coordinates (hosted
    // scenes lie where their host sprite lies); false when it is off the
    // window or does not take presses there.
    bool ClickMember(CastMember* member)
    {
        if (!member || !member->GetRect())
            return false;
        int x = member->GetRect()->x + member->GetRect()->w / 2;
        int y = member->GetRect()->y + member->GetRect()->h / 2;
        if (!member->Contains(x, y))
            return false;
        ToWindow(member, x, y);
        if (x < 0 || y < 0 || x >= 800 || y >= 600)
            return false;
        Click(x, y);
        return true;
    }
    // A press in the middle of the dialog's item; false without the item.
    bool ClickItem(CastMemberDialog* dialog, int itemId)
    {
        DialogItem* item = dialog ? dialog->GetItemByID(itemId) : nullptr;
        if (!item)
            return false;
        int x = 0;
        int y = 0;
        testsupport::DialogItemToWindow(dialog, item, x, y);
        Click(x, y);
        return true;
    }
    static void ToWindow(CastMember* member, int& x, int& y) { testsupport::SceneToWindow(member, x, y); }

private:
    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
    void Button(bool down, int x, int y) { testsupport::PushButton(down, x, y); }

    TheGame* _game; // not owned; the fixture's game outlives the hands
};

} // namespace controllertest
