#pragma once
// ScarabOwner: what the ambient scarab needs of the screen it lives on. The
// journal, match-3, jewel-board and map screens implement it; tests use a
// double. The scarab only reads the screen's own scene, where it is made.
//
// The owner outlives its scarab: a screen deletes its scarab with the rest
// of its scene's sprites.

class Cast;

class ScarabOwner {
public:
    virtual ~ScarabOwner() = default;

    // The screen's own hosted scene, where the scarab lives. Never null.
    virtual Cast* GetScreenCast() = 0;
};
