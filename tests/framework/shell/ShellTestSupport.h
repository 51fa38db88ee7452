#pragma once
// The shell's tests drive the real framework and its primary animation
// manager on the shared fake clock: a test-double game script (what the game
// controller's script is to the shell) records the states it passes through
// with the tick of each, the game hooks and the menu builds; the fixture
// starts the framework headless in the assembled resources folder with the
// settings of the test, and runs frames in 10 ms steps.

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessStart.h"
#include "LoadHold.h"
#include "TestSupport.h"
#include "app/Framework.h"
#include "platform/Platform.h"
#include "scene/AnimationManager.h"
#include "scene/GameTime.h"
#include "shell/AnimatedAppScript.h"
#include "shell/ConfigFileMenu.h"
#include "shell/ConfigFileSplash.h"

namespace shelltest {

inline Uint32& Ticks()
{
    return testsupport::GameTicks();
}

// The framework, counting the loads of the game's resources (on a loading
// thread or not).
class CountingFramework : public Framework {
public:
    bool LoadGameResources(bool useThread) override
    {
        ++gameLoads;
        return Framework::LoadGameResources(useThread);
    }
    std::atomic<int> gameLoads{0};
};

// The game's script as the shell sees it: it calls the shell's DoState
// first and owns the states from 100 up.
class GameScriptDouble : public AnimatedAppScript, public testsupport::StateRecord {
public:
    GameScriptDouble(Framework* framework, GameTime* clock) : AnimatedAppScript(framework, clock) {}

    void DoState(int state) override
    {
        Note(state);
        AnimatedAppScript::DoState(state);
    }
    void InitGame() override { ++inits; }
    void DestroyGame() override { ++destroys; }
    void CreateMenuObjects() override
    {
        ++menuBuilds;
        AnimatedAppScript::CreateMenuObjects();
    }
    bool LoadMenuResources(bool yield) override
    {
        // A test may hold the loader back to see the shell wait for it.
        holdMenuLoad.Pass();
        return AnimatedAppScript::LoadMenuResources(yield);
    }
    ConfigFile* CreateRelaxedConfig() override
    {
        ++relaxedMade;
        return relaxedFile.empty() ? nullptr : new ConfigFile(relaxedFile);
    }
    std::string SplashAnimationFile() override { return animationFile; }
    void ProcessSpriteCommand(CastMemberImage* sprite, int command, const std::string& argument) override
    {
        commands.push_back(std::to_string(_frame) + ":" + std::to_string(command) + ":" + argument);
        AnimatedAppScript::ProcessSpriteCommand(sprite, command, argument);
    }
    void ShowStuffAtFrame() override
    {
        framesShown.push_back(_frame);
        AnimatedAppScript::ShowStuffAtFrame();
    }
    bool IsLevelUnderWay() override { return levelUnderWay; }
    bool IsRelaxedGame() override { return relaxedGame; }
    void ShowRelaxedDialog(OptionsDialog* options) override
    {
        (void)options;
        ++relaxedShown;
    }
    void ShowGameCredits() override { ++gameCredits; }
    // The update server's answer as state 10 would read it.
    void AnswerWebReply(const std::string& reply)
    {
        _webReply = reply;
        ReadWebReply();
    }
    void MakeNewsLines() { CreateNewsLines(); }
    // Builds the [extras] controls of another menu file into the menu scene,
    // as the menu build does with menu.cfg.
    void BuildExtrasFrom(ConfigFileMenu* menu)
    {
        std::swap(_menuConfig, menu);
        CreateExtraControls();
        std::swap(_menuConfig, menu);
    }
    // Reads the splash settings from another file before state 0 does.
    void UseSplashFile(const std::string& path) { _splashConfig = new ConfigFileSplash(path); }

    std::vector<std::string> commands; // "frame:command:argument" as run
    std::vector<int> framesShown;
    int inits = 0;
    int destroys = 0;
    int menuBuilds = 0;
    int relaxedMade = 0;
    bool levelUnderWay = false;
    bool relaxedGame = false;
    int relaxedShown = 0;
    int gameCredits = 0;
    std::string relaxedFile;
    std::string animationFile = "cfg/no_such_animation.cfg";
    testsupport::LoadHold holdMenuLoad;
};

class ShellFixture : public testsupport::HeadlessStart<GameScriptDouble> {
protected:
    void TearDown() override
    {
        if (_script)
            _script->holdMenuLoad = false; // a held loader must end before the script goes
        if (_app)
            _app->SetScript(nullptr);
        if (_app && _app->GetAnimationManager())
            _app->GetAnimationManager()->SetScript(nullptr);
        delete _script;
        _script = nullptr;
        delete _app;
        _app = nullptr;
        HeadlessStart::TearDown();
    }

    // The framework with these [game] settings, and the game script on its
    // primary manager; nothing has run yet.
    GameScriptDouble* Start(const std::string& settings)
    {
        WriteSettings(settings);
        _app = new CountingFramework();
        EXPECT_TRUE(_app->OnInit(0, nullptr));
        AnimationManager* primary = _app->GetAnimationManager();
        _script = new GameScriptDouble(_app, primary->GetGameTime());
        testsupport::WriteFile(_data.File("noanimation.cfg"), "[main]\nbackground=0\n");
        _script->animationFile = _data.File("noanimation.cfg");
        primary->SetScript(_script);
        return _script;
    }

    AnimationManager* Primary() { return _app->GetAnimationManager(); }

    void Frame() override
    {
        Primary()->DoIt();
        Primary()->Render();
    }

    testsupport::TempDir _data;
    Framework* _app = nullptr; // owned; _script (owned too) is detached before it goes
};

} // namespace shelltest
