// ScaledFrameCache: scaled frame pictures kept per frame for one setting.

#include "sprites/ScaledFrameCache.h"

#include "media/Canvas.h"
#include "media/Image.h"
#include "media/ImageResource.h"

#include <algorithm>

ScaledFrameCache::~ScaledFrameCache()
{
    Clear();
}

// Gives up only the cache's own references, so a surface still held by a user lives on. The
// differences must go as well: they are keyed by address, and a later surface may get the same
// one.
void ScaledFrameCache::Clear()
{
    for (auto& entry : _frames)
        SDL_FreeSurface(entry.second);
    _frames.clear();
    _differences.clear();
}

Rectangle ScaledFrameCache::Difference(SDL_Surface* from, SDL_Surface* to)
{
    if (!from || !to)
        return Rectangle(0, 0, 0, 0);
    // Covers both pictures: 40 x 30 against 32 x 50 gives 40 x 50.
    if (from->w != to->w || from->h != to->h)
        return Rectangle(0, 0, Sint16(std::max(from->w, to->w)), Sint16(std::max(from->h, to->h)));
    // Only pictures the cache holds are kept apart by their address: another
    // one may be freed and its address reused.
    auto kept = [this](const SDL_Surface* surface) {
        for (const auto& entry : _frames)
            if (entry.second == surface)
                return true;
        return false;
    };
    const bool keep = kept(from) && kept(to);
    const auto key =
        std::make_pair(static_cast<const SDL_Surface*>(from), static_cast<const SDL_Surface*>(to));
    if (keep) {
        auto found = _differences.find(key);
        if (found != _differences.end())
            return found->second;
    }
    const Rectangle part = ImageResource::PartThatDiffers(from, 0, 0, to, 0, 0, from->w, from->h);
    if (keep)
        _differences[key] = part;
    return part;
}

SDL_Surface* ScaledFrameCache::Get(Image* image, float angle, float scaleX, float scaleY, bool smooth)
{
    Canvas* canvas = image ? image->GetCanvas() : nullptr;
    if (!canvas)
        return nullptr;
    Settings settings;
    settings.angle = angle;
    settings.scaleX = scaleX;
    settings.scaleY = scaleY;
    settings.smooth = smooth;
    settings.alpha = image->GetAlpha();
    settings.image = image;
    // The image is among the settings, so the cache serves one image at a time, and alternating
    // between two would empty it on each call.
    if (!(settings == _settings)) {
        Clear();
        _settings = settings;
    }
    const FrameKey key(canvas, image->GetFrame(), image->GetRow());
    auto found = _frames.find(key);
    if (found != _frames.end()) {
        // This reference is for the caller, who frees it.
        ++found->second->refcount;
        return found->second;
    }
    SDL_Surface* scaled = canvas->SuperZoomSurface(angle, scaleX, scaleY, smooth);
    // A failure is not kept, so the next call tries again.
    if (!scaled)
        return nullptr;
    // The canvas's reference passes to the caller and this added one is the cache's.
    ++scaled->refcount;
    _frames[key] = scaled;
    return scaled;
}
