/*
 * Rebuilds cached renderings from the setters, so that Paint merely blits them. SetText is the
 * centre: SetFont and SetTextNumber pass through it, and it measures the text, sizes the box and
 * replaces the three surfaces, while a colour setter replaces just the surfaces of its own colour.
 * Pointer events move _current between the normal and highlight surfaces, so code that replaces
 * either of those must reset _current too. Until a font is set there are no renderings and nothing
 * is drawn.
 */
#include "sprites/CastMemberText.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/FatalAssert.h"
#include "sprites/ButtonListener.h"
#include "media/Canvas.h"
#include "media/Font.h"
#include "media/SDL_VideoWrapper.h"
#include "foundation/StringUtils.h"
#include "media/TextSurface.h"

namespace {} // namespace

CastMemberText::CastMemberText() : CastMember()
{
    ResetText();
}

CastMemberText::CastMemberText(Cast* scene, const std::string& text, Font* font, const Color& colour,
                               const Color& secondColour, const Color& shadowColour, int boxWidth, int x,
                               int y, int priority)
    : CastMember(scene, x, y, priority)
{
    // The surface pointers must be null before Init, because SetText ends up deleting whatever
    // they hold.
    ResetText();
    Init(text, font, colour, secondColour, shadowColour, boxWidth);
}

CastMemberText::~CastMemberText()
{
    // _current aliases one of the surfaces deleted below, so it is cleared and not deleted itself.
    _current = nullptr;
    delete _surface;
    delete _surfaceHi;
    delete _surfaceShadow;
}

// Overwrites the surface pointers without deleting them, so it suits a new object that has no
// renderings yet; the constructors are its callers.
void CastMemberText::ResetText()
{
    _type = kTypeText;
    SetName("CastMemberText");
    _text.clear();
    _textSize = Dimension(0, 0);
    _boxWidth = 1;
    _justifyMode = 1;
    _shadowDist = 1;
    _font = nullptr;
    _colour = _colour2 = _shadowColour = Color(0, 0, 0, 255);
    _buttonListener = nullptr;
    _extraShadow = false;
    _noShadow = false;
    _surface = _surfaceHi = _surfaceShadow = nullptr;
    _current = nullptr;
}

void CastMemberText::Init(const std::string& text, Font* font, const Color& colour, const Color& secondColour,
                          const Color& shadowColour, int boxWidth)
{
    // Justification, shadow settings and listener go back to their defaults here, so callers set
    // them after Init, not before.
    _justifyMode = 1;
    _shadowDist = 1;
    _buttonListener = nullptr;
    _extraShadow = false;
    _noShadow = false;
    _text = text;
    _boxWidth = boxWidth < 1 ? 1 : boxWidth;
    _colour = colour;
    _colour2 = secondColour;
    _shadowColour = shadowColour;
    SetFont(font);
    // Equal colours leave the input flags as they were; they are not switched off.
    if (!(colour == secondColour)) {
        AllowInput(true);
        AllowClicks(true);
    }
}

int CastMemberText::GetClassMemberType()
{
    return kTypeText;
}

void CastMemberText::Resize()
{
    // The box grows by the shadow offset so that the shadow copy has room inside the clip Paint
    // applies. Box width 200, text height 20 and distance 2 give 202 x 22.
    const int d = std::abs(_shadowDist);
    SetDimensions(_boxWidth + d, _textSize.h + d);
}

std::string CastMemberText::NoFontDetail(const std::string& spriteName, const std::string& text)
{
    // Counted in bytes: a text of 40 is shown whole, one of 41 is cut to 40 and gets the dots.
    const size_t kShown = 40;
    const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
    return "text sprite \"" + spriteName + "\" showing \"" + shown + "\" was given no font";
}

CastMemberText* CastMemberText::SetFont(Font* font)
{
    if (!font)
        FatalAssertFailed(__FILE__, __LINE__, "font", NoFontDetail(GetName(), _text));
    // Repaint is called before and after the change, so that the area of the old box is covered as
    // well as that of the new one.
    Repaint();
    _font = font;
    // Passing _text to itself is harmless and makes SetText measure and render again with the new
    // font.
    SetText(_text);
    Resize();
    Repaint();
    return this;
}

CastMemberText* CastMemberText::SetText(const std::string& text)
{
    Repaint();
    _text = text;
    // Without a valid font the last measured size stays in use.
    if (_font && _font->IsValid())
        _textSize = _font->TextDim(_text);
    Resize();
    // The refreshes leave _current on the normal surface, so a text change while the pointer is
    // over the sprite drops the highlight until the next pointer event.
    RefreshSurface2();
    RefreshSurface1();
    RefreshSurface1Hi();
    Repaint();
    return this;
}

CastMemberText* CastMemberText::SetTextNumber(int number, bool formatted)
{
    return SetText(formatted ? StringUtils::FormatNum(number) : std::to_string(number));
}

std::string CastMemberText::GetText()
{
    return _text;
}
Font* CastMemberText::GetFont()
{
    return _font;
}

void CastMemberText::RefreshSurface1()
{
    delete _surface;
    _surface = _font ? new TextSurface(_text, _font, _colour, 255) : nullptr;
    // _current may have pointed at the surface just deleted, so it has to be moved here.
    _current = _surface;
}

void CastMemberText::RefreshSurface1Hi()
{
    delete _surfaceHi;
    _surfaceHi = _font ? new TextSurface(_text, _font, _colour2, 255) : nullptr;
    // The old highlight surface may have been the one on show; going back to the normal one avoids
    // a dangling _current.
    _current = _surface;
}

void CastMemberText::RefreshSurface2()
{
    delete _surfaceShadow;
    _surfaceShadow = _font ? new TextSurface(_text, _font, _shadowColour, 255) : nullptr;
}

CastMemberText* CastMemberText::SetColor(const Color& colour)
{
    _colour = colour;
    RefreshSurface1();
    Repaint();
    return this;
}

CastMemberText* CastMemberText::SetColor2(const Color& colour)
{
    _colour2 = colour;
    RefreshSurface1Hi();
    // Input goes on even if the new colour equals the first one, unlike in Init.
    AllowInput(true);
    AllowClicks(true);
    Repaint();
    return this;
}

CastMemberText* CastMemberText::SetColorBoth(const Color& colour)
{
    _colour = colour;
    _colour2 = colour;
    RefreshSurface1();
    RefreshSurface1Hi();
    Repaint();
    return this;
}

CastMemberText* CastMemberText::SetShadowColor(const Color& colour)
{
    _shadowColour = colour;
    RefreshSurface2();
    Repaint();
    return this;
}

// Nothing needs rendering again, since Paint asks JustifyOffset for the position on each call.
CastMemberText* CastMemberText::Justify(int mode, bool rebuild)
{
    (void)rebuild;
    _justifyMode = mode;
    return this;
}

CastMemberText* CastMemberText::SetShadowDist(int distance)
{
    _shadowDist = distance;
    return this;
}
CastMemberText* CastMemberText::SetExtraShadow(bool on)
{
    _extraShadow = on;
    return this;
}
CastMemberText* CastMemberText::SetNoShadow(bool on)
{
    _noShadow = on;
    return this;
}

// With _rect.w 201 (box 200, shadow 1) and a text 100 wide, centre gives 50 and right gives 100,
// which leaves the last pixel column for the shadow. A text wider than the box gives a negative
// offset when centred or right-justified, and Paint then cuts its left end.
int CastMemberText::JustifyOffset()
{
    if (_justifyMode == 2)
        return (_rect.w - _textSize.w) / 2;
    if (_justifyMode == 3)
        return _rect.w - _textSize.w - _shadowDist;
    return 0;
}

int CastMemberText::GetActualWidth()
{
    return _surface && _surface->GetSurface() ? _surface->GetW() : 0;
}

CastMemberText* CastMemberText::SetButtonListener(ButtonListener* listener)
{
    _buttonListener = listener;
    return this;
}

// The result is false whether or not a listener was told.
bool CastMemberText::Clicked(Receiver* receiver, int button)
{
    (void)receiver;
    if (_buttonListener)
        _buttonListener->ButtonClicked(GetID(), button);
    return false;
}

void CastMemberText::ShowSurface(TextSurface* surface)
{
    if (_current == surface)
        return;
    _current = surface;
    Repaint();
}

void CastMemberText::OnMouseEnter(int x, int y)
{
    (void)x;
    (void)y;
    ShowSurface(_surfaceHi);
}
void CastMemberText::OnMouseDown(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
    ShowSurface(_surfaceHi);
}
void CastMemberText::OnMouseExit(int x, int y)
{
    (void)x;
    (void)y;
    ShowSurface(_surface);
}
void CastMemberText::OnMouseUp(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
    // Release returns to the normal colour even if the pointer is still inside; the highlight
    // comes back with the next enter, press or OnMouseOver(true).
    ShowSurface(_surface);
}

void CastMemberText::OnMouseOver(int x, int y, bool over)
{
    (void)x;
    (void)y;
    _current = over ? _surfaceHi : _surface;
    Repaint();
}

void CastMemberText::OnAlpha(int alpha)
{
    (void)alpha;
    TextSurface* surfaces[3] = {_surface, _surfaceHi, _surfaceShadow};
    // The inherited _alpha is applied, not the argument. Renderings without an SDL surface are
    // skipped.
    for (TextSurface* s : surfaces)
        if (s && s->GetSurface())
            s->SetAlpha(_alpha);
    Repaint();
}

void CastMemberText::CheckDropShadow()
{
    // An existing drop shadow is kept, so it is built once per shadow rendering; after
    // RefreshSurface2 replaces that rendering, the next Paint comes back here.
    if (!ShowDropShadow() || !_surfaceShadow || _surfaceShadow->GetDropShadow())
        return;
    // _shadowColor is the inherited soft shadow's colour, not _shadowColour, which tints the hard
    // copy.
    _surfaceShadow->CreateDropShadow(_shadowColor, _shadowAlpha);
    _surfaceShadow->SetAlpha(_alpha);
}

void CastMemberText::Paint(Canvas* canvas, Rectangle* clip)
{
    if (!canvas || !canvas->GetSurface())
        return;
    CheckDropShadow();
    const int off = JustifyOffset();
    // Saved because the clip is changed twice below and must be put back before returning.
    const Rectangle saved = canvas->GetClipRect();
    // Only the area the scene repaints has its background back: the text
    // blended again anywhere else lands on its own earlier copy, and its
    // soft edges thicken a little every frame.
    if (clip)
        canvas->SetClipRect(*clip);
    // Drawn before the clip narrows to the text box, since the soft shadow may fall outside that
    // box. Painting runs from back to front: soft shadow, hard copies, text.
    if (ShowDropShadow() && _surfaceShadow && _surfaceShadow->GetDropShadow()) {
        SDL_Rect dst;
        // The shadow offset is scaled, the justify offset is not. With x 100, offset 3 and scale
        // 1.5 the sum 104.5 is truncated to 104 before off is added.
        dst.x = Sint16(int(float(_rect.x) + float(_shadowDx) * _scaleX) + off);
        dst.y = Sint16(int(float(_rect.y) + float(_shadowDy) * _scaleY));
        dst.w = dst.h = 0;
        SDL_VideoWrapper::SDL_BlitSurfaceWrapper(_surfaceShadow->GetDropShadow(), nullptr,
                                                 canvas->GetSurface(), &dst);
    }
    // The text is cut at its own box as well.
    Rectangle box = _rect;
    // Intersecting keeps the text inside the area being repainted, even where its box reaches
    // beyond it.
    if (clip)
        box.Intersect(*clip);
    canvas->SetClipRect(box);
    if (!_noShadow && _surfaceShadow) {
        _surfaceShadow->Blit(canvas, _rect.x + off + _shadowDist, _rect.y + _shadowDist);
        if (_extraShadow)
            _surfaceShadow->Blit(canvas, _rect.x + off + _shadowDist + 1, _rect.y + _shadowDist + 1);
    }
    if (_current)
        _current->Blit(canvas, _rect.x + off, _rect.y);
    canvas->SetClipRect(saved);
}
