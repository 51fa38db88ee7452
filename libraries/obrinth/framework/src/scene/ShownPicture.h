#pragma once
// ShownPicture: a copy of what the display shows, as the primary manager last
// pushed it, so that a frame pushes only the pixels that really changed. A
// frame paints whole areas (a dirty sprite's box, a full repaint for a
// scene's background or a fade step), and much of such an area often comes
// out as it was: a sparkle in a dialog's centre piece changes a few dozen
// pixels of its box, a repaint under a loading cover at rest changes none.
// Each push to the display costs the window system a copy of every pixel
// handed to it; comparing the painted area with this copy costs less than
// that and far less than the painting itself.
//
// The copy is known only after one push of the whole screen (every start of
// a picture repaints all of it): until then, and after Forget (a new video
// mode), areas are pushed as they are and copied. The display must get its
// pixels only through Narrow's caller: whatever else pushed to the window
// would leave the copy behind.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "foundation/Rectangle.h"

class ShownPicture {
public:
    // Replaces the areas about to be pushed from the screen by the boxes of
    // their pixels that differ from what was pushed before (none when
    // nothing changed), and takes those pixels into the copy. Areas are
    // clipped to the screen.
    void Narrow(SDL_Surface* screen, std::vector<Rectangle>& areas);
    // Asks the processor for the copy's rows under these areas, ahead of a
    // Narrow of them; changes nothing.
    void Prefetch(const std::vector<Rectangle>& areas);
    // The display's picture is unknown again (a new video mode). Given the
    // new screen, the copy is made for it now rather than at the first push,
    // which a program's start would wait for.
    void Forget(SDL_Surface* screen = nullptr);
    // Whether pushes are narrowed yet.
    bool Known() const { return _known; }
    // Compares with vectors of at most this many bits (128, 256 or 512) as
    // far as the processor has them, rather than with its widest: for the
    // tests of the narrower ways.
    static void LimitVectors(int bits);

private:
    // A box of changed pixels being grown row by row; inclusive bounds, and
    // the pixels of the rows' changed runs it took.
    struct Box {
        int x0, y0, x1, y1;
        long taken;
    };
    bool SameScreen(SDL_Surface* screen) const;
    void Start(SDL_Surface* screen);
    // The changed boxes of one clipped area, appended to out.
    void NarrowArea(SDL_Surface* screen, const Rectangle& area, std::vector<Rectangle>& out);
    // The area's rows compared and taken into the copy, their changes into
    // the boxes: screens of 32 bits, and of other depths.
    void TakeRows32(SDL_Surface* screen, const Rectangle& area);
    void TakeRows(SDL_Surface* screen, const Rectangle& area);
    // TakeRows32's loop, built for each width of vectors (Rows32) with the
    // steps of that width (Lanes).
    template <class Lanes> void TakeRows32With(SDL_Surface* screen, const Rectangle& area);
    struct Rows32;
    // Takes the runs of a row's changed stretch from x (its changed pixels,
    // one bit each over span pixels) into the boxes; true when they grew
    // the open boxes where they stand (ExtendBoxes).
    bool TakeRuns(int x, uint64_t changed, int span, int y);
    // The rows of a 32-bit area that grew the open boxes where they stand:
    // after a row whose runs grew them (ExtendBoxes), rows that changed as
    // it did grow them again without looking for them (a solid shape's
    // moving edges, row after row), and are counted into the boxes when the
    // repeat ends.
    struct Growing {
        int left;      // the area's
        int y;         // the last row of the repeat
        int first;     // its changed stretch's first pixel in the area
        uint64_t word; // the stretch's pixels (from first on a wide area), 0: no repeat
        int rows;      // not yet counted into the boxes
    };
    // Counts the rows of a repeat into the open boxes.
    void FinishGrowing(Growing& growing);
    // A row of a 32-bit area that is not a repeat: its changed pixels (of
    // an area at most 64 wide), or those in _rowBits from word 'from' on
    // (-1: none changed), taken into the boxes. Out of the row loops, which
    // stay small.
    [[gnu::noinline]] void TakeWordRow(uint64_t word, int y, Growing& growing);
    [[gnu::noinline]] void TakeBitsRow(int from, int y, Growing& growing);
    // Closes the open boxes that row y left behind.
    void CloseLeftBehind(int y);
    void CopyArea(SDL_Surface* screen, const Rectangle& area);
    // Takes a row's run of changed pixels (inclusive) into the open boxes.
    void TakeRun(int sx0, int sx1, int y);
    // When the open boxes are exactly the runs of a row's stretch from x
    // (its changed pixels and gap starts, one bit each, over span pixels),
    // each as wide as its run and reaching the row above, grows each by
    // this row where it stands, as TakeRun would, and answers true;
    // otherwise changes nothing. A solid sprite's moving edges repeat row
    // after row.
    bool ExtendBoxes(int x, uint64_t changed, uint64_t gaps, int span, int y);
    // Grows every open box by row y where it stands (each is as wide as its
    // run of that row).
    void GrowOpenBoxes(int y);

    bool _known = false;
    const void* _pixels = nullptr; // identify the screen surface the copy is of
    int _w = 0;
    int _h = 0;
    int _pitch = 0;
    int _bytes = 0;
    uint8_t* Copy() { return _copy.data() + _copyStart; }

    std::vector<uint8_t> _copy; // _h rows of _w * _bytes, from _copyStart on
    size_t _copyStart = 0;
    std::vector<uint64_t> _rowBits;     // a row's changed pixels
    std::vector<uint64_t> _changedBits; // its changed stretch's, and its gaps
    std::vector<uint64_t> _gapBits;
    std::vector<uint64_t> _scratchBits;
    std::vector<Box> _open; // storage kept from frame to frame
    std::vector<Box> _closed;
    std::vector<Rectangle> _narrowed;
};
