// ScaledFrameCache: scaled frame pictures kept per frame for one setting.

#include "sprites/ScaledFrameCache.h"

#include "media/Canvas.h"
#include "media/Image.h"

ScaledFrameCache::~ScaledFrameCache()
{
    Clear();
}

void ScaledFrameCache::Clear()
{
    for (auto& entry : _frames)
        SDL_FreeSurface(entry.second);
    _frames.clear();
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
    if (!(settings == _settings)) {
        Clear();
        _settings = settings;
    }
    const FrameKey key(canvas, image->GetFrame(), image->GetRow());
    auto found = _frames.find(key);
    if (found != _frames.end()) {
        ++found->second->refcount;
        return found->second;
    }
    SDL_Surface* scaled = canvas->SuperZoomSurface(angle, scaleX, scaleY, smooth);
    if (!scaled)
        return nullptr;
    ++scaled->refcount;
    _frames[key] = scaled;
    return scaled;
}
