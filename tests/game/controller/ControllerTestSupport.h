#pragma once
// The controller's tests run the real game object and its primary animation
// manager on a clock of their own: a script double (the game controller with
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
    static Uint32 ticks = 100000;
    return ticks;
}

class ScriptDouble : public TheScript {
public:
    ScriptDouble(TheGame* application, GameTime* clock) : TheScript(application, clock) {}

    void DoState(int state) override
    {
        states.push_back({state, Ticks()});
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

    // The tick at which the nth arrival in a state ran; 0 when it did not.
    Uint32 TickOf(int state, int nth = 1) const
    {
        for (const auto& entry : states)
            if (entry.first == state && --nth == 0)
                return entry.second;
        return 0;
    }
    int Count(int state) const
    {
        int count = 0;
        for (const auto& entry : states)
            count += entry.first == state ? 1 : 0;
        return count;
    }
    std::vector<int> StatesFrom(size_t index) const
    {
        std::vector<int> result;
        for (size_t i = index; i < states.size(); ++i)
            result.push_back(states[i].first);
        return result;
    }

    std::vector<std::pair<int, Uint32>> states;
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

class ControllerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UseDummyDrivers();
        _cwd.reset(new testsupport::ScopedChdir(testsupport::ResourcesDir()));
        Ticks() = 100000;
        GameTime::SetTickSource([] { return Ticks(); });
        GameTime::SetSleeper([](uint32_t) {});
    }
    void TearDown() override
    {
        if (_game && _game->double_)
            _game->double_->gameLoadHold.Release();
        delete _game;
        _game = nullptr;
        Framework::ExitChecks();
        GameTime::SetTickSource(nullptr);
        GameTime::SetSleeper(nullptr);
        _cwd.reset();
    }

    // The game with these [game] settings; nothing has run yet.
    ScriptDouble* Start(const std::string& settings)
    {
        testsupport::WriteFile(platform::GetApplicationSupportFolder() + "game.cfg", "[game]\n" + settings);
        _game = new GameDouble();
        EXPECT_TRUE(_game->OnInit(0, nullptr));
        _script = _game->double_;
        return _script;
    }

    AnimationManager* Primary() { return _game->GetAnimationManager(); }

    // Frames of 10 ms for that long: the hosted screens' scenes, then the
    // primary manager, as the main loop runs them.
    void Run(Uint32 ms, Uint32 step = 10)
    {
        for (Uint32 t = 0; t < ms; t += step) {
            Ticks() += step;
            _game->DoIt();
        }
    }
    // Frames until the script rests in the state (at most maxMs of game
    // time). Work handed to a worker ends within the frame that handed it
    // over: the frame loop waits for it on the driven clock.
    bool RunUntil(int state, Uint32 maxMs = 20000)
    {
        for (Uint32 t = 0; t < maxMs; t += 10) {
            if (_script->GetState() == state && _script->GetNextState() == -1)
                return true;
            Run(10);
        }
        return _script->GetState() == state && _script->GetNextState() == -1;
    }
    bool RunUntilEntered(int state, Uint32 maxMs = 20000)
    {
        for (Uint32 t = 0; t < maxMs && _script->Count(state) == 0; t += 10)
            Run(10);
        return _script->Count(state) > 0;
    }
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

    testsupport::TempUserFolder _user;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    GameDouble* _game = nullptr;     // owned
    ScriptDouble* _script = nullptr; // not owned; the game's
};

} // namespace controllertest
