#pragma once
// Image: what a sprite draws. A view of one frame (column, row) of a sprite
// sheet, with a canvas holding that frame's pixels, its own mirroring, alpha
// and transparency, and the operations to step through the frames and to
// blit the frame onto a target. An Image can also wrap a plain canvas that
// has no sheet (hosted scenes, dialogs, rendered text).
//
// Ownership:
//  - the frame canvas is the image's own (classic frames, private mirrored
//    or faded copies), the sheet's (precut frames, one-frame sheets), or a
//    wrapped canvas that the image deletes only after ForceCanvasDelete;
//  - the sheet belongs to its maker; an image deletes it only when the sheet
//    allows image deletion, and then only as the last image that shows it.
// While an image lives its sheet lives: the sheet counts the images that
// show it and outlasts a registry purge until the last of them is gone.
// Images are made on any thread and used on the main thread only.

#include <string>

#include "SDL.h"

#include "foundation/Color.h"
#include "foundation/Debug.h"
#include "foundation/Rectangle.h"

class Canvas;
class ImageResource;

class Image : public Debug {
public:
    // Frame (column, row) of the sheet. allowDelete lets images delete the
    // sheet; noPrecut keeps a classic frame canvas even on a precut sheet.
    Image(ImageResource* sheet, int column = 0, int row = 0, bool allowDelete = false, bool noPrecut = false);
    // Another image of the other's sheet at its column and row; mirrors,
    // alpha and transparency are not copied.
    explicit Image(Image* other);
    // Frame (0, 0) of the registry's sheet of that key; a missing key is
    // fatal. Registry sheets belong to the registry: pass allowDelete false.
    Image(const std::string& key, bool allowDelete);
    // A one-frame image of an image file (the image owns the sheet it loads);
    // a file that does not load leaves the image without canvas.
    explicit Image(const std::string& path, SDL_PixelFormat* format = nullptr);
    // Wraps a canvas (not owned unless ForceCanvasDelete), whole or a part.
    explicit Image(Canvas* canvas);
    Image(Canvas* canvas, const Rectangle& srcRect);
    ~Image() override;

    // Shows frame (column, row) of the sheet (or nothing for a null sheet).
    virtual void Init(ImageResource* sheet, int column, int row);

    // Frame selection; true when a frame was put.
    bool SetFrame(int column, int row);
    bool NextFrame();
    bool PrevFrame();
    bool ResetFrame();
    // With precut frames: shows the shared grid frame, or a private copy when
    // mirrored or when a per-pixel sheet is faded.
    void FinalizeCanvas();

    void SetAlpha(int alpha);
    bool MirrorHorizontal(bool on);
    bool MirrorVertical(bool on);
    bool IsMirroredHorizontal() const { return _mirrorH; }
    bool IsMirroredVertical() const { return _mirrorV; }
    void UseTransparency(bool on, bool rle = false);
    void UseTransparency(const Color& colour, bool rle = false);

    // Blits the source rectangle of the frame to (x, y) of the target.
    bool Blit(Canvas* target, int x, int y);
    bool RawBlit(Canvas* target, int x, int y);
    bool Blit(SDL_Surface* target, int x, int y);
    // Blits the source image's canvas, whole, onto this image's canvas.
    bool BlitInto(Image* source, int x, int y);

    Canvas* GetCanvas();
    // Replaces the canvas shown without deleting the old one.
    void SetCanvas(Canvas* canvas);
    Rectangle& SrcRect();
    const Rectangle& GetSrcRect() const { return _srcRect; }
    const Rectangle& GetDstRect() const { return _dstRect; }
    int GetW() const { return _srcRect.w; }
    int GetH() const { return _srcRect.h; }
    int GetSurfaceW() const;
    int GetSurfaceH() const;
    int GetNumFrames();
    int GetNumRows();
    int GetFrame();
    int GetRow();
    bool IsCurrentFrame(int column, int row) const { return _column == column && _row == row; }
    int GetFrameW() const;
    int GetFrameH() const;
    int GetAlpha() const { return _alpha; }
    bool GetUseRLE() const { return _useRLE; }
    ImageResource* GetImageResource() const { return _sheet; }
    void SetFrames(int columns, int rows);
    // The wrapped canvas is deleted with the image.
    void ForceCanvasDelete() { _ownsCanvas = true; }
    // A sprite's copy of another sprite's image: it never deletes the sheet
    // on its own account.
    void MarkAsCastMemberCopy() { _castMemberCopy = true; }
    bool UsesPrecutFrames() const { return _precut; }
    bool HasPrivateFrame() const { return _privateFrame; }

private:
    void ClearMembers();
    // Deletes the canvas when it is the image's; forgets it either way.
    void ReleaseCanvas();
    // Moves the image's claim from the current sheet to another one.
    void ShowSheet(ImageResource* sheet);
    // Puts the current frame with the image's mirrors; the shared path of
    // SetFrame, NextFrame and PrevFrame.
    bool PutFrame();
    // A one-frame keyed sheet asked to mirror: the image gets a frame canvas
    // of its own so that the shared sheet never changes.
    bool PutOwnCopyOfSharedFrame();

    Canvas* _canvas;       // the frame shown; see the ownership rules above
    Rectangle _srcRect;    // the part of _canvas that is drawn
    Rectangle _dstRect;    // where the last blit went
    ImageResource* _sheet; // not owned unless the sheet allows image deletion
    int _column;
    int _row;
    int _alpha;
    bool _useRLE;
    bool _castMemberCopy;
    bool _mirrorH;
    bool _mirrorV;
    bool _precut;
    bool _privateFrame; // _canvas is a private copy of a precut frame
    bool _ownsCanvas;   // _canvas is deleted with the image
};
