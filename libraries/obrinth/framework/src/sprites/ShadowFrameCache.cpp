// ShadowFrameCache: drop shadows kept per frame for one setting.

#include "sprites/ShadowFrameCache.h"

#include "media/Image.h"

bool ShadowFrameCache::Settings::operator==(const Settings& other) const
{
    // Floats are compared exactly, so even a tiny change of scale or angle counts as other
    // settings.
    return image == other.image && imageAlpha == other.imageAlpha && mirrorH == other.mirrorH &&
           mirrorV == other.mirrorV && scaleX == other.scaleX && scaleY == other.scaleY &&
           angle == other.angle && smooth == other.smooth && r == other.r && g == other.g && b == other.b &&
           shadowAlpha == other.shadowAlpha;
}

ShadowFrameCache::~ShadowFrameCache()
{
    Clear();
}

void ShadowFrameCache::Clear()
{
    for (auto& entry : _frames)
        SDL_FreeSurface(entry.second);
    _frames.clear();
}

ShadowFrameCache::Settings ShadowFrameCache::Describe(Image* image, float scaleX, float scaleY, float angle,
                                                      bool smooth, const Color& colour, int shadowAlpha)
{
    Settings settings;
    settings.image = image;
    // Without an image the defaults stay: full alpha and no mirroring. The colour's own alpha is
    // not read; shadowAlpha stands for it.
    if (image) {
        settings.imageAlpha = image->GetAlpha();
        settings.mirrorH = image->IsMirroredHorizontal();
        settings.mirrorV = image->IsMirroredVertical();
    }
    settings.scaleX = scaleX;
    settings.scaleY = scaleY;
    settings.angle = angle;
    settings.smooth = smooth;
    settings.r = colour.GetR();
    settings.g = colour.GetG();
    settings.b = colour.GetB();
    settings.shadowAlpha = shadowAlpha;
    return settings;
}

SDL_Surface* ShadowFrameCache::Find(Image* image, const Settings& settings)
{
    if (!image)
        return nullptr;
    // The new settings are adopted even though nothing is found, so that the shadow the caller
    // makes next is kept under them.
    if (!(settings == _settings)) {
        Clear();
        _settings = settings;
        return nullptr;
    }
    auto found = _frames.find(FrameKey(image->GetFrame(), image->GetRow()));
    // No reference is added for the caller, unlike ScaledFrameCache::Get.
    return found != _frames.end() ? found->second : nullptr;
}

// Takes no settings: the shadow is filed under those of the last Find, which therefore has to come
// first with the settings the shadow was made with.
void ShadowFrameCache::Keep(Image* image, SDL_Surface* shadow)
{
    if (!image || !shadow)
        return;
    const FrameKey key(image->GetFrame(), image->GetRow());
    auto found = _frames.find(key);
    if (found != _frames.end()) {
        // Returning here avoids freeing the very surface that is to be kept.
        if (found->second == shadow)
            return;
        SDL_FreeSurface(found->second);
    }
    ++shadow->refcount;
    _frames[key] = shadow;
}
