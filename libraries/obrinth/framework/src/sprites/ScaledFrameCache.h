#pragma once
// ScaledFrameCache: the scaled (and turned) pictures of a sprite's frames,
// kept while the scale, turn, smoothing and alpha they were made with stay
// the same. A looping sprite shown at another size then scales each frame
// once instead of on every frame change.
//
// Ownership: the cache holds one reference to each surface it keeps
// (SDL_Surface refcount); a surface handed out carries one more reference,
// which its user releases with SDL_FreeSurface as with any other surface.

#include <SDL.h>

#include <map>
#include <tuple>
#include <utility>

#include "foundation/Rectangle.h"

class Canvas;
class Image;

class ScaledFrameCache {
public:
    ScaledFrameCache() = default;
    ~ScaledFrameCache();
    ScaledFrameCache(const ScaledFrameCache&) = delete;
    ScaledFrameCache& operator=(const ScaledFrameCache&) = delete;

    // The scaled picture of the image's current frame: a kept one when the
    // frame was scaled with the same settings before, else a new one made
    // by the frame's canvas and kept. Other settings forget what was kept.
    // Null when the canvas gives no surface.
    SDL_Surface* Get(Image* image, float angle, float scaleX, float scaleY, bool smooth);
    // The smallest rectangle holding every pixel in which two pictures of
    // one size differ (empty when they are alike), each pair of kept
    // pictures compared once; the whole picture for other sizes.
    Rectangle Difference(SDL_Surface* from, SDL_Surface* to);
    // Forgets every kept picture (the image changed or goes).
    void Clear();
    size_t Size() const { return _frames.size(); }

private:
    struct Settings {
        float angle = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        bool smooth = false;
        int alpha = 255;
        const Image* image = nullptr;
        bool operator==(const Settings& other) const
        {
            return angle == other.angle && scaleX == other.scaleX && scaleY == other.scaleY &&
                   smooth == other.smooth && alpha == other.alpha && image == other.image;
        }
    };
    using FrameKey = std::tuple<const Canvas*, int, int>; // the frame's canvas, column and row

    Settings _settings;
    std::map<FrameKey, SDL_Surface*> _frames; // one reference each held
    // The answers of Difference for pairs of kept pictures.
    std::map<std::pair<const SDL_Surface*, const SDL_Surface*>, Rectangle> _differences;
};
