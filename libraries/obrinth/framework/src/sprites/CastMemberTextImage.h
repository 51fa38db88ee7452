#pragma once
// CastMemberTextImage: text rendered once into a picture that is then shown
// like any image sprite. It can wrap words at a box width, break lines at
// "@", add extra spacing per byte of text to its width calculations, justify
// the block, size itself to the text, and take its text, colour and spacing
// from the animation-state script.
//
// Ownership: the picture's sheet belongs to the sprite's Image (one sheet at
// a time; the previous one goes with the previous Image). The font is not
// owned and must outlive the sprite. A word wider than the box stands alone
// on its own line; it never stops the program.

#include <string>
#include <vector>

#include "sprites/CastMemberImage.h"
#include "foundation/Color.h"
#include "foundation/Dimension.h"

class Font;
class TextSurface;

class CastMemberTextImage : public CastMemberImage {
public:
    CastMemberTextImage();
    CastMemberTextImage(Cast* scene, const std::string& text, Font* font, const Color& colour, int x, int y,
                        int priority, int boxWidth, int spacing);
    CastMemberTextImage(const std::string& animConfigName, ConfigFile* animConfig, CueListener* listener,
                        RemoveListener* removeListener);
    ~CastMemberTextImage() override;

    // Renders the text into a new picture.
    virtual void CreateImage();
    virtual Color GetColor();
    virtual Font* GetFont();
    virtual std::string GetText();
    virtual CastMemberTextImage* SetAutoSize(bool on);
    virtual CastMemberTextImage* SetColor(const Color& colour, bool rebuild);
    // A null font is fatal.
    virtual CastMemberTextImage* SetFont(Font* font);
    // resize lets the picture shrink to the text; an empty text shows a blank.
    virtual CastMemberTextImage* SetText(const std::string& text, bool resize);
    virtual CastMemberTextImage* SetTextNumber(int number, bool formatted);
    virtual int GetTextW();
    virtual CastMemberTextImage* SetSpacing(int spacing, bool rebuild);
    virtual CastMemberTextImage* SetUseAtAsLineBreak(bool on);
    virtual CastMemberTextImage* SetWrap(bool on);

    int GetClassMemberType() override;
    CastMember* SetDropShadow(int dx, int dy, Color colour, int alpha) override;
    void TrySetText() override;
    void TrySetSpacing() override;
    void Init(const std::string& text, Font* font, const Color& colour, int boxWidth, int spacing) override;
    void Justify(int mode, bool rebuild) override;

    const Dimension& GetTextSize() const { return _textSize; }
    int GetSpacing() const { return _spacing; }
    int GetBoxWidth() const { return _boxWidth; }
    int GetJustifyMode() const { return _justifyMode; }
    // The lines the last wrapped rendering kept (empty without wrapping).
    const std::vector<std::string>& GetWrappedLines() const { return _wrappedLines; }

private:
    void DefaultsTextImage();
    // The width of a text with the extra spacing of each of its bytes.
    int SpacedWidth(const std::string& text, int bytes);
    // A rendering that must have a picture.
    TextSurface* RenderLine(const std::string& line);
    // Makes the sheet, copies the renderings in at the justified x and binds it.
    void BindRenderings(const std::vector<TextSurface*>& lines, int blockWidth, int height);

    std::string _text;
    Color _colour;
    Font* _font; // not owned; outlives the sprite
    int _boxWidth;
    int _spacing;
    int _justifyMode;
    bool _autoSize;
    bool _wrap;
    bool _atBreaks;
    Dimension _textSize;
    std::vector<std::string> _wrappedLines;
};
