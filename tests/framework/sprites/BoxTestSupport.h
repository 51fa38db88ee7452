#pragma once
// Shared by the tests that paint a scene through a real animation manager: a
// visible sprite that takes input and paints itself as a solid box, the
// colour of a painted pixel without its alpha, and sheets whose frames differ.

#include "media/Canvas.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "foundation/Color.h"
#include "foundation/Rectangle.h"
#include "media/ImageResource.h"

namespace boxtest {

// Each frame of a one-row sheet in a colour of its own, so that a step
// changes every pixel of the sprite (a loop of alike frames changes nothing
// and never wakes the idle loop, and a push carries only pixels that changed).
inline void ColourFrames(ImageResource& sheet, int frames, int w, int h)
{
    for (int i = 0; i < frames; ++i)
        sheet.FillRect(Rectangle(Sint16(i * w), 0, Sint16(w), Sint16(h)),
                       Color(Uint8(40 + 50 * i), Uint8(200 - 40 * i), 90, 255));
}

// Paints its box only inside the area the scene asks it to repaint, so a
// frame shows which areas were repainted. Test sprites derive from it to
// record what the frame does to them.
class SolidBox : public CastMember {
public:
    SolidBox(Cast* scene, int x, int y, int w, int h, int priority, Color fill)
        : CastMember(scene, x, y, priority), colour(fill)
    {
        SetDimensions(w, h);
        AllowInput(true);
        Show();
    }
    void Paint(Canvas* canvas, Rectangle* rect) override
    {
        const Rectangle saved = canvas->GetClipRect();
        canvas->SetClipRect(*rect);
        canvas->FillRect(*GetRect(), colour);
        canvas->SetClipRect(saved);
    }
    void Recolour(Color c)
    {
        colour = c;
        Repaint();
    }

    Color colour;
};

// The pixel of the screen (or any canvas) at (x, y), without alpha.
inline Color PixelAt(Canvas* canvas, int x, int y)
{
    Color c = canvas->GetPixel(x, y);
    return Color(c.GetR(), c.GetG(), c.GetB(), 255);
}

} // namespace boxtest
