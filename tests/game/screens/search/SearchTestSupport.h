#pragma once
// The search screen's tests run it inside the real game object on the
// controller tests' driven clock: a screen that records the sounds it plays
// and the time it takes off, a fixture that starts the game headless with a
// fresh game state and the image groups a search shows, builds searches of
// the shipped locations or of small locations written by the test (into the
// build's resources folder, removed afterwards), and runs frames.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "controller/TheScript.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "game/controller/ControllerTestSupport.h"
#include "media/ImageResources.h"
#include "platform/Platform.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "screens/search/CMClueText.h"
#include "screens/search/CSearchScreen.h"
#include "game/screens/search/SearchLocations.h"
#include "screens/search/CSearchScreenItem.h"
#include "state/CDKGameStateData.h"

namespace searchtest {

class RecordingScreen : public CSearchScreen {
public:
    explicit RecordingScreen(TheScript* owner) : CSearchScreen(owner) {}
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    void TakeTimePenalty(int seconds) override
    {
        penalties.push_back(seconds);
        CSearchScreen::TakeTimePenalty(seconds);
    }
    int Count(const std::string& sound) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    std::vector<std::string> sounds;
    std::vector<int> penalties;
};

// A bare member of the hosted scene that hears every broadcast.
class MessageLog : public CastMember {
public:
    explicit MessageLog(Cast* scene) : CastMember(scene, 0, 0, 1) {}
    using CastMember::OnBroadcast;
    void OnBroadcast(CastMember* sender, const std::string& message, va_list args) override
    {
        (void)sender;
        (void)args;
        messages.push_back(message);
    }
    std::vector<std::string> messages;
};

class SearchFixture : public controllertest::ControllerFixture {
protected:
    void TearDown() override
    {
        // The shell's loading thread finishes the game's resources before the
        // game goes.
        for (int frame = 0; _game && _script && !_script->gameResourcesLoaded && frame < 100; ++frame)
            Run(1, 1);
        searchtest::DestroyScreens(_screens);
        if (_game)
            Run(20);
        searchtest::ReleaseSharedLayouts();
        _locations.RemoveAll();
        controllertest::ControllerFixture::TearDown();
    }

    // The game with a fresh game state and the image groups a search uses.
    controllertest::ScriptDouble* Begin(const std::string& settings = "fullscreen=0\n")
    {
        controllertest::ScriptDouble* script = Start(settings);
        // The scene the screens stand in runs once the shell shows its menu.
        EXPECT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
        if (!script->gameState) {
            script->gameState =
                new CDKGameStateData(script, platform::GetApplicationSupportFolder() + "t.cfg");
            script->gameState->CreateScreensStateData();
        }
        ImageResources::Load("searchscreen");
        ImageResources::Load("leftpanel");
        // The first-time balloons hold clicks back; the tests that are about
        // them switch them on.
        script->toolTips.SetOn(false);
        return script;
    }

    // A location of the test's own: files by name, in cfg/animations/Search/<name>/.
    std::string WriteLocation(const std::map<std::string, std::string>& files)
    {
        return _locations.Write(files);
    }

    // A screen built as the controller builds one.
    RecordingScreen* Build(const std::string& location, int set, bool fresh = true, bool replay = false)
    {
        RecordingScreen* screen = new RecordingScreen(_script);
        _screens.push_back(screen);
        screen->PreLoadSearchScreenElements(location, set, replay);
        screen->LoadImageResources();
        screen->LoadSearchScreenElements(location, set, replay, fresh);
        return screen;
    }

    // Enters the screen as the controller does: state 1, then activation.
    void Enter(CSearchScreen* screen)
    {
        _script->CurrentScreen = TheScript::kSearchScreen;
        _script->searchScreen = screen;
        screen->ChangeState(CSearchScreen::kStateStart);
        screen->ActivateScreen(true);
    }

    // A clock of the panel's kind on the game state's time pool, owned by
    // the panel from here on (a game that never entered play has none):
    // counting, or standing when it is stopped.
    CCommonGameTimer* GiveClock(bool stopped)
    {
        EXPECT_EQ(_script->leftPanel->gameTimer, nullptr);
        CCommonGameTimer* clock = new CCommonGameTimer(_script, _script->gameState->timePool.get());
        _script->leftPanel->gameTimer = clock;
        clock->running = true;
        clock->stopped = stopped;
        return clock;
    }

    // Runs frames until the screen rests in its play state. The props'
    // workers decode within a frame (the frame loop waits for them); the
    // frames that take their pictures run 1 ms each.
    bool RunUntilPlaying(CSearchScreen* screen, Uint32 maxMs = 10000)
    {
        int waits = 0;
        for (Uint32 t = 0; t < maxMs && waits < 100;) {
            if (screen->GetState() == CSearchScreen::kStatePlaying && screen->GetNextState() == -1)
                return true;
            if (!screen->propsLoading.empty()) {
                ++waits;
                Run(1, 1);
                continue;
            }
            Run(10);
            t += 10;
        }
        return false;
    }

    std::vector<CSearchScreen*> _screens; // deleted by TearDown
    searchtest::TestLocations _locations;
};

} // namespace searchtest
