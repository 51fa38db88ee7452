#pragma once
// Shared by the tests that paint a scene through a real animation manager: a
// visible sprite that takes input and paints itself as a solid box, and the
// colour of a painted pixel without its alpha.

#include "media/Canvas.h"
#include "scene/Cast.h"
#include "sprites/CastMember.h"
#include "foundation/Color.h"
#include "foundation/Rectangle.h"

namespace boxtest {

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
