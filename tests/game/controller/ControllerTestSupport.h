#pragma once
// The controller's tests run the real game object and its primary animation
// manager on the shared fake clock: a script double (the game controller with
// a record of the states it entered and the tick of each, and a switch that
// holds the game resources back) and a fixture that starts the game headless
// in the assembled resources folder with the settings of the test, runs
// frames in 10 ms steps and can take the menu's way into a game.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessStart.h"
#include "LoadHold.h"
#include "TestSupport.h"
#include "app/Framework.h"
#include "app/LoadingThread.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "foundation/ConfigFilePlayers.h"
#include "platform/Platform.h"
#include "scene/AnimationManager.h"
#include "scene/GameTime.h"

namespace controllertest {

inline Uint32& Ticks()
{
    return testsupport::GameTicks();
}

class ScriptDouble : public TheScript, public testsupport::StateRecord {
public:
    ScriptDouble(TheGame* application, GameTime* clock) : TheScript(application, clock) {}

    void DoState(int state) override
    {
        Note(state);
        TheScript::DoState(state);
    }
    bool LoadGameResources(bool yield) override
    {
        // A test may hold the loader back to see the controller wait.
        gameLoadHold.Pass();
        return TheScript::LoadGameResources(yield);
    }
    std::string SplashAnimationFile() override { return "cfg/no_such_animation.cfg"; }
    ~ScriptDouble() override
    {
        // The loader may be inside this double's override: let it leave
        // before the double goes.
        gameLoadHold.Release();
        WaitOnThreads();
    }

    testsupport::LoadHold gameLoadHold;
};

class GameDouble : public TheGame {
public:
    TheScript* CreateScript(GameTime* clock) override
    {
        double_ = new ScriptDouble(this, clock);
        return double_;
    }
    void PlayCheatSound() override { ++cheatSounds; }

    ScriptDouble* double_ = nullptr; // not owned; the game owns its script
    int cheatSounds = 0;
};

class ControllerFixture : public testsupport::HeadlessStart<ScriptDouble> {
protected:
    void TearDown() override
    {
        if (_game && _game->double_)
            _game->double_->gameLoadHold.Release();
        delete _game;
        _game = nullptr;
        HeadlessStart::TearDown();
    }

    // The game with these [game] settings; nothing has run yet.
    ScriptDouble* Start(const std::string& settings)
    {
        WriteSettings(settings);
        _game = new GameDouble();
        EXPECT_TRUE(_game->OnInit(0, nullptr));
        _script = _game->double_;
        return _script;
    }

    AnimationManager* Primary() { return _game->GetAnimationManager(); }

    // The hosted screens' scenes, then the primary manager, as the main
    // loop runs them.
    void Frame() override { _game->DoIt(); }

    // The name joins the player list and becomes the current player, as the
    // player-profile dialog makes it when it closes with OK.
    void ChoosePlayer(const std::string& name)
    {
        ConfigFilePlayers* players = _script->GetPlayers();
        ASSERT_NE(players, nullptr);
        if (players->ContainsPlayer(name).empty()) {
            ASSERT_TRUE(players->AddPlayer(name));
        }
        _script->PlayAsDialogClosed(true, name);
    }
    // The Play button as a player presses it: a new game's play-mode dialog
    // is answered with Enter (the normal game); a saved game resumes
    // without one. False when the dialog did not take the key.
    bool PressPlay()
    {
        _script->ShowCredits(1);
        CastMemberDialog* mode = _script->GetPlayDialog();
        if (!mode)
            return true;
        Run(500); // past the dialog's fade-in: a fading dialog takes no keys
        return _script->GetPlayDialog() == mode && mode->EnterKeyPressed();
    }
    // From the menu through the Play button into the story (state 104), as
    // the player Ann unless a player is chosen already.
    bool PlayFromMenu()
    {
        if (!RunUntil(AppScript::SHELL_MENU_NEWS))
            return false;
        if (_script->GetPlayers() && _script->GetPlayers()->GetCurrentPlayer().empty())
            ChoosePlayer("Ann");
        if (!PressPlay())
            return false;
        return RunUntil(TheScript::APPSTATE_GAME_STORY);
    }

    GameDouble* _game = nullptr; // owned; _script is its script
};

} // namespace controllertest
