// CSearchScreen: the lists of effect sprites and the Zovor Sense cursor
// glow. While the pointer is within 59 pixels of a hidden jewel's centre,
// horizontally and vertically, sparkles gather round it and the bluish
// pixels of the pointer's picture grow brighter the closer it is. Every glow
// starts again from the pointer's own pixels, saved once, so glows never
// add up; the endings and every deactivation put the saved pixels back.
#include "screens/search/CSearchScreen.h"

#include <cmath>
#include <cstdlib>

#include "app/Framework.h"
#include "media/Canvas.h"
#include "scene/GameTime.h"
#include "media/Image.h"
#include "screens/search/CSearchScreenItem.h"
#include "screens/search/SFXPCastMemberImage.h"
#include "screens/search/SSFXPCastMemberImage.h"
#include "sprites/CastMemberCursor.h"
#include "screens/ScreenHost.h"

namespace {

const int kSparklePriority = 20;
const int kSparkleFrameMs = 100;
const int kFastPeriodMs = 20;
const int kScanPeriodMs = 50;

template <typename T> void EraseFirst(std::vector<T*>& list, T* entry)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == entry) {
            list.erase(it);
            return;
        }
    }
}

} // namespace

void CSearchScreen::RemoveFromParticles(SFXPCastMemberImage* particle)
{
    EraseFirst(senseSparkles, particle);
}

void CSearchScreen::RemoveFromParticles(SSFXPCastMemberImage* particle)
{
    EraseFirst(secondParticles, particle);
}

CastMemberCursor* CSearchScreen::SenseCursor()
{
    return screenHost->GetSearchCursor();
}

SDL_Surface* CSearchScreen::CursorSurface(CastMemberCursor* cursor, SDL_Rect& frame)
{
    Image* image = cursor ? cursor->GetImage() : nullptr;
    Canvas* canvas = image ? image->GetCanvas() : nullptr;
    SDL_Surface* surface = canvas ? canvas->GetSurface() : nullptr;
    if (!surface)
        return nullptr;
    const Rectangle& src = image->GetSrcRect();
    frame.x = src.x;
    frame.y = src.y;
    frame.w = src.w;
    frame.h = src.h;
    return surface;
}

double CSearchScreen::GlowFactor(int dx, int dy)
{
    int brightness = 1400 - dx - dy;
    if (brightness > 1250)
        brightness = int(double(brightness) + double(brightness) / 1400.0 * 30.0);
    if (brightness > 1390)
        brightness = 1390;
    else if (brightness <= 0)
        return 0.0;
    return 12.0 / double(1400 - brightness);
}

Color CSearchScreen::GlowPixel(const Color& colour, double f)
{
    if (colour.GetA() == 0 || colour.GetR() >= colour.GetB() || colour.GetG() >= colour.GetB())
        return colour;
    auto brighter = [f](Uint8 value) -> Uint8 {
        if (value == 255)
            return value;
        const int raised = int(double(value) * (f + 1.0));
        return Uint8(raised >= 256 ? 255 : raised);
    };
    return Color(brighter(colour.GetR()), brighter(colour.GetG()), brighter(colour.GetB()), colour.GetA());
}

void CSearchScreen::RestoreCursor()
{
    cursorGlowWritten = false;
    if (savedCursorPixels.empty())
        return;
    SDL_Rect frame;
    SDL_Surface* surface = CursorSurface(SenseCursor(), frame);
    // Pixels saved from another picture never go into this one.
    if (!surface || surface != savedCursorSurface || frame.w != savedCursorW || frame.h != savedCursorH) {
        savedCursorPixels.clear();
        savedCursorSurface = nullptr;
        return;
    }
    size_t i = 0;
    for (int x = 0; x < frame.w; ++x)
        for (int y = 0; y < frame.h; ++y)
            Canvas::SetPixel(surface, frame.x + x, frame.y + y, savedCursorPixels[i++]);
    if (CastMemberCursor* cursor = SenseCursor())
        cursor->SetDirtyRect();
}

void CSearchScreen::ZovorSenseStep()
{
    CastMemberCursor* cursor = SenseCursor();
    if (!cursor)
        return;
    const Uint32 ms = GameTime::Ticks();
    if (nearJewel && ms / Uint32(sensePeriod) != senseTick) {
        senseTick = ms / Uint32(sensePeriod);
        if (GetScreenCast()) {
            const int x = cursor->GetX() + Framework::RandInt(spreadLow, spreadHigh);
            const int y = cursor->GetY() + Framework::RandInt(spreadLow, spreadHigh);
            SFXPCastMemberImage* sparkle =
                new SFXPCastMemberImage(this, kSparklePriority, "img_specialParticle", x, y);
            sparkle->Loop(kSparkleFrameMs, 1, 0, 0);
            sparkle->DeleteOnRemovedFromCast(true);
            senseSparkles.push_back(sparkle);
        }
        SDL_Rect frame;
        SDL_Surface* surface = CursorSurface(cursor, frame);
        if (surface &&
            (surface != savedCursorSurface || frame.w != savedCursorW || frame.h != savedCursorH)) {
            // A new picture: the old picture's pixels are of no use here.
            savedCursorPixels.clear();
            savedCursorSurface = nullptr;
            cursorGlowWritten = false;
        }
        if (surface) {
            if (savedCursorPixels.empty()) {
                savedCursorPixels.reserve(size_t(frame.w) * size_t(frame.h));
                for (int px = 0; px < frame.w; ++px)
                    for (int py = 0; py < frame.h; ++py)
                        savedCursorPixels.push_back(Canvas::GetPixel(surface, frame.x + px, frame.y + py));
                savedCursorSurface = surface;
                savedCursorW = frame.w;
                savedCursorH = frame.h;
            }
            // One pass from the saved pixels: each goes back, brightened where
            // the glow reaches it, so no glow builds on another. The picture
            // holding this very glow already is left alone.
            const double f = GlowFactor(senseDx, senseDy);
            if (!cursorGlowWritten || f != cursorGlowFactor) {
                size_t i = 0;
                for (int px = 0; px < frame.w; ++px) {
                    for (int py = 0; py < frame.h; ++py) {
                        const Color& saved = savedCursorPixels[i++];
                        Canvas::SetPixel(surface, frame.x + px, frame.y + py,
                                         f > 0.0 ? GlowPixel(saved, f) : saved);
                    }
                }
                cursorGlowWritten = true;
                cursorGlowFactor = f;
                cursor->SetDirtyRect();
            }
        }
        sensePeriod = kFastPeriodMs;
    }
    if (ms / Uint32(kScanPeriodMs) == senseTick)
        return;
    senseDx = 800;
    senseDy = 800;
    for (CSearchScreenItem* jewel : jewels) {
        const int hx =
            std::abs(int(float(jewel->GetX()) + float(jewel->GetW()) * 0.5f - float(cursor->GetX())));
        const int hy =
            std::abs(int(float(jewel->GetY()) + float(jewel->GetH()) * 0.5f - float(cursor->GetY())));
        if ((hx + hy) / 2 <= (senseDx + senseDy) / 2) {
            senseDx = hx;
            senseDy = hy;
        }
    }
    nearJewel = senseDx <= kSenseReach && senseDy <= kSenseReach;
    if (jewels.empty())
        senseActive = false;
    spreadLow = -(senseDx + senseDy);
    spreadHigh = senseDx + senseDy;
}
