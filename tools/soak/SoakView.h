#pragma once
// SoakView: what the soak player sees of the running game between two passes
// of the main loop: the name of the screen up, whether a loading cover or a
// dialog stands in front of it, and the places worth pressing, in window
// coordinates. A view is taken fresh before each action and keeps no pointer
// into the game: a sprite may be gone by the next pass.

#include <string>
#include <vector>

class TheScript;

struct SoakTarget {
    enum Kind {
        kSprite,       // any visible sprite that takes input
        kPlayButton,   // the menu's Play
        kQuitButton,   // the menu's Quit
        kDialogItem,   // an item of the dialog in front
        kDialogButton, // a button of the dialog in front
        kClue,         // a search item still to find, at a point no nearer sprite answers
        kLocation,     // a location button of the map
        kJewel,        // a match-3 jewel
        kBoardJewel,   // a jewel of the jewel board that can be dragged
        kBoardSquare,  // a square of the jewel board, where a dragged jewel may land
    };
    Kind kind = kSprite;
    int x = 0; // a point of it that answers (window coordinates)
    int y = 0;
    int row = -1; // match-3 jewels: the square's place on the board
    int column = -1;
    bool marked = false; // a map location the map points to with an arrow
    bool puzzle = false; // its arrow points to the jewel board that unlocks it
    std::string label;   // what the action log names it
};

struct SoakView {
    // "splash", "menu", "loading", "intro", "journal", "map", "search",
    // "board", "match3", "quitting"; "none" before the controller exists.
    std::string screen = "none";
    int shellState = -1;
    // A loading cover stands in front (the splash fading, a switch under
    // way, resources still loading): the game is busy, not waiting for input.
    bool busy = false;
    // The game's resources are still loading (in the menu too, behind it):
    // resident memory grows with them.
    bool loadingResources = false;
    // The dialog in front, by its id; empty when none is up.
    std::string dialog;
    bool textInput = false; // the dialog in front has a text field
    std::vector<SoakTarget> targets;

    // Every target of one kind.
    std::vector<const SoakTarget*> OfKind(SoakTarget::Kind kind) const;
    // The jewel on the match-3 square (row, column); null when none.
    const SoakTarget* JewelAt(int row, int column) const;
};

// Looks at the game as it stands now. The window is width x height. Without
// targets only the screen, the cover and the dialog are read (cheap enough
// for every pass).
SoakView LookAt(TheScript* script, int width, int height, bool withTargets);
