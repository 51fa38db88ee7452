#pragma once
// CastMemberTooltip: the balloon a sprite shows while the pointer hovers
// over it: one or more lines of text on a filled rectangle with a one-pixel
// border, rendered into a picture and shown as an image sprite. Its look and
// its lines come from a small tooltip configuration file with the sections
// [background] (backcolor, borderscolor), [font] (the font entry,
// fontcolor, spacing, spacingvert), [margins] (left, right, top, bottom),
// [appearance] (fadein, fadeout, fadealphamax, alignment, cursoroffsetx,
// cursoroffsety) and [bodytext] (one line per key, in key order).
//
// The sprite base creates the balloon at the pointer when hovering begins,
// moves it with MoveWithOffsets, fades it in and out; the balloon stands
// above and to the right of the pointer by its offsets.
//
// Ownership: a font read from the configuration is the balloon's, unless it
// is a registered font (shared with the font registry). A font handed to
// the text constructor or to SetFont stays the caller's and must outlive
// the balloon. The rendered sheet belongs to the sprite's Image.

#include <string>
#include <vector>

#include "sprites/CastMemberImage.h"
#include "foundation/Color.h"
#include "foundation/Dimension.h"

class ConfigFile;
class Font;

class CastMemberTooltip : public CastMemberImage {
public:
    // The sprite base's form: a non-empty name reads that configuration file
    // (deleted again after reading); otherwise the given configuration is
    // read and stays the caller's.
    CastMemberTooltip(Cast* scene, const std::string& name, int x, int y, int priority, ConfigFile* config);
    CastMemberTooltip(Cast* scene, const std::string& text, Font* font, Color& fontColour, int x, int y,
                      int priority, int spacing, int verticalSpacing);
    CastMemberTooltip();
    ~CastMemberTooltip() override;

    // Reads every setting and the lines; a null configuration is fatal.
    void LoadFromConfig(ConfigFile* config);
    // With at least one line: renders, turns transparent and fades in.
    void Init();
    using CastMemberImage::Init;

    // Renders the balloon and moves it by the pointer offsets.
    virtual void CreateImage();
    virtual Color GetColorBackground();
    virtual Color GetColorBorders();
    virtual Color GetColorFont();
    virtual Font* GetFont();
    virtual std::string GetTextLine(int index);
    virtual int GetTextLinesCount();
    virtual int GetTextW();
    virtual int GetTextH();
    virtual int GetSpacing();
    virtual int GetSpacingVert();
    virtual int GetFadeOutSpeed();
    virtual int GetFadeInSpeed();
    virtual int GetFadeAlphaMax();
    virtual void SetColorBackground(Color& colour, bool rebuild);
    virtual void SetColorBorders(Color& colour, bool rebuild);
    virtual void SetColorFont(Color& colour, bool rebuild);
    // A null font is fatal.
    virtual void SetFont(Font* font);
    virtual void SetSpacing(int spacing, bool rebuild);
    virtual void SetSpacingVert(int spacing, bool rebuild);
    virtual void SetFadeOutSpeed(int ms);
    virtual void SetFadeInSpeed(int ms);
    virtual void SetFadeAlphaMax(int alpha);
    // To (x + offset x, y + offset y - balloon height).
    virtual void MoveWithOffsets(int x, int y);
    virtual void SetTextLine(const std::string& text, int index);
    virtual void SetTextLinesCount(int count);

    int GetClassMemberType() override;
    CastMember* SetDropShadow(int dx, int dy, Color colour, int alpha) override;

    int GetBalloonWidth() const { return _balloonW; }
    int GetBalloonHeight() const { return _balloonH; }
    int GetAlignment() const { return _alignment; }
    void SetAlignment(int alignment) { _alignment = alignment; }
    void SetMargins(int left, int right, int top, int bottom);
    void SetPointerOffsets(int x, int y)
    {
        _offsetX = x;
        _offsetY = y;
    }
    FrPoint GetPointerOffsets() const { return FrPoint(_offsetX, _offsetY); }
    // The owner's pointer to this balloon; cleared when the balloon dies
    // first (its scene may delete it before the owner), so the owner never
    // reaches a deleted balloon.
    void SetOwnerSlot(CastMember** slot) { _ownerSlot = slot; }

private:
    void Defaults();
    // Frees the configuration font the balloon owns.
    void ReleaseOwnFont();

    Color _colorBackground;
    Color _colorBorders;
    Color _colorFont;
    Font* _font; // owned when _ownsFont, else the caller's or the registry's
    bool _ownsFont;
    CastMember** _ownerSlot = nullptr; // not owned; the owner's pointer to this balloon, or null
    std::vector<std::string> _textLines;
    Dimension _textSize;
    int _balloonW;
    int _balloonH;
    int _spacing;
    int _spacingVert;
    int _fadeIn;
    int _fadeOut;
    int _fadeAlphaMax;
    int _alignment;
    int _marginLeft;
    int _marginRight;
    int _marginTop;
    int _marginBottom;
    int _offsetX;
    int _offsetY;
};
