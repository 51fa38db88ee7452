#pragma once
// ConfigFilePlayers: the list of player profiles, players.cfg in the user
// folder (in scrambled mode only its twin players.cfge exists). It holds the
// players in the order they were created, a random id, the last location and
// rating of each, and the current player. The application shell creates it
// when it first needs the players and keeps it for the run; every change is
// written to disk at once.
//
// Player names become configuration keys and file names, so every name that
// enters here, from a caller or from the file, must pass PlayerName::IsValid;
// the player's own files are reached only through PlayerName::FileInFolder.
// The file is a user file: read raw and quietly (a missing file is an empty
// list).

#include <string>
#include <vector>

#include "foundation/ConfigFile.h"

class ConfigFilePlayers : public ConfigFile {
public:
    explicit ConfigFilePlayers(const std::string& path);
    ~ConfigFilePlayers() override = default;

    // Rebuilds the names of [players] ordered by ascending order number
    // (equal numbers: descending byte order of the names) and returns them.
    virtual const std::vector<std::string>& GetSortedPlayers();
    // Adds the player (or renumbers an existing one) with a new random id.
    // False for an invalid name or when the file could not be written.
    virtual bool AddPlayer(const std::string& name);
    virtual bool AddLocation(const std::string& name, const std::string& location);
    virtual bool AddRating(const std::string& name, int rating);
    // Removes the player from [players] and deletes its save files (.plr and
    // .plre) from the user folder. False, touching nothing, when the player
    // is not in the list. Its id, location and rating entries stay.
    virtual bool DeletePlayer(const std::string& name);
    virtual bool SetCurrentPlayer(const std::string& name);
    // No current player: the name, id, location and rating are emptied and
    // their [info] keys removed (written at the next flush).
    virtual void ForgetCurrentPlayer();
    // The stored name of the player whose name equals this one ignoring
    // case, or empty.
    virtual std::string ContainsPlayer(const std::string& name);

    int GetNextOrderNumber() const { return _nextOrder; }
    const std::string& GetCurrentPlayer() const { return _currentPlayer; }
    int GetCurrentPlayerId() const { return _currentPlayerId; }
    // The values read at construction; AddLocation and AddRating do not
    // change them.
    const std::string& GetCurrentLocation() const { return _currentLocation; }
    const std::string& GetCurrentRating() const { return _currentRating; }

    // Where the player's own files live; the user folder unless a test or a
    // tool points it elsewhere.
    void SetPlayerFilesFolder(const std::string& folder) { _playerFilesFolder = folder; }
    const std::string& GetPlayerFilesFolder() const { return _playerFilesFolder; }

private:
    // Drops every entry of the per-player sections whose name fails the
    // validator, and a current player that fails it, with a log line each.
    void DropInvalidNames();
    // Logs and refuses a name that fails the validator.
    bool CheckName(const char* operation, const std::string& name);
    int ReadInt(const std::string& section, const std::string& key, int def) const;
    bool FlushNow(const char* operation);

    int _nextOrder = 1;
    std::string _currentPlayer;
    int _currentPlayerId = 0;
    std::string _currentLocation;
    std::string _currentRating;
    std::vector<std::string> _sortedNames;
    std::string _playerFilesFolder;
};
