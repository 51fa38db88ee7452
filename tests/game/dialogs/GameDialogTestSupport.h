#pragma once
// Shared pieces of the game dialog tests: a fake owner screen and a fake
// shell script that write what they are asked as short lines
// ("state 11 500", "button 927547 0", "hints 0", "variant 2", "state 13"),
// and the dialog fixture with the framework skin as parent file.

#include <memory>
#include <string>
#include <vector>

#include "dialogs/GameDialogOwner.h"
#include "framework/dialogs/DialogTestSupport.h"
#include "scene/GameTime.h"
#include "shell/AppScript.h"

namespace gamedialogtest {

using dialogtest::Log;

class FakeOwner : public GameDialogOwner {
public:
    int DialogOwnerCurrentScreen() override { return screen; }
    int DialogOwnerState() override { return state; }
    void DialogOwnerChangeState(int s, int delayMs) override
    {
        log.push_back("state " + std::to_string(s) + " " + std::to_string(delayMs));
    }
    void DialogOwnerButtonClicked(int id, int value) override
    {
        log.push_back("button " + std::to_string(id) + " " + std::to_string(value));
    }
    void DialogOwnerSetHints(int count) override
    {
        hints = count;
        log.push_back("hints " + std::to_string(count));
    }
    int screen = 3;
    int state = 6;
    int hints = 4;
    Log log;
};

class FakeScript : public AppScript {
public:
    explicit FakeScript(GameTime* clock) : AppScript(nullptr, clock) {}
    bool PlayerIsSelected(int) override { return playerSelected; }
    void SetGameVariant(int variant) override
    {
        AppScript::SetGameVariant(variant);
        log.push_back("variant " + std::to_string(variant));
    }
    void ButtonClicked(int id, int how) override
    {
        log.push_back("button " + std::to_string(id) + " " + std::to_string(how));
    }
    void SetPlayAsNames() override { log.push_back("names"); }
    void ChangeState(int state) override { log.push_back("state " + std::to_string(state)); }
    using AppScript::ChangeState;
    bool playerSelected = true;
    Log log;
};

class GameDialogTest : public dialogtest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        _skin.reset(new ConfigFile("cfg/skin.cfg"));
    }
    void TearDown() override
    {
        DeleteDialogs();
        _layouts.clear();
        _skin.reset();
        DialogTest::TearDown();
    }
    // A shipped layout file over the framework skin, kept by the fixture.
    ConfigFile* Layout(const std::string& path)
    {
        _layouts.emplace_back(new ConfigFile(path, _skin.get()));
        return _layouts.back().get();
    }

    std::unique_ptr<ConfigFile> _skin;
    std::vector<std::unique_ptr<ConfigFile>> _layouts;
};

} // namespace gamedialogtest
