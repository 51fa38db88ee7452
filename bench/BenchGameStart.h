#pragma once
// The way into a game for benchmark programs that run the whole game: from
// the menu, the player "Bench" is chosen (added to the player list when
// missing), Play is pressed and a new game's play-mode dialog is answered
// with Enter, as a player would; then the frames run until the story has
// begun with the game's resources loaded.

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "app/Application.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "dialogs/CastMemberDialog.h"
#include "foundation/ConfigFilePlayers.h"
#include "platform/Platform.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "shell/AppScript.h"

namespace benchgame {

// A game started headless (dummy video and audio) from the resources
// folder, with a fresh temporary user folder whose name begins with
// folderPrefix; gameSettings, when not empty, become its game.cfg (else the
// game copies the shipped defaults, as for a new player). Null when the game
// cannot start. The caller owns the game.
inline TheGame* StartHeadlessGame(const std::string& folderPrefix, const std::string& gameSettings = "")
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = folderPrefix + "XXXXXX";
    if (const char* home = mkdtemp(&pattern[0])) {
        setenv("HOME", home, 1);
        setenv("XDG_DATA_HOME", (std::string(home) + "/share").c_str(), 1);
    }
    if (chdir(ZELMORA_RESOURCES_DIR) != 0)
        return nullptr;
    if (!gameSettings.empty())
        std::ofstream(platform::GetApplicationSupportFolder() + "game.cfg") << gameSettings;
    TheGame* game = new TheGame();
    if (!game->OnInit(0, nullptr)) {
        delete game;
        return nullptr;
    }
    return game;
}

// runUntil(done, ms) runs frames until done holds; false when ms pass first.
using RunUntil = std::function<bool(const std::function<bool()>& done, Uint32 ms)>;

// The real loop's passes until done holds; false when ms of real time pass
// first or the game ends.
inline bool RunPassesUntil(TheGame* game, const std::function<bool()>& done, Uint32 ms)
{
    const Uint32 start = SDL_GetTicks();
    while (!done()) {
        if (SDL_GetTicks() - start > ms || !Application::RunPass(game))
            return false;
    }
    return true;
}

// The screen is in view: no switch pending and no loading splash over it.
inline bool Shows(TheScript* script, int screen)
{
    return script->CurrentScreen == screen && script->GetNextState() == -1 &&
           !(script->loadingSplash && script->loadingSplash->IsVisible());
}

// The new game's opening as a player goes through it: the intro skipped with
// a press, the journal closed. True once the level's map is in view.
inline bool OpenToMap(TheScript* script, const RunUntil& runUntil)
{
    for (int step = 0; step < 4 && script->CurrentScreen != TheScript::kMapScreen; ++step) {
        const int current = script->CurrentScreen;
        if (current == TheScript::kCutsceneScreen && script->cutsceneScreen)
            script->cutsceneScreen->MouseDown(400, 300, 1);
        else if (current == TheScript::kJournalScreen && script->journalScreen)
            script->journalScreen->ButtonClicked(CJournalScreen::kCloseButtonId, 1);
        runUntil(
            [&] {
                return script->CurrentScreen != current && script->GetNextState() == -1 &&
                       !(script->loadingSplash && script->loadingSplash->IsVisible());
            },
            30000);
    }
    return script->CurrentScreen == TheScript::kMapScreen;
}

inline bool PlayFromMenu(TheScript* script, const RunUntil& runUntil)
{
    if (!runUntil([&] { return script->GetState() == AppScript::SHELL_MENU_NEWS; }, 60000))
        return false;
    const std::string name = "Bench";
    ConfigFilePlayers* players = script->GetPlayers();
    if (!players)
        return false;
    if (players->ContainsPlayer(name).empty() && !players->AddPlayer(name))
        return false;
    script->PlayAsDialogClosed(true, name);
    script->ShowCredits(1);
    if (CastMemberDialog* mode = script->GetPlayDialog()) {
        // A fading dialog takes no keys: past its fade-in first.
        const Uint32 start = SDL_GetTicks();
        runUntil([&] { return SDL_GetTicks() - start > 500; }, 1000);
        if (script->GetPlayDialog() != mode || !mode->EnterKeyPressed())
            return false;
    }
    return runUntil(
        [&] {
            return script->GetState() == TheScript::APPSTATE_GAME_STORY && script->gameResourcesLoaded &&
                   script->GetNextState() == -1;
        },
        60000);
}

// The map's enabled button of the first level's camp, as a player finds it,
// or null.
inline CMapLocationButton* CampButton(TheScript* script)
{
    CMapLocationButton* camp = nullptr;
    if (script->mapScreen)
        for (CMapLocationButton* button : script->mapScreen->buttons)
            if (button->HasLocation("BaseCamp") && button->GetEnabled())
                camp = button;
    return camp;
}

// arrive(go, screen) does go and runs frames until the screen is in view.
using Arrive = std::function<bool(const std::function<void()>& go, int screen)>;

// The first level's camp opened as a player opens it, from the map's button
// (the map shown first where it is not): the level's clock then runs from the
// level's time. True once the props' pictures have come from the loading
// thread (the state may be a balloon's rather than play).
inline bool OpenCampSearch(TheScript* script, const Arrive& arrive, const RunUntil& runUntil)
{
    if (script->CurrentScreen != TheScript::kMapScreen &&
        !arrive([&] { script->SwitchToMapScreen(); }, TheScript::kMapScreen))
        return false;
    CMapLocationButton* camp = CampButton(script);
    if (!camp ||
        !arrive([&] { script->mapScreen->ButtonClicked(camp->GetID(), 1); }, TheScript::kSearchScreen))
        return false;
    return runUntil([&] { return script->searchScreen && script->searchScreen->propsLoading.empty(); },
                    30000);
}

// A match-3 board filled, past its opening, with every jewel landed.
inline bool BoardSettled(CMatch3* board)
{
    return board && !board->board.freshFillPending && !board->board.introPending &&
           board->board.allJewelsLanded;
}

} // namespace benchgame
