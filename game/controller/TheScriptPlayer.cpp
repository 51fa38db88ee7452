// TheScript: where each player's files lie, and the count of games played.
#include "controller/TheScript.h"

#include <cstdio>

#include "controller/TheGame.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/ConfigFilePlayers.h"
#include "foundation/MultiType.h"
#include "foundation/PlayerName.h"
#include "platform/Platform.h"

namespace {
const char* const kProductFolder = "ZelmoraCases";
const char* const kDefaultLocalFolder = "save";
} // namespace

int TheScript::GetSavedGamesPath(std::string& folder, const std::string& /*product*/)
{
    ConfigFileGame* settings = game ? game->GetGameConfig() : nullptr;
    const bool local =
        settings && MultiType::ToInt(double(settings->Value("game", "use_local_save_folder", 0.0))) != 0;
    if (local) {
        // A developer switch: the folder is taken as it is, relative to the
        // working directory (the resources folder).
        folder = std::string(settings->Value("game", "local_save_folder", kDefaultLocalFolder));
        return static_cast<int>(folder.size());
    }
    folder = platform::GetApplicationSupportFolder();
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return 0;
}

std::string TheScript::GetPlayerSaveFile()
{
    // The player list's name, not the one shown behind the greeting: both
    // come to one file, which DeletePlayerSaves and the start request find.
    const std::string name = PlayerName::Normalised(
        _players && !_players->GetCurrentPlayer().empty() ? _players->GetCurrentPlayer() : GetPlayerName(0));
    std::string folder;
    GetSavedGamesPath(folder, kProductFolder);
    std::string path;
    if (!PlayerName::FileInFolder(folder, name, ".cfg", path)) {
        // No player chosen yet is no fault; a name that cannot name a file is.
        if (!name.empty())
            DebugVar2(-1, "GetPlayerSaveFile: no save file for this player name");
        return std::string();
    }
    return path;
}

void TheScript::DeleteSavedFiles()
{
    if (_players)
        DeletePlayerSaves(_players->GetCurrentPlayer());
}

void TheScript::DeletePlayerSaves(const std::string& name)
{
    std::string folder;
    GetSavedGamesPath(folder, kProductFolder);
    for (const char* suffix : {".cfg", ".cfge"}) {
        std::string path;
        if (!PlayerName::FileInFolder(folder, name, suffix, path)) {
            DebugVar2(-1, "DeletePlayerSaves: no save file for this player name");
            return;
        }
        // A file that is not there is simply not removed.
        std::remove(path.c_str());
    }
}

void TheScript::BumpGamesPlayed()
{
    if (!gameStarted || gameCounted)
        return;
    gameCounted = true;
    ++gamesPlayed;
    if (ConfigFileGame* settings = game ? game->GetGameConfig() : nullptr) {
        settings->Write("game", "gamesplayed", gamesPlayed);
        settings->Flush();
    }
}

std::string TheScript::GetPlayerName(int /*n*/)
{
    return game ? game->GetPlayerName() : std::string();
}
