#pragma once
// SoakStart: the user folder a soak run starts from. Besides the folder as it
// is ("menu"), a run can start with a player who has no save yet ("player":
// Play starts the story with its intro), with one whose save resumes by the
// jewel board ("board": the map of its level, pointing at the location that
// waits for the board) or with one at the match-3 board of a level
// ("match3-1" and on). Play then leads there at once, so that a short run
// reaches the screen.
// The player and the save are written with the game's own writers into the
// user folder of this run; the storyline read from the resources folder says
// which level holds the jewel board and which locations each level opens.

#include <random>
#include <string>
#include <vector>

// The starts a run may name.
std::vector<std::string> SoakStarts();

// Prepares the user folder for the start (the working directory is the
// resources folder). False with a reason when the start is unknown or its
// files could not be written.
bool PrepareStart(const std::string& start, const std::string& player, std::mt19937& random,
                  std::string& error);
