#pragma once
// Shared pieces of the framework tests: the environment a framework object
// needs (dummy drivers, a temporary user folder, a working directory with the
// configuration files), settings written before the framework reads them,
// and a script that records what the framework hands it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/AnimationManager.h"
#include "shell/AppScript.h"
#include "app/Framework.h"
#include "scene/GameTime.h"
#include "platform/Platform.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

namespace frameworktest {

// A script that records keys, pointer activity, focus changes and the
// loading flag it is given, and can refuse or take keys.
class RecordingScript : public AppScript {
public:
    // Without the framework: the shell's own states and scenes stay out of
    // the framework's routing that these tests look at.
    explicit RecordingScript(GameTime* clock) : AppScript(nullptr, clock) {}
    void DoState(int state) override { (void)state; }

    bool KeyDown(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric) override
    {
        (void)modifiers;
        (void)character;
        (void)alphanumeric;
        keysDown.push_back(key);
        return false;
    }
    bool KeyUp(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric) override
    {
        (void)modifiers;
        (void)character;
        (void)alphanumeric;
        keysUp.push_back(key);
        return false;
    }
    void UserActivity(int x, int y, uint32_t ticks) override
    {
        (void)ticks;
        activity.push_back({x, y});
    }
    void OnInputFocus() override { focusChanges.push_back("focus"); }
    void OnInputBlur() override { focusChanges.push_back("blur"); }
    bool LoadMenuResources(bool useThread) override
    {
        menuLoads.push_back(useThread);
        return true;
    }
    void WaitOnThreads() override
    {
        ++waits;
        if (onWait)
            onWait();
        AppScript::WaitOnThreads();
    }
    // Hands a loading thread to the shell's menu slot (owned from then on).
    void SetMenuLoader(Thread* loader) { _menuLoader = loader; }
    bool HasMenuLoader() const { return _menuLoader != nullptr; }

    std::vector<SDLKey> keysDown;
    std::vector<SDLKey> keysUp;
    std::vector<std::pair<int, int>> activity;
    std::vector<std::string> focusChanges;
    std::vector<bool> menuLoads;
    int waits = 0;
    std::function<void()> onWait; // called as the wait begins
};

// SDL's dummy drivers and a user folder of the program's own, for every test.
inline ::testing::Environment* const kFrameworkEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

// Dummy drivers, a fresh user folder and the assembled resources folder as
// the working directory; settings may be written before the framework is
// made. The fixture deletes the framework (and its script) itself.
class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override { _cwd.reset(new testsupport::ScopedChdir(WorkingFolder())); }

    void TearDown() override
    {
        if (_app)
            _app->SetScript(nullptr);
        delete _script;
        _script = nullptr;
        delete _app;
        _app = nullptr;
        _cwd.reset();
    }

    // The folder the framework runs in; the resources folder by default.
    virtual std::string WorkingFolder() { return testsupport::ResourcesDir(); }

    static std::string SettingsPath() { return platform::GetApplicationSupportFolder() + "game.cfg"; }
    static void WriteSettings(const std::string& gameSection)
    {
        testsupport::WriteFile(SettingsPath(), "[game]\n" + gameSection);
    }

    // Constructs and starts the framework; the script (if asked for) is
    // made on the primary manager's clock and attached as the shell would.
    template <class App = Framework> App* Start(bool withScript = true)
    {
        App* app = new App();
        _app = app;
        EXPECT_TRUE(app->OnInit(0, nullptr));
        if (withScript && app->GetAnimationManager()) {
            _script = new RecordingScript(app->GetAnimationManager()->GetGameTime());
            app->SetScript(_script);
            app->GetAnimationManager()->SetMasterInput(true);
        }
        return app;
    }

    testsupport::TempUserFolder _user;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    Framework* _app = nullptr;          // owned
    RecordingScript* _script = nullptr; // owned; detached before it goes
};

} // namespace frameworktest
