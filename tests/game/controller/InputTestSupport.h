#pragma once
// The controller's input tests: the game entered headless as the player
// "Ann" and resting in the story state with no screen (vorn_hack 777 keeps
// the story still), every sound the controller and its dialogs play heard
// by name, and stand-in screens the test puts in place as the current one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheScript.h"
#include "dialogs/DialogSound.h"
#include "game/controller/GameFlowTestSupport.h"
#include "platform/Platform.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"

namespace inputtest {

using gameflowtest::GameFlowFixture;
using gameflowtest::PanelScript;
using Sounds = std::vector<std::string>;

class InputFixture : public GameFlowFixture {
protected:
    void SetUp() override
    {
        GameFlowFixture::SetUp();
        DialogSound::SetObserver([this](const std::string& name) { sounds.push_back(name); });
    }
    void TearDown() override
    {
        DialogSound::SetObserver(nullptr);
        GameFlowFixture::TearDown();
    }

    // In the game with no screen, the loading indicator taken down as a
    // screen's arrival would, the splash made as a switch would, and the
    // sounds so far forgotten.
    PanelScript* Enter(const std::string& settings = "")
    {
        PanelScript* script = EnterGame("vorn_hack=777\n" + settings);
        EXPECT_NE(script, nullptr);
        if (!script)
            return nullptr;
        script->ShowLoadingIndicator(false, false);
        if (!script->loadingSplash) {
            script->loadingSplash = new MyFadeOutCastMemberImage(script, 5, "img_loading_splash", 0, 0);
            script->loadingSplash->Hide();
        }
        sounds.clear();
        return script;
    }
    Cast* Scene() { return Primary()->GetCast(); }
    // Frames until the dialog takes input (past its fade-in).
    void Settle(Uint32 ms = 700) { Run(ms); }
    void ForgetSave()
    {
        std::remove(SavePath().c_str());
        std::remove((SavePath() + "e").c_str());
    }

    Sounds sounds;
};

} // namespace inputtest
