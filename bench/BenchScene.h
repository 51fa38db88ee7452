#pragma once
// What the benchmarks of a scene through the animation manager share: a
// framework whose settings switch the per-frame sleep of a windowed screen
// off (the frame measures work, not the sleep), the settings file it reads,
// solid pictures to make sprites of, the least a push's narrowing does, and
// a reading of other memory that leaves the caches as a rest leaves them.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Framework.h"
#include "foundation/Color.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/Rectangle.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"

namespace benchscene {

class BenchFramework : public Framework {
public:
    explicit BenchFramework(const std::string& settingsPath) : _settings(settingsPath) {}
    ConfigFileGame* GetGameConfig() override { return &_settings; }

private:
    ConfigFileGame _settings;
};

// Writes the settings without the sleep at path.
inline void WriteSettings(const std::string& path)
{
    std::ofstream(path) << "[game]\r\nwindowsdelay=0\r\n";
}

// The settings in a fresh folder of /tmp named after pattern (ending in
// XXXXXX); RemoveSettings takes both away.
inline std::string SettingsFile(const char* pattern)
{
    std::string folder = pattern;
    const char* dir = mkdtemp(&folder[0]);
    const std::string path = std::string(dir ? dir : "/tmp") + "/game.cfg";
    WriteSettings(path);
    return path;
}

inline void RemoveSettings(const std::string& path)
{
    std::remove(path.c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
}

// What the window system and the other programs leave of the caches between
// two passes at rest, at worst: other memory read, more than the processor's
// shared cache holds (read, not written: write-backs would land in the timed
// pass).
inline void PushOutOfCaches()
{
    constexpr size_t kOtherBytes = size_t(48) << 20;
    static std::vector<long> other(kOtherBytes / sizeof(long) * 2);
    static size_t at = 0;
    const size_t words = kOtherBytes / sizeof(long);
    long sum = 0;
    for (size_t i = 0; i < words; i += 64 / sizeof(long))
        sum += other[(at + i) % other.size()];
    at = (at + words) % other.size();
    benchmark::DoNotOptimize(sum);
}

inline Canvas* Solid(int w, int h, Color colour, bool withAlpha)
{
    Canvas* canvas = withAlpha ? new Canvas(w, h, Canvas::Format32Alpha())
                               : Canvas::CreateRGBCompatible(SDL_SWSURFACE, w, h);
    canvas->FillRect(Rectangle(0, 0, Sint16(w), Sint16(h)), colour);
    return canvas;
}

// The dummy screen with its framework and manager, on the benchmark's own
// clock and without the pacing's sleep, and the pictures its sprites are
// made of (a sprite owns its Image, never the canvas under it).
struct ManagedScreen {
    ManagedScreen(int w, int h, GameTime::TickSource ticks, const char* settingsPattern)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
        screen = SDL_SetVideoMode(w, h, 32, SDL_SWSURFACE);
        Canvas::SetDefaultPixelFormat(screen->format);
        Rectangle::SetScreenWH(w, h);
        GameTime::SetTickSource(std::move(ticks));
        // The frame's pacing sleep is not work.
        GameTime::SetSleeper([](uint32_t) {});
        settingsPath = SettingsFile(settingsPattern);
        framework.reset(new BenchFramework(settingsPath));
        manager.reset(new AnimationManager(framework.get(), screen, false, true));
    }
    ~ManagedScreen()
    {
        manager->GetCast()->SetBackground(static_cast<Image*>(nullptr));
        manager.reset(); // the default scene deletes the sprites still in it
        for (Canvas* c : canvases)
            delete c;
        delete backCanvas;
        GameTime::SetTickSource(nullptr);
        GameTime::SetSleeper(nullptr);
        framework.reset();
        RemoveSettings(settingsPath);
    }
    ManagedScreen(const ManagedScreen&) = delete;
    ManagedScreen& operator=(const ManagedScreen&) = delete;

    void SetBackground(Canvas* back)
    {
        backCanvas = back;
        background.reset(new Image(back));
        manager->GetCast()->SetBackground(background.get());
    }
    // A picture kept until the end, for a sprite.
    Canvas* Keep(Canvas* picture)
    {
        canvases.push_back(picture);
        return picture;
    }

    SDL_Surface* screen = nullptr;
    std::string settingsPath;
    std::unique_ptr<BenchFramework> framework;
    std::unique_ptr<AnimationManager> manager;
    Canvas* backCanvas = nullptr;
    std::unique_ptr<Image> background;
    std::vector<Canvas*> canvases;
};

// A copy of the screen as shown, and the plain comparison of a frame's dirty
// rows with it: a memcmp a row, and a memcpy into the copy where the row
// differs, so that the copy follows the screen.
class ShownCopy {
public:
    explicit ShownCopy(SDL_Surface* screen)
        : _screen(screen),
          _bytes(screen->format->BytesPerPixel),
          _copy(static_cast<const Uint8*>(screen->pixels),
                static_cast<const Uint8*>(screen->pixels) + size_t(screen->pitch) * size_t(screen->h))
    {}
    void Compare(const std::vector<Rectangle>& rects)
    {
        const size_t pitch = size_t(_screen->pitch);
        for (const Rectangle& r : rects) {
            const size_t bytes = size_t(r.w) * size_t(_bytes);
            for (int y = r.y; y < r.y + r.h; ++y) {
                const size_t at = size_t(y) * pitch + size_t(r.x) * size_t(_bytes);
                const Uint8* row = static_cast<const Uint8*>(_screen->pixels) + at;
                if (std::memcmp(row, _copy.data() + at, bytes) != 0)
                    std::memcpy(_copy.data() + at, row, bytes);
            }
        }
    }

private:
    SDL_Surface* _screen; // not owned
    int _bytes;
    std::vector<Uint8> _copy;
};

} // namespace benchscene
