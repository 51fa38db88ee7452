// DialogAttributes: the shared dialog skin and the images it owns.

#include "dialogs/DialogAttributes.h"

#include "media/Image.h"

DialogAttributes::DialogAttributes(Font* textFont, Font* titleFont, SDL_PixelFormat* format)
    : Debug("Dialog Attributes"),
      _textFont(textFont),
      _titleFont(titleFont),
      _pixelFormat(format),
      _borderWidth(1),
      _shadowDepth(0)
{
    // The slots and flags must be cleared before anything else uses them, because DestroyImages
    // decides from _owned what to delete.
    for (int i = 0; i < kImageCount; ++i) {
        _images[i] = nullptr;
        _owned[i] = false;
    }
    _colors[0] = Color(255, 255, 255, 255);
    _colors[1] = Color(0, 0, 0, 255);
    _colors[2] = Color(255, 255, 255, 255);
    _colors[3] = Color(0, 0, 0, 255);
    _colors[4] = Color(0, 0, 0, 255);
}

DialogAttributes::~DialogAttributes()
{
    DestroyImages();
}

// Slots filled with the caller's pointers are left as they are; clearing the flag along with the
// pointer keeps a second call from deleting an image twice.
void DialogAttributes::DestroyImages()
{
    for (int i = 0; i < kImageCount; ++i) {
        if (_owned[i]) {
            delete _images[i];
            _images[i] = nullptr;
            _owned[i] = false;
        }
    }
}

void DialogAttributes::InitImages(const std::string names[kImageCount])
{
    DestroyImages();
    for (int i = 0; i < kImageCount; ++i) {
        // NewImage is virtual and gives null for an empty name, so ownership is recorded only
        // where an image was really made.
        _images[i] = NewImage(names[i]);
        _owned[i] = _images[i] != nullptr;
    }
}

void DialogAttributes::InitImages(Image* images[kImageCount])
{
    // After this call every _owned flag is false, so the pointers stored below count as borrowed
    // and are not deleted by the skin.
    DestroyImages();
    for (int i = 0; i < kImageCount; ++i)
        _images[i] = images[i];
}

void DialogAttributes::InitBackImage(const std::string& name)
{
    // The pointer overload releases an owned back image and empties the slot before the new one is
    // loaded. The other twelve slots are untouched.
    InitBackImage(static_cast<Image*>(nullptr));
    _images[kBackImage] = NewImage(name);
    _owned[kBackImage] = _images[kBackImage] != nullptr;
}

void DialogAttributes::InitBackImage(Image* image)
{
    if (_owned[kBackImage])
        delete _images[kBackImage];
    // The flag is cleared for the new pointer, which belongs to the caller; the overload taking a
    // name sets it again after its own load.
    _owned[kBackImage] = false;
    _images[kBackImage] = image;
}

void DialogAttributes::InitColors(const Color& text, const Color& shadow, const Color& border,
                                  const Color& inner, const Color& fifth)
{
    _colors[0] = text;
    _colors[1] = shadow;
    _colors[2] = border;
    _colors[3] = inner;
    _colors[4] = fifth;
}

void DialogAttributes::InitOtherAttributes(int borderWidth, int shadowDepth)
{
    _borderWidth = borderWidth;
    _shadowDepth = shadowDepth;
}

Image* DialogAttributes::NewImage(const std::string& name)
{
    if (name.empty())
        return nullptr;
    return new Image(name, nullptr);
}

Image* DialogAttributes::GetImage(int slot) const
{
    if (slot < 0 || slot >= kImageCount)
        return nullptr;
    return _images[slot];
}

// A reference must always be returned, so an index outside 0..4 yields the last colour:
// GetColor(7) and GetColor(-1) both give _colors[4].
const Color& DialogAttributes::GetColor(int index) const
{
    if (index < 0 || index >= kColorCount)
        return _colors[kColorCount - 1];
    return _colors[index];
}
