/*
 * Reads and changes the player list kept in the base class's _entries, where a key is a section
 * and a name joined by a slash. The constructor loads the [info] values and then renames or drops
 * bad names, so the later methods start from names that pass the validator. A change checks its
 * input, alters the entries in memory and then goes through FlushNow to reach the disk;
 * ForgetCurrentPlayer alone stops short of the flush. Lookups by order or by name work on a list
 * rebuilt from _entries at each call.
 */
#include "foundation/ConfigFilePlayers.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/Random.h"
#include "platform/Platform.h"
#include "foundation/PlayerName.h"
#include "foundation/StringUtils.h"

namespace {

const char* const kInfo = "info";
const char* const kPlayers = "players";
const char* const kPlayerId = "playerid";
const char* const kPlayerLoc = "playerloc";
const char* const kPlayerRating = "playerrating";
// The slash ends the section name, so a longer section name that begins with the same letters
// cannot match.
const char* const kPlayersPrefix = "players/";

// Sections whose keys are player names.
const char* const kNameSections[] = {kPlayers, kPlayerId, kPlayerLoc, kPlayerRating};

// A value with a line break would split into lines of its own when the file
// is written, and so could plant entries.
bool IsSafeValue(const std::string& text)
{
    // The length 3 is needed to keep the zero byte in the set; built from the bare literal, the
    // string would stop before it and hold only the two line breaks.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

} // namespace

ConfigFilePlayers::ConfigFilePlayers(const std::string& path) : ConfigFile(path, UserFile())
{
    _classLabel = "ConfigFilePlayers";
    _playerFilesFolder = platform::GetApplicationSupportFolder();

    // A file without "n" starts the count at 1.
    _nextOrder = ReadInt(kInfo, "n", 1);
    _currentPlayer = Value(kInfo, "curplayer", "").Text();
    _currentPlayerId = ReadInt(kInfo, "curplayerid", 0);
    _currentLocation = Value(kInfo, "curplayerloc", "").Text();
    _currentRating = Value(kInfo, "curplayerrating", "").Text();
    // Has to come last: it corrects the current player read above and needs the folder to move
    // files of renamed players.
    DropInvalidNames();
}

void ConfigFilePlayers::DropInvalidNames()
{
    for (const char* section : kNameSections) {
        const std::string prefix = std::string(section) + "/";
        // The entries are sorted by key, so those of one section lie together: the scan starts at
        // the first key not below the prefix and ends at the first key without it.
        for (auto it = _entries.lower_bound(prefix);
             it != _entries.end() && it->first.compare(0, prefix.size(), prefix) == 0;) {
            const std::string name = it->first.substr(prefix.size());
            if (PlayerName::IsValid(name)) {
                ++it;
                continue;
            }
            // A name stored with blanks at its ends (before names were
            // normalised) becomes its normalised self, files and all, unless
            // that name is listed too: the two shared one save already.
            const std::string normalised = PlayerName::Normalised(name);
            if (PlayerName::IsValid(normalised) && _entries.count(prefix + normalised) == 0) {
                DebugOut(0, "players.cfg: player name \"%s\" read as \"%s\"", name.c_str(),
                         normalised.c_str());
                // Inserting leaves the iterator valid. If the new key sorts further on, the loop
                // meets it again and passes it as valid.
                _entries[prefix + normalised] = it->second;
                // The files belong to the name, not to a section, so they are moved for [players]
                // only and not again for the id, location and rating entries.
                if (std::string(section) == kPlayers)
                    PlayerName::AdoptOldFiles(_playerFilesFolder, name, {".cfg", ".cfge", ".plr", ".plre"});
                // Erasing hands back the next entry, which is why the loop header has no step of
                // its own.
                it = _entries.erase(it);
                continue;
            }
            // Left out of memory only; the file loses the entry with the next
            // write, which every change makes at once.
            DebugOut(0, "players.cfg: skipping invalid player name in [%s]: \"%s\"", section, name.c_str());
            it = _entries.erase(it);
        }
    }
    // The current player is stored as a value under [info], not as a key, so the loop above does
    // not reach it.
    if (!PlayerName::IsValid(_currentPlayer) && PlayerName::IsValid(PlayerName::Normalised(_currentPlayer))) {
        _currentPlayer = PlayerName::Normalised(_currentPlayer);
        _entries[std::string(kInfo) + "/curplayer"] = _currentPlayer;
    }
    if (!_currentPlayer.empty() && !PlayerName::IsValid(_currentPlayer)) {
        DebugOut(0, "players.cfg: skipping invalid current player \"%s\"", _currentPlayer.c_str());
        _currentPlayer.clear();
        _currentPlayerId = 0;
        // Out of the entries too, or the next write would keep it.
        _entries.erase(std::string(kInfo) + "/curplayer");
        _entries.erase(std::string(kInfo) + "/curplayerid");
    }
}

int ConfigFilePlayers::ReadInt(const std::string& section, const std::string& key, int def) const
{
    // The default travels as a double and comes back through the same conversion as a stored
    // value.
    return MultiType::ToInt(Value(section, key, static_cast<double>(def)));
}

bool ConfigFilePlayers::CheckName(const char* operation, const std::string& name)
{
    if (PlayerName::IsValid(name))
        return true;
    DebugOut(-1, "%s: invalid player name \"%s\" refused", operation, name.c_str());
    return false;
}

bool ConfigFilePlayers::FlushNow(const char* operation)
{
    // A failed write undoes nothing: the callers' changes stay in memory and only the result tells
    // of it.
    if (Flush())
        return true;
    DebugOut(-1, "%s: players.cfg could not be written", operation);
    return false;
}

// The reference is to _sortedNames, which the next call rebuilds, ContainsPlayer included; copy
// the list to keep it over such a call.
const std::vector<std::string>& ConfigFilePlayers::GetSortedPlayers()
{
    const std::string prefix = kPlayersPrefix;
    std::vector<std::pair<int, std::string>> players;
    for (auto it = _entries.lower_bound(prefix);
         it != _entries.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
        players.emplace_back(MultiType::ToInt(it->second), it->first.substr(prefix.size()));
    }
    std::sort(players.begin(), players.end(),
              [](const std::pair<int, std::string>& a, const std::pair<int, std::string>& b) {
                  // With Bea at 3 and both Al and Cy at 1, the result is Cy, Al, Bea.
                  if (a.first != b.first)
                      return a.first < b.first;
                  return a.second > b.second;
              });
    _sortedNames.clear();
    for (const auto& player : players)
        _sortedNames.push_back(player.second);
    return _sortedNames;
}

bool ConfigFilePlayers::AddPlayer(const std::string& name)
{
    if (!CheckName("AddPlayer", name))
        return false;
    // With _nextOrder at 5 the player gets 5 and "n" is stored as 6, so the count goes on from
    // there after a restart.
    Write(kPlayers, name, _nextOrder);
    Write(kPlayerId, name, static_cast<int>(Random::Int32(0, 2147483647u)));
    // The order number counts up for ever, so a re-added player moves last;
    // at the int limit it stays there.
    if (_nextOrder < INT_MAX)
        ++_nextOrder;
    Write(kInfo, "n", _nextOrder);
    return FlushNow("AddPlayer");
}

bool ConfigFilePlayers::AddLocation(const std::string& name, const std::string& location)
{
    if (!CheckName("AddLocation", name))
        return false;
    if (!IsSafeValue(location)) {
        DebugOut(-1, "AddLocation: location with a line break refused for \"%s\"", name.c_str());
        return false;
    }
    Write(kPlayerLoc, name, location);
    // This copy under [info] is what the constructor reads as the current location at the next
    // start.
    Write(kInfo, "curplayerloc", location);
    return FlushNow("AddLocation");
}

bool ConfigFilePlayers::AddRating(const std::string& name, int rating)
{
    if (!CheckName("AddRating", name))
        return false;
    Write(kPlayerRating, name, rating);
    Write(kInfo, "curplayerrating", rating);
    return FlushNow("AddRating");
}

bool ConfigFilePlayers::SetCurrentPlayer(const std::string& name)
{
    if (!CheckName("SetCurrentPlayer", name))
        return false;
    _currentPlayer = name;
    Write(kInfo, "curplayer", name);
    // The name need not be in the list: one without an entry in [playerid] gets the id 0.
    _currentPlayerId = ReadInt(kPlayerId, name, 0);
    Write(kInfo, "curplayerid", _currentPlayerId);
    return FlushNow("SetCurrentPlayer");
}

void ConfigFilePlayers::ForgetCurrentPlayer()
{
    _currentPlayer.clear();
    _currentPlayerId = 0;
    _currentLocation.clear();
    _currentRating.clear();
    // These are the keys the constructor reads back; one left behind would return at the next
    // start. "n" is not among them, so the order numbers keep counting.
    for (const char* key : {"curplayer", "curplayerid", "curplayerloc", "curplayerrating"})
        DeleteKey(kInfo, key);
}

bool ConfigFilePlayers::DeletePlayer(const std::string& name)
{
    if (!PlayerName::IsValid(name) || !ValueExists(kPlayers, name))
        return false;
    DeleteKey(kPlayers, name);
    // While the list on disk still names the player, its saves must stay.
    if (!FlushNow("DeletePlayer"))
        return false;

    for (const char* suffix : {".plr", ".plre"}) {
        std::string path;
        if (!PlayerName::FileInFolder(_playerFilesFolder, name, suffix, path)) {
            DebugOut(-1, "DeletePlayer: no safe file name for \"%s\"", name.c_str());
            continue;
        }
        // A missing file is no error, since a player may have only one of the two. Other failures
        // are logged but do not change the result, because the player has already left the list on
        // disk.
        if (std::remove(path.c_str()) != 0 && errno != ENOENT)
            DebugOut(-1, "DeletePlayer: cannot delete %s: %s", path.c_str(), std::strerror(errno));
    }
    return true;
}

std::string ConfigFilePlayers::ContainsPlayer(const std::string& name)
{
    std::string wanted = name;
    StringUtils::ToUpper(wanted);
    // Both sides are upper-cased and the stored spelling is returned. If two stored names differ
    // only in case, the first in sorted order wins.
    for (const std::string& stored : GetSortedPlayers()) {
        std::string upper = stored;
        StringUtils::ToUpper(upper);
        if (upper == wanted)
            return stored;
    }
    return std::string();
}
