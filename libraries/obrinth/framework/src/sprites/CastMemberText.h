#pragma once
// CastMemberText: one line of live text inside a box of fixed width. It
// keeps three renderings of its text (normal colour, second colour for
// hover and press, shadow colour) and draws them straight onto the canvas,
// justified in the box, with a hard shadow copy offset down and right (and
// optionally a second one), an optional soft drop shadow, and a colour swap
// while the pointer is over it or pressing it. Clicks go to a
// ButtonListener.
//
// Ownership: the three renderings are owned; the font and the listener are
// not (the font must outlive the sprite). Text is rendered only when the
// text, font or a colour changes, never while painting.

#include <string>

#include "sprites/CastMember.h"
#include "foundation/Color.h"
#include "foundation/Dimension.h"

class ButtonListener;
class Font;
class TextSurface;

class CastMemberText : public CastMember {
public:
    CastMemberText();
    CastMemberText(Cast* scene, const std::string& text, Font* font, const Color& colour,
                   const Color& secondColour, const Color& shadowColour, int boxWidth, int x, int y,
                   int priority);
    ~CastMemberText() override;

    // A colour that differs from the second colour switches input and clicks
    // on, for the hover swap. A box width below 1 becomes 1.
    virtual void Init(const std::string& text, Font* font, const Color& colour, const Color& secondColour,
                      const Color& shadowColour, int boxWidth);
    virtual CastMemberText* SetExtraShadow(bool on);
    virtual CastMemberText* SetNoShadow(bool on);
    virtual CastMemberText* SetColor(const Color& colour);
    virtual CastMemberText* SetColor2(const Color& colour);
    virtual CastMemberText* SetColorBoth(const Color& colour);
    virtual CastMemberText* SetShadowColor(const Color& colour);
    // 2 centre, 3 right, anything else left; the second argument has no effect.
    virtual CastMemberText* Justify(int mode, bool rebuild);
    virtual int JustifyOffset();
    virtual CastMemberText* SetShadowDist(int distance);
    // A null font is fatal.
    virtual CastMemberText* SetFont(Font* font);
    // What the fatal assertion of a text sprite given no font says: the
    // sprite's name and the start of its text, so that the layout that
    // lacks the font can be found.
    static std::string NoFontDetail(const std::string& spriteName, const std::string& text);
    virtual CastMemberText* SetText(const std::string& text);
    virtual CastMemberText* SetTextNumber(int number, bool formatted);
    virtual std::string GetText();
    virtual Font* GetFont();
    virtual void RefreshSurface1();
    virtual void RefreshSurface1Hi();
    virtual void RefreshSurface2();
    virtual CastMemberText* SetButtonListener(ButtonListener* listener);
    virtual void CheckDropShadow();
    // The rendered width of the text (0 for an empty text).
    virtual int GetActualWidth();

    int GetClassMemberType() override;
    void OnMouseEnter(int x, int y) override;
    void OnMouseExit(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnMouseOver(int x, int y, bool over) override;
    bool Clicked(Receiver* receiver, int button) override;
    void Paint(Canvas* canvas, Rectangle* clip) override;
    void OnAlpha(int alpha) override;

    const Dimension& GetTextSize() const { return _textSize; }
    int GetBoxWidth() const { return _boxWidth; }
    int GetJustifyMode() const { return _justifyMode; }
    bool IsShowingHover() const { return _current != nullptr && _current == _surfaceHi; }

private:
    void ResetText();
    void Resize();
    // Makes the surface current and repaints only when it changes.
    void ShowSurface(TextSurface* surface);

    std::string _text;
    Dimension _textSize;
    int _boxWidth;
    int _justifyMode;
    int _shadowDist;
    Font* _font; // not owned; outlives the sprite
    Color _colour;
    Color _colour2;
    Color _shadowColour;
    ButtonListener* _buttonListener; // not owned
    bool _extraShadow;
    bool _noShadow;
    TextSurface* _surface;       // owned; the text in the colour
    TextSurface* _surfaceHi;     // owned; the text in the second colour
    TextSurface* _surfaceShadow; // owned; the text in the shadow colour
    TextSurface* _current;       // not owned; _surface or _surfaceHi
};
