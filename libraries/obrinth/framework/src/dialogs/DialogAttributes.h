#pragma once
// DialogAttributes: the skin that many dialogs share: two fonts, thirteen
// image slots, five colours, a border width and a default text-shadow depth.
// A dialog copies what it needs in CastMemberDialog::SetAttributes; the skin
// draws nothing and knows no dialog.
//
// Image slots (0-based): 0 back image, 1 OK button, 2 Cancel button, 3-9 left
// to the application's own dialogs, 10 radio sheet, 11 check box sheet, 12
// icon sheet. Colours: 0 text, 1 text shadow, 2 outer border, 3 inner
// border, 4 unused by the dialogs.
//
// Ownership: the fonts and the pixel format are never owned. The skin
// deletes exactly the images it made itself from names (InitImages with
// names, InitBackImage with a name), each once: when the slot is
// overwritten and at destruction. Images passed in as pointers belong to the
// caller. Dialogs keep plain pointers into the skin, so the skin must
// outlive every dialog made with it.

#include <SDL.h>

#include <string>

#include "foundation/Color.h"
#include "foundation/Debug.h"

class Font;
class Image;

class DialogAttributes : public Debug {
public:
    static constexpr int kImageCount = 13;
    static constexpr int kColorCount = 5;
    enum Slot {
        kBackImage = 0,
        kOkImage = 1,
        kCancelImage = 2,
        kRadioImage = 10,
        kCheckBoxImage = 11,
        kIconImage = 12
    };

    DialogAttributes(Font* textFont, Font* titleFont, SDL_PixelFormat* format);
    ~DialogAttributes() override;

    // Deletes the images the skin owns and empties their slots.
    virtual void DestroyImages();
    // Thirteen names in slot order; "" leaves a slot empty. The skin owns them.
    virtual void InitImages(const std::string names[kImageCount]);
    // Thirteen images in slot order; the caller keeps them.
    virtual void InitImages(Image* images[kImageCount]);
    virtual void InitBackImage(const std::string& name);
    virtual void InitBackImage(Image* image);
    virtual void InitColors(const Color& text, const Color& shadow, const Color& border, const Color& inner,
                            const Color& fifth);
    virtual void InitOtherAttributes(int borderWidth, int shadowDepth);
    // A new image loaded from the file; "" gives none.
    virtual Image* NewImage(const std::string& name);

    Font* GetTextFont() const { return _textFont; }
    Font* GetTitleFont() const { return _titleFont; }
    SDL_PixelFormat* GetPixelFormat() const { return _pixelFormat; }
    // Null for a slot outside 0..12 or an empty one.
    Image* GetImage(int slot) const;
    const Color& GetColor(int index) const;
    int GetBorderWidth() const { return _borderWidth; }
    int GetShadowDepth() const { return _shadowDepth; }

private:
    Font* _textFont;               // not owned
    Font* _titleFont;              // not owned
    SDL_PixelFormat* _pixelFormat; // not owned
    Image* _images[kImageCount];   // owned where _owned says so
    bool _owned[kImageCount];      // the skin made that slot's image from a name
    Color _colors[kColorCount];
    int _borderWidth;
    int _shadowDepth;
};
