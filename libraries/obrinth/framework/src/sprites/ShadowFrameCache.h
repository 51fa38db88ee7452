#pragma once
// ShadowFrameCache: the drop shadows of a sprite's frames, kept while the
// picture, its fade and mirrors, the sprite's scale and turn and the
// shadow's colour and alpha stay the same. A looping sprite with a shadow
// then makes each frame's shadow once instead of on every frame change.
//
// Ownership: the cache holds one reference to each surface it keeps
// (SDL_Surface refcount); a surface it hands out stays valid until the next
// Keep, Find with other settings, or Clear, and is not freed by its user.

#include <SDL.h>

#include <map>
#include <utility>

#include "foundation/Color.h"

class Image;

class ShadowFrameCache {
public:
    // What, besides the frame, decides a shadow's pixels.
    struct Settings {
        const Image* image = nullptr;
        int imageAlpha = 255;
        bool mirrorH = false;
        bool mirrorV = false;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float angle = 0.0f;
        bool smooth = false;
        Uint8 r = 0, g = 0, b = 0;
        int shadowAlpha = 0;
        bool operator==(const Settings& other) const;
    };

    ShadowFrameCache() = default;
    ~ShadowFrameCache();
    ShadowFrameCache(const ShadowFrameCache&) = delete;
    ShadowFrameCache& operator=(const ShadowFrameCache&) = delete;

    // The kept shadow of the image's current frame under these settings;
    // null when there is none yet. Other settings forget what was kept.
    SDL_Surface* Find(Image* image, const Settings& settings);
    // Keeps a shadow just made for the image's current frame (one reference
    // is taken; the maker keeps its own).
    void Keep(Image* image, SDL_Surface* shadow);
    // Forgets every kept shadow (the picture changed or goes).
    void Clear();
    size_t Size() const { return _frames.size(); }

    // The settings of an image shown at this scale and turn, with a shadow
    // of this colour and alpha.
    static Settings Describe(Image* image, float scaleX, float scaleY, float angle, bool smooth,
                             const Color& colour, int shadowAlpha);

private:
    using FrameKey = std::pair<int, int>; // column, row

    Settings _settings;
    std::map<FrameKey, SDL_Surface*> _frames; // one reference each held
};
