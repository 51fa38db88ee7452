#pragma once
// One location set of the current level: which search location the level
// offers, with which set (the variant of its search, counted from 1 as the
// storyline, the save file and the game state count it; the map's buttons
// count a location's sets from 0), whether it still waits for the Early
// Zovor Board puzzle that opens it, and whether its map button is open.
// A plain record, copied by value.

#include <string>

struct LocationSetId {
    std::string zovorBoardName; // the jewel-board level that opens this set; empty when none
    std::string location;       // the search location's name
    int set = 0;                // counted from 1
    bool locked = false;        // waits for its jewel-board puzzle
    bool open = false;          // its button is open on the map
};
