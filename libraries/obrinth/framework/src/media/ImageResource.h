#pragma once
// ImageResource: a sprite sheet. One picture cut into a grid of columns by
// rows of equal frames (integer division: pixels left over at the right or
// bottom edge belong to no frame). The sheet is itself a Canvas holding the
// whole picture; it puts any one frame into another canvas on request: by an
// SDL blit for keyed or opaque sheets, by a straight 32-bit copy for sheets
// with per-pixel alpha and for mirrored frames.
//
// Two ways of keeping frames, chosen when the sheet is made (game.cfg
// usenewsetframe, handed in through SetUseNewSetFrame):
//  - classic: every image has its own frame canvas and selecting a frame
//    copies pixels into it;
//  - precut: a sheet of more than one frame cuts every frame into a canvas of
//    its own (owned by the sheet) and images point at those.
// A one-frame sheet without per-pixel alpha is never copied: its images show
// the sheet itself.
//
// Ownership: whoever made the sheet deletes it (the image registry for
// cfg/images.cfg entries, or the image that made it). The sheet also counts
// the images that show it: a sheet the registry has let go while images
// still show it is freed by the last of them (DetachImage), never under them.
// A sheet is made on any thread and then used on the main thread only; the
// count of images is locked.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "media/Canvas.h"

class Image;

class ImageResource : public Canvas {
public:
    // A sheet from an image file. format: Canvas::Format32Alpha() keeps the
    // file's alpha channel (a per-pixel sheet, always 32-bit); null means the
    // default pixel format. transparency is the creator's wish that images
    // use a colour key (never for per-pixel sheets); rle asks for RLE blits.
    ImageResource(const std::string& path, int columns, int rows, SDL_PixelFormat* format = nullptr,
                  bool transparency = true, bool rle = false);
    // A blank sheet of columns x frameWidth by rows x frameHeight pixels, for
    // text images and tooltips that draw into their frames.
    ImageResource(int columns, int rows, int frameWidth, int frameHeight, SDL_PixelFormat* format = nullptr,
                  bool precutAllowed = true);
    // A new sheet in the default pixel format holding the other's pixels, cut
    // the same way.
    explicit ImageResource(ImageResource& other);
    ~ImageResource() override;

    // Whether sheets made from now on cut their frames at load (game.cfg
    // usenewsetframe 1). The framework sets it when it reads its settings.
    static void SetUseNewSetFrame(bool on);
    static bool UseNewSetFrame();

    // (Re)divides the sheet; columns or rows below 1 make it invalid.
    void InitResource(int columns, int rows);

    // Puts frame (column, row) into target, mirrored as asked. Out-of-range
    // columns and rows become 0 (written back). False when nothing was put:
    // an invalid sheet, no target, or a one-frame keyed sheet asked without
    // mirror (its images show the sheet itself). With precut frames no pixel
    // moves: the target's frame link is set to the grid frame.
    bool SetFrame(Canvas* target, int& column, int& row, bool mirrorH = false, bool mirrorV = false);
    // A new frame canvas that the caller owns (the sheet itself for a
    // one-frame keyed sheet; null for an invalid sheet). mode 0 puts the frame
    // as SetFrame does, mode 1 copies it with CopyFrameInto, mode 2 copies it
    // mirrored and with its alpha scaled by perPixelAlpha.
    Canvas* GetNewFrame(int column, int row, int mode, bool mirrorH = false, bool mirrorV = false,
                        int perPixelAlpha = 255);
    using Canvas::CopyFrameInto;
    // Copies frame (column, row) to the target's top-left corner; no range check.
    void CopyFrameInto(Canvas* target, int& column, int& row);
    // Step to the next or previous frame (wrapping through the rows) and put
    // it; false for a one-frame sheet.
    bool NextFrame(Canvas* target, int& column, int& row);
    bool PrevFrame(Canvas* target, int& column, int& row);
    // Moves (column, row) one frame on (step 1) or back (step -1), wrapping
    // from the last column to the next row and from the last row to the first.
    void StepFrame(int& column, int& row, int step) const;
    // The precut frame of (column, row), after the range rule; null without
    // precut frames.
    Canvas* GetThisFrame(int& column, int& row);

    void SetAllTransparency(bool on, bool rle);
    void SetAllTransparency(const Color& colour, bool rle);

    // Whether an image showing the sheet may delete it.
    void AllowImageDelete(bool on);
    bool AllowImageDelete();

    // Blits the image's canvas (its source size, from its top-left corner)
    // into frame (column, row) at (x, y) when it fits; otherwise nothing.
    void CopyIntoGrid(int column, int row, Image* image, int x, int y);
    // Blits the image's canvas whole onto the sheet at (x, y).
    void BlitInto(Image* image, int x, int y);

    int GetNumFrames() const { return _columns; }
    int GetNumRows() const { return _rows; }
    int GetFrameCount() const { return _frameCount; }
    int GetMyW() const { return _frameW; }
    int GetMyH() const { return _frameH; }
    bool IsPerPixelFormat() const { return _format == Canvas::Format32Alpha(); }
    bool HasTransparency() const { return _transparency; }
    bool HasPrecutFrames() const { return _precut && !_frames.empty(); }
    // A one-frame sheet without per-pixel alpha: its images show the sheet.
    bool IsSharedFrame() const { return _valid && _frameCount == 1 && !IsPerPixelFormat(); }
    // The source rectangle of frame (column, row); no range check.
    SDL_Rect FrameRect(int column, int row) const;
    // The smallest rectangle, in frame coordinates, holding every pixel in
    // which two frames differ as they are shown (the precut frames where the
    // sheet has them): empty for equal frames, the whole frame where the
    // pixels cannot be read without decoding (an RLE surface). Each pair is
    // compared once: a sheet's frames stay as they were cut, but for
    // CopyIntoGrid, which forgets the answers.
    Rectangle FrameDifference(int column1, int row1, int column2, int row2);
    // The same for two w x h parts of surfaces, at (x1, y1) of the first and
    // (x2, y2) of the second, relative to the parts; the whole part when the
    // pixels cannot be read as they are or a part lies outside its surface.
    static Rectangle PartThatDiffers(SDL_Surface* first, int x1, int y1, SDL_Surface* second, int x2, int y2,
                                     int w, int h);
    // Whether every pixel of frame (column, row) inside part (in frame
    // coordinates; what lies outside the frame counts as clear) is wholly
    // transparent, so that painting the frame there changes nothing. Read
    // by tiles of kClearTile pixels, each frame's once, and forgotten with
    // the differences; false where the frame's pixels carry no alpha or
    // cannot be read as they are.
    bool ClearWithin(int column, int row, const Rectangle& part);
    static const int kClearTile = 16;
    // One key for a pair of frames (column and row of each), for keeping
    // such answers.
    static uint64_t FramePair(int column1, int row1, int column2, int row2)
    {
        auto part = [](int value) { return uint64_t(uint16_t(value)); };
        return part(column1) | part(row1) << 16 | part(column2) << 32 | part(row2) << 48;
    }

    // ---- images that show the sheet (used by Image and the registry) ----
    void AttachImage();
    // Forgets one image; true when that was the last one and the sheet is now
    // the caller's to delete (the registry let it go, or images may delete it).
    bool DetachImage();
    int ImagesShowing() const;
    // The registry lets go of the sheet: false when no image shows it (the
    // caller deletes it now); true when images still do, and the last of them
    // will delete it.
    bool ReleaseWhenUnshown();

private:
    void ReleaseFrames();
    void MakeCopyable32();
    Rectangle CompareFrames(int column1, int row1, int column2, int row2);
    // The surface a frame is shown from, and the frame's place on it: the
    // precut frame where there is one, else the sheet (after its range rule).
    SDL_Surface* ShownFrame(int column, int row, SDL_Rect& at);
    // ClearWithin's tiles are kept in one block of words per frame: first
    // what is known of the frame (kTilesUnread, kNoTileClear, kSomeTileClear),
    // then, row by row of tiles, TileWords() words whose bit t % 64 of word
    // t / 64 is set where tile t holds a pixel not wholly transparent.
    enum : uint64_t { kTilesUnread = 0, kNoTileClear = 1, kSomeTileClear = 2 };
    int TilesAcross() const { return (_frameW + kClearTile - 1) / kClearTile; }
    int TilesDown() const { return (_frameH + kClearTile - 1) / kClearTile; }
    int TileWords() const { return (TilesAcross() + 63) / 64; }
    size_t TileBlock() const { return 1 + size_t(TileWords()) * size_t(TilesDown()); }
    // Reads frame (column, row) into its block.
    void ReadTiles(int column, int row, uint64_t* block);
    // The frames' pixels changed: what was read of them goes.
    void ForgetFramePixels();

    int _columns;
    int _rows;
    int _frameCount;
    int _frameW;
    int _frameH;
    SDL_PixelFormat* _format; // not owned: null, Format32Alpha() or the caller's format
    bool _transparency;
    bool _imageDelete;
    bool _precut;
    std::vector<Canvas*> _frames; // owned; precut frames, index column + row * columns
    // FrameDifference's answers, by the two frames' columns and rows.
    std::unordered_map<uint64_t, Rectangle> _differences;
    // ClearWithin's blocks of tiles, by frame (column + row * columns); made
    // when first asked after ForgetFramePixels.
    std::vector<uint64_t> _clearTiles;
    SDL_Rect _dstRect;
    SDL_Rect _srcRect;

    mutable std::mutex _imagesMutex; // guards the two members below
    int _imagesShowing;
    bool _releasedByRegistry;
};
