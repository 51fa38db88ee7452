#pragma once
// The game flow's tests (screen switches, the search cache, music, the
// storyline and the save file) run the real game on the driven clock of the
// controller's fixture, in a temporary user folder, with a player of their
// own. The script can be given a left panel of the test's making, so that
// what waits for the panel can be seen with and without it.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "controller/TheScript.h"
#include "foundation/ConfigFile.h"
#include "game/controller/ControllerTestSupport.h"
#include "hud/CLeftPanel.h"
#include "hud/HudHost.h"
#include "media/Font.h"
#include "platform/Platform.h"
#include "scene/Cast.h"
#include "sprites/CastMemberText.h"

namespace gameflowtest {

using controllertest::ControllerFixture;
using controllertest::GameDouble;
using controllertest::ScriptDouble;
using controllertest::Ticks;

// The script with a panel the test may set.
class PanelScript : public ScriptDouble {
public:
    PanelScript(TheGame* application, GameTime* clock) : ScriptDouble(application, clock) {}
    CLeftPanel* GetLeftPanel() override { return panel; }
    CLeftPanel* panel = nullptr; // not owned; the test's
};

class PanelGame : public GameDouble {
public:
    TheScript* CreateScript(GameTime* clock) override
    {
        script = new PanelScript(this, clock);
        double_ = script;
        return script;
    }
    PanelScript* script = nullptr; // not owned; the game owns its script
};

// The panel's host: the controller's game scene.
class SceneHost : public HudHost {
public:
    explicit SceneHost(TheScript* script) : _script(script) {}
    Cast* GetHudCast() override { return _script->GetGameCast(); }
    void AddSearchPendingScore(int points) override { _script->counters.pendingScore += points; }

private:
    TheScript* _script; // not owned; the test's game outlives the host
};

class GameFlowFixture : public ControllerFixture {
protected:
    void TearDown() override
    {
        if (_panelGame && _panelGame->script)
            _panelGame->script->panel = nullptr;
        _panel.reset();
        _host.reset();
        _font.reset();
        ControllerFixture::TearDown();
        _panelGame = nullptr; // went with _game; a test may tear down and set up again
    }

    // The game with these [game] settings, on its way to the menu.
    PanelScript* StartGame(const std::string& settings)
    {
        testsupport::WriteFile(platform::GetApplicationSupportFolder() + "game.cfg",
                               "[game]\nfullscreen=0\nallowloadingthread=0\n" + settings);
        _panelGame = new PanelGame();
        _game = _panelGame;
        EXPECT_TRUE(_game->OnInit(0, nullptr));
        _script = _panelGame->script;
        return _panelGame->script;
    }
    // From the menu into a game as the player, through the Play button,
    // resting in the story state. vorn_hack=777 keeps the story from running.
    PanelScript* EnterGame(const std::string& settings, const std::string& player = "Ann",
                           bool resume = false)
    {
        PanelScript* script = StartGame(settings);
        if (!RunUntil(AppScript::SHELL_MENU_NEWS))
            return nullptr;
        if (!player.empty())
            ChoosePlayer(player);
        if (!PressPlay())
            return nullptr;
        // The name as the test gives it, blanks and all, for the game's own files.
        _game->SetPlayerName(player);
        script->SetResumingSavedGame(resume);
        if (!RunUntil(TheScript::APPSTATE_GAME_STORY))
            return nullptr;
        return script;
    }
    // A panel whose score and jewel texts exist.
    void GivePanel(PanelScript* script)
    {
        _host.reset(new SceneHost(script));
        _panel.reset(new CLeftPanel(_host.get(), nullptr, script->counters));
        Cast* scene = script->GetGameCast();
        const Color white(255, 255, 255, 255);
        _font.reset(new Font("fonts/LiberationSans-Bold.ttf", 18));
        _panel->scoreText = new CastMemberText(scene, "0", _font.get(), white, white, white, 100, 0, 0, 15);
        _panel->zovorText = new CastMemberText(scene, "0", _font.get(), white, white, white, 100, 0, 0, 15);
        script->panel = _panel.get();
    }

    std::string UserFile(const std::string& name) { return platform::GetApplicationSupportFolder() + name; }
    std::string SavePath() { return UserFile("Ann.cfg"); }
    // Where the save's bytes lie: its scrambled twin while that mode is on.
    std::string SaveBytesPath() { return ConfigFile::EncryptionOn() ? SavePath() + "e" : SavePath(); }
    bool SaveExists() { return testsupport::Exists(SaveBytesPath()); }
    // A save file of the test's making; an older twin would be read instead.
    void WriteSave(const std::string& text)
    {
        std::remove((SavePath() + "e").c_str());
        testsupport::WriteFile(SavePath(), text);
    }
    // The save file as the game reads it.
    std::unique_ptr<ConfigFile> ReadSave()
    {
        return std::unique_ptr<ConfigFile>(
            new ConfigFile(SavePath(), false, false, false, true, false, true));
    }

    PanelGame* _panelGame = nullptr; // not owned; _game
    std::unique_ptr<SceneHost> _host;
    std::unique_ptr<CLeftPanel> _panel;
    std::unique_ptr<Font> _font;
};

} // namespace gameflowtest
