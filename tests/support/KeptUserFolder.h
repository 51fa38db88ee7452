#pragma once
// For a play-through played in stretches, each a case of its own: a stretch
// but the first starts from the files the game left in its user folder at
// the end of the stretch before (the players, the save, the story's
// records), kept beside the tests, and every stretch checks that its game
// still leaves the folder the next one starts from, so that a kept folder
// cannot drift from what the game writes. With ZELMORA_WRITE_KEPT_FOLDERS=1
// in the environment a stretch writes its folder instead: a program's cases
// run in order in one process make them all again, each stretch from the
// folder written just before.
//
// A kept folder is named by its path under tests/ ("game/storyline/3") and
// holds the files of the game's folder (platform::GetApplicationSupportFolder)
// byte for byte, without the debug log, whose stamps differ from run to run.

#include <map>
#include <string>

namespace testsupport {

// True when the stretches write their kept folders rather than check them.
bool WritingKeptFolders();

// The game's files in the user folder now, by path under the game's folder,
// without the debug log at logPath (the log's folder is the game's; empty:
// no log).
std::map<std::string, std::string> GameFolderFiles(const std::string& logPath);

// The files kept under tests/<kept>; empty when there are none.
std::map<std::string, std::string> KeptFiles(const std::string& kept);

// Checks (a test failure for each file missing, extra or different) that the
// game's folder holds what tests/<kept> holds; when writing, makes
// tests/<kept> hold it instead.
void KeepGameFolder(const std::string& kept, const std::string& logPath);

// Copies the files kept under tests/<kept> into the game's folder; false when
// nothing is kept there.
bool RestoreGameFolder(const std::string& kept);

} // namespace testsupport
