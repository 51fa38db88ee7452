// IdleTool: what the game costs while nothing moves, against a minimal SDL
// program that shows the same changes.
//
// The game side is the real game in this process: its main loop
// (Application::RunPass, which the program's Execute repeats), its pacing,
// its real clock and its audio device. Each screen is reached two ways. A
// new game: the menu, the options dialog over it, Play for a new player,
// then the controller's own switches to the map, a search, a match-3 board,
// the journal and the jewel board, and the pause menu opened with a click
// on the panel's menu button. A resumed game, as a returning player starts:
// in a child process of this tool, a save of the screen is written for the
// player, and Play resumes it straight into that screen (the pause menu over
// a resumed search). Each screen comes to rest with the pointer resting over
// the window; then, for a window of some seconds, every push to the display
// is recorded (SDL_UpdateRects, SDL_UpdateRect and SDL_Flip are interposed
// here) with the pixels it really changed (the screen is compared with a
// copy of what was pushed before), and the CPU of the process and of each
// of its threads is measured. The cost of that comparison is measured on its
// own and taken off.
//
// The least a dirty-rectangle engine pushes for a push: the tight box of the
// changed pixels of each changed object, an object being an 8-connected
// group of 16x16 blocks with changed pixels. The tool sets the game's pushed
// pixels against it.
//
// The other side is IdleReplay, a minimal SDL 1.2 program run as a child
// process: it opens a window of the same size and the same audio device
// (22050 Hz, 16-bit, stereo, 1536 frames), and at the same times paints
// those least boxes (an opaque background copy and an alpha blend over each)
// and pushes them, sleeping and reading its events in between.
//
// The honest measure for CPU is a real X display: run the tool under Xvfb
// with SDL_VIDEODRIVER=x11 (the default when DISPLAY is set). Without a
// display both sides use SDL's dummy driver, which pushes nothing: the pixel
// counts still hold there, the CPU figures do not mean much. Both sides use
// SDL's dummy sound driver.
//
//     xvfb-run -a -s "-screen 0 1024x768x24 -noreset" build/bench/IdleTool
//     IdleTool [--seconds N] [--rounds N] [--screens menu,options,map,...]
//              [--paths new,resumed] [--why] [--no-music] [--no-audio]
//
// --why lists, for each screen at rest, what asks for the next frame soonest
// (the manager's own work, or the sprites due within a frame), and for the
// first round what was due soonest before each pass and how many of those
// passes pushed a change (that round's CPU then includes the asking).
// --no-music keeps the game's music off (its device still opens);
// --no-audio opens no audio device on either side.

#include <SDL.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchGameStart.h"
#include "app/Application.h"
#include "app/Framework.h"
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheGame.h"
#include "controller/TheScript.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFilePlayers.h"
#include "media/Music.h"
#include "platform/Platform.h"
#include "dialogs/CastMemberDialog.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "shell/AppScript.h"
#include "sprites/CastMember.h"
#include "sprites/CastMemberButton.h"

// ---- the pushes, seen on their way to the display ------------------------------------

namespace {

long ThreadCpuNs()
{
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000000000L + t.tv_nsec;
}

long ProcessCpuUs()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

struct Push {
    Uint32 ms = 0;               // from the start of the recording
    long pushed = 0;             // pixels handed to SDL
    long changed = 0;            // pixels that differ from what was shown before
    bool whole = false;          // the whole screen in one rectangle
    std::vector<SDL_Rect> boxes; // the least boxes: one per changed object
};

// The changed pixels of one push, gathered by 16x16 block: each block's
// bounds of its changed pixels. Objects are 8-connected groups of blocks
// with changes; each gives the tight box of its changed pixels.
class ChangedBlocks {
public:
    static const int kBlock = 16;
    void Reset(int w, int h)
    {
        _columns = (w + kBlock - 1) / kBlock;
        _rows = (h + kBlock - 1) / kBlock;
        _bounds.assign(size_t(_columns) * size_t(_rows), Bounds());
        _touched.clear();
    }
    void Add(int x, int y)
    {
        const size_t at = size_t(y / kBlock) * size_t(_columns) + size_t(x / kBlock);
        Bounds& b = _bounds[at];
        if (b.Empty())
            _touched.push_back(at);
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
    }
    // The objects' boxes; the blocks are cleared for the next push.
    std::vector<SDL_Rect> TakeBoxes()
    {
        std::vector<SDL_Rect> boxes;
        std::vector<size_t> stack;
        for (size_t start : _touched) {
            if (_bounds[start].Empty())
                continue;
            Bounds object;
            stack.assign(1, start);
            while (!stack.empty()) {
                const size_t at = stack.back();
                stack.pop_back();
                Bounds& b = _bounds[at];
                if (b.Empty())
                    continue;
                object.x0 = std::min(object.x0, b.x0);
                object.y0 = std::min(object.y0, b.y0);
                object.x1 = std::max(object.x1, b.x1);
                object.y1 = std::max(object.y1, b.y1);
                b = Bounds();
                const int column = int(at % size_t(_columns)), row = int(at / size_t(_columns));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int c = column + dx, r = row + dy;
                        if ((dx || dy) && c >= 0 && r >= 0 && c < _columns && r < _rows &&
                            !_bounds[size_t(r) * size_t(_columns) + size_t(c)].Empty())
                            stack.push_back(size_t(r) * size_t(_columns) + size_t(c));
                    }
            }
            boxes.push_back(SDL_Rect{Sint16(object.x0), Sint16(object.y0), Uint16(object.x1 - object.x0 + 1),
                                     Uint16(object.y1 - object.y0 + 1)});
        }
        _touched.clear();
        return boxes;
    }

private:
    struct Bounds {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
        bool Empty() const { return x1 < 0; }
    };
    int _columns = 0;
    int _rows = 0;
    std::vector<Bounds> _bounds;
    std::vector<size_t> _touched;
};

// Records pushes while on. The comparison copy holds what the display shows.
class PushRecorder {
public:
    void Start(SDL_Surface* screen)
    {
        _pushes.clear();
        _compareNs = 0;
        _pushNs = 0;
        _on = screen != nullptr;
        if (!_on)
            return;
        _start = SDL_GetTicks();
        _w = screen->w;
        _h = screen->h;
        _bpp = screen->format->BytesPerPixel;
        _blocks.Reset(_w, _h);
        _shown.assign(size_t(_w) * size_t(_h) * size_t(_bpp), 0);
        Copy(screen, SDL_Rect{0, 0, Uint16(_w), Uint16(_h)});
    }
    void Stop() { _on = false; }
    bool On() const { return _on; }
    const std::vector<Push>& Pushes() const { return _pushes; }
    long CompareCpuUs() const { return _compareNs / 1000; }
    // The main thread's CPU inside SDL's own pushes while recording.
    long PushCpuUs() const { return _pushNs / 1000; }
    void AddPushNs(long ns) { _pushNs += ns; }

    void Record(SDL_Surface* screen, int n, const SDL_Rect* rects)
    {
        if (!_on || !screen || screen->w != _w || screen->h != _h)
            return;
        const long before = ThreadCpuNs();
        Push push;
        push.ms = SDL_GetTicks() - _start;
        if (SDL_MUSTLOCK(screen))
            SDL_LockSurface(screen);
        for (int i = 0; i < n; ++i) {
            SDL_Rect r = rects[i];
            if (r.w == 0 && r.h == 0 && r.x == 0 && r.y == 0)
                r = SDL_Rect{0, 0, Uint16(_w), Uint16(_h)};
            if (!Clip(r))
                continue;
            push.pushed += long(r.w) * r.h;
            push.whole = push.whole || (r.w == _w && r.h == _h);
            push.changed += Compare(screen, r);
            Copy(screen, r);
        }
        push.boxes = _blocks.TakeBoxes();
        if (SDL_MUSTLOCK(screen))
            SDL_UnlockSurface(screen);
        _pushes.push_back(push);
        _compareNs += ThreadCpuNs() - before;
    }

private:
    bool Clip(SDL_Rect& r) const
    {
        int x0 = std::max<int>(r.x, 0), y0 = std::max<int>(r.y, 0);
        int x1 = std::min<int>(r.x + r.w, _w), y1 = std::min<int>(r.y + r.h, _h);
        if (x1 <= x0 || y1 <= y0)
            return false;
        r = SDL_Rect{Sint16(x0), Sint16(y0), Uint16(x1 - x0), Uint16(y1 - y0)};
        return true;
    }
    long Compare(SDL_Surface* screen, const SDL_Rect& r)
    {
        long changed = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            const Uint8* now = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch + r.x * _bpp;
            const Uint8* was = _shown.data() + (size_t(y) * size_t(_w) + size_t(r.x)) * size_t(_bpp);
            if (std::memcmp(now, was, size_t(r.w) * size_t(_bpp)) == 0)
                continue;
            for (int x = 0; x < r.w; ++x) {
                if (std::memcmp(now + x * _bpp, was + x * _bpp, size_t(_bpp)) == 0)
                    continue;
                ++changed;
                _blocks.Add(r.x + x, y);
            }
        }
        return changed;
    }
    void Copy(SDL_Surface* screen, const SDL_Rect& r)
    {
        const bool lock = SDL_MUSTLOCK(screen) && !_locked;
        if (lock)
            SDL_LockSurface(screen);
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(_shown.data() + (size_t(y) * size_t(_w) + size_t(r.x)) * size_t(_bpp),
                        static_cast<const Uint8*>(screen->pixels) + y * screen->pitch + r.x * _bpp,
                        size_t(r.w) * size_t(_bpp));
        if (lock)
            SDL_UnlockSurface(screen);
    }

    bool _on = false;
    bool _locked = false;
    Uint32 _start = 0;
    int _w = 0;
    int _h = 0;
    int _bpp = 4;
    std::vector<Uint8> _shown;
    ChangedBlocks _blocks;
    std::vector<Push> _pushes;
    long _compareNs = 0;
    long _pushNs = 0;
};

PushRecorder& Recorder()
{
    static PushRecorder recorder;
    return recorder;
}

template <typename F> F RealSdl(const char* name)
{
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        std::fprintf(stderr, "IdleTool: no %s in SDL\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(symbol);
}

} // namespace

// ---- SDL's audio thread, seen through the callback the mixer gives SDL ----

namespace {

std::atomic<bool> g_audioKnown{false};
pthread_t g_audioThread;
void (*g_realCallback)(void*, Uint8*, int) = nullptr;

void SDLCALL CallbackOnAudioThread(void* data, Uint8* stream, int len)
{
    if (!g_audioKnown.load()) {
        g_audioThread = pthread_self();
        g_audioKnown.store(true);
    }
    g_realCallback(data, stream, len);
}

// The audio thread's CPU so far, in microseconds; 0 before its first call.
long AudioThreadUs()
{
    clockid_t clock;
    if (!g_audioKnown.load() || pthread_getcpuclockid(g_audioThread, &clock) != 0)
        return 0;
    timespec t = {};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000L + t.tv_nsec / 1000;
}

} // namespace

// The mixer, opened from its own library, reaches SDL's through this (the
// tool exports its symbols).
extern "C" DECLSPEC int SDLCALL SDL_OpenAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained)
{
    using Fn = int (*)(SDL_AudioSpec*, SDL_AudioSpec*);
    static Fn real = RealSdl<Fn>("SDL_OpenAudio");
    if (desired && desired->callback) {
        g_realCallback = desired->callback;
        desired->callback = CallbackOnAudioThread;
    }
    return real(desired, obtained);
}

// Times SDL's own push that runs while it lives, when recording.
class TimedPush {
public:
    TimedPush() : _before(Recorder().On() ? ThreadCpuNs() : 0) {}
    ~TimedPush()
    {
        if (Recorder().On())
            Recorder().AddPushNs(ThreadCpuNs() - _before);
    }
    TimedPush(const TimedPush&) = delete;
    TimedPush& operator=(const TimedPush&) = delete;

private:
    long _before;
};

// The game's pushes reach SDL through these. The framework also calls them
// for its own pictures (a raw copy into a dialog's canvas ends so), which
// SDL passes over at once: neither recorded nor timed, or the timing's own
// clock reads would count as the game's.
extern "C" DECLSPEC void SDLCALL SDL_UpdateRects(SDL_Surface* screen, int numrects, SDL_Rect* rects)
{
    using Fn = void (*)(SDL_Surface*, int, SDL_Rect*);
    static Fn real = RealSdl<Fn>("SDL_UpdateRects");
    if (screen != SDL_GetVideoSurface()) {
        real(screen, numrects, rects);
        return;
    }
    Recorder().Record(screen, numrects, rects);
    TimedPush timed;
    real(screen, numrects, rects);
}

extern "C" DECLSPEC void SDLCALL SDL_UpdateRect(SDL_Surface* screen, Sint32 x, Sint32 y, Uint32 w, Uint32 h)
{
    using Fn = void (*)(SDL_Surface*, Sint32, Sint32, Uint32, Uint32);
    static Fn real = RealSdl<Fn>("SDL_UpdateRect");
    if (screen != SDL_GetVideoSurface()) {
        real(screen, x, y, w, h);
        return;
    }
    const SDL_Rect r = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
    Recorder().Record(screen, 1, &r);
    TimedPush timed;
    real(screen, x, y, w, h);
}

extern "C" DECLSPEC int SDLCALL SDL_Flip(SDL_Surface* screen)
{
    using Fn = int (*)(SDL_Surface*);
    static Fn real = RealSdl<Fn>("SDL_Flip");
    const SDL_Rect whole = {0, 0, 0, 0};
    Recorder().Record(screen, 1, &whole);
    TimedPush timed;
    return real(screen);
}

namespace {

// ---- the game --------------------------------------------------------------------------

struct Options {
    int seconds = 5;
    int rounds = 3;
    bool why = false;
    bool music = true;
    bool audio = true;
    std::vector<std::string> screens = {"menu",   "options", "map",   "search",
                                        "match3", "journal", "pause", "jewels"};
    std::vector<std::string> paths = {"new", "resumed"};
    std::string resumeChild; // the screen a child process resumes into and measures
};

// The screens a saved game resumes into; the menu and its dialog come
// before any game, and a save on the jewel board resumes on the map.
bool Resumable(const std::string& screen)
{
    return screen == "map" || screen == "search" || screen == "match3" || screen == "journal" ||
           screen == "pause";
}

struct Reading {
    double gameCpuPct = 0; // of one core
    double replayCpuPct = 0;
    long passes = 0;
    long pushes = 0;
    long changingPushes = 0;
    long pushedPixels = 0;
    long changedPixels = 0;
    long boxPixels = 0;
    // Where each side's CPU went, in microseconds of the window: inside
    // SDL's pushes, and (the game's) on threads other than the main one,
    // the mixer's above all.
    long gamePushUs = 0;
    long gameOtherThreadsUs = 0;
    long replayPushUs = 0;
    long gameMainUs = 0;
    long gameAudioUs = 0;
    long replayMainUs = 0;
    long replayAudioUs = 0;
};

std::string KindName(const void* object, const std::type_info& type)
{
    (void)object;
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    return result;
}

class IdleGame {
public:
    explicit IdleGame(const Options& options) : _options(options) {}
    ~IdleGame()
    {
        if (_game) {
            _game->OnExit();
            delete _game;
            Framework::ExitChecks();
        }
    }

    bool Start()
    {
        _driver = std::getenv("DISPLAY") ? "x11" : "dummy";
        setenv("SDL_VIDEODRIVER", _driver, 1);
        // No driver of that name: the game then starts without a device.
        setenv("SDL_AUDIODRIVER", _options.audio ? "dummy" : "none", 1);
        std::string folder = "/tmp/idletoolXXXXXX";
        if (const char* home = mkdtemp(&folder[0])) {
            setenv("HOME", home, 1);
            setenv("XDG_DATA_HOME", (std::string(home) + "/share").c_str(), 1);
        }
        if (chdir(ZELMORA_RESOURCES_DIR) != 0)
            return false;
        // The settings a new player starts with: the game copies the shipped
        // defaults into the fresh folder.
        if (!_options.music)
            Music::MusicOff();
        _game = new TheGame();
        if (!_game->OnInit(0, nullptr))
            return false;
        _script = dynamic_cast<TheScript*>(_game->GetScript());
        return _script != nullptr;
    }
    const char* Driver() const { return _driver; }

    // The real loop's passes until done holds or ms of real time pass.
    bool RunUntil(const std::function<bool()>& done, Uint32 ms)
    {
        return benchgame::RunPassesUntil(_game, done, ms);
    }
    void RunFor(Uint32 ms)
    {
        const Uint32 start = SDL_GetTicks();
        RunUntil([&] { return SDL_GetTicks() - start >= ms; }, ms + 1000);
    }
    // The measured passes, in a function of their own so that a profiler can
    // take them alone (README: callgrind --toggle-collect='*IdleGame::Passes*').
    __attribute__((noinline)) long Passes(Uint32 ms)
    {
        long passes = 0;
        const Uint32 start = SDL_GetTicks();
        _wakes.clear();
        while (SDL_GetTicks() - start < ms) {
            const std::string cause = _options.why ? SoonestDue() : std::string();
            const size_t pushes = Recorder().Pushes().size();
            if (!Application::RunPass(_game))
                break;
            ++passes;
            if (!_options.why)
                continue;
            std::pair<long, long>& tally = _wakes[cause];
            ++tally.first;
            if (Recorder().Pushes().size() > pushes && Recorder().Pushes().back().changed > 0)
                ++tally.second;
        }
        return passes;
    }
    // With --why: what was due soonest before each pass of the last window,
    // and how many of those passes pushed a change.
    void PrintWakes() const
    {
        std::vector<std::pair<std::string, std::pair<long, long>>> wakes(_wakes.begin(), _wakes.end());
        std::sort(wakes.begin(), wakes.end(),
                  [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
        for (size_t i = 0; i < wakes.size() && i < 8; ++i)
            std::printf("      %5ld passes (%ld pushing) after %s\n", wakes[i].second.first,
                        wakes[i].second.second, wakes[i].first.c_str());
    }

    // ---- the player's hands ----
    void Move(int x, int y)
    {
        SDL_Event move = {};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = Uint16(x);
        move.motion.y = Uint16(y);
        SDL_PushEvent(&move);
    }
    void Click(int x, int y)
    {
        Move(x, y);
        RunFor(50);
        SDL_Event press = {};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.state = SDL_PRESSED;
        press.button.x = Uint16(x);
        press.button.y = Uint16(y);
        SDL_PushEvent(&press);
        RunFor(80);
        press.type = SDL_MOUSEBUTTONUP;
        press.button.state = SDL_RELEASED;
        SDL_PushEvent(&press);
        RunFor(80);
    }
    void Key(SDLKey key, Uint16 unicode)
    {
        SDL_Event event = {};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.unicode = unicode;
        SDL_PushEvent(&event);
        RunFor(50);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        event.key.keysym.unicode = 0;
        SDL_PushEvent(&event);
        RunFor(50);
    }
    // The pointer comes to rest over the window, away from every button.
    void RestPointer()
    {
        SDL_WarpMouse(790, 590);
        Move(790, 590);
        RunFor(100);
    }

    // ---- the screens ----
    bool Reach(const std::string& screen)
    {
        if (screen == "menu")
            return ReachMenu();
        if (screen == "options")
            return ReachOptions();
        if (!EnsureGame())
            return false;
        if (screen == "map")
            return Arrive([&] { _script->SwitchToMapScreen(); }, TheScript::kMapScreen);
        if (screen == "journal")
            return Arrive([&] { _script->SwitchToJournalScreen(); }, TheScript::kJournalScreen);
        if (screen == "search") {
            // A search switched to directly would start on an empty clock
            // and end at once.
            return benchgame::OpenCampSearch(
                _script, [&](const std::function<void()>& go, int to) { return Arrive(go, to); },
                [&](const std::function<bool()>& done, Uint32 ms) { return RunUntil(done, ms); });
        }
        if (screen == "match3") {
            if (!Arrive([&] { _script->SwitchToZelmoraScreen("Mini1", true, false); },
                        TheScript::kMatch3Screen))
                return false;
            CMatch3* board = _script->match3Screen;
            return board && RunUntil([&] { return benchgame::BoardSettled(board); }, 20000);
        }
        if (screen == "pause")
            return ReachPause();
        if (screen == "jewels") {
            if (!Arrive([&] { _script->SwitchToEarlyZovorBoardScreen("TempleGate", 2, true, false); },
                        TheScript::kZovorBoardScreen))
                return false;
            // The board's opening words, closed as a player closes them.
            if (OpenDialog()) {
                Key(SDLK_RETURN, '\r');
                RestPointer();
                RunFor(2500);
            }
            return _script->zovorBoardScreen != nullptr;
        }
        std::fprintf(stderr, "unknown screen %s\n", screen.c_str());
        return false;
    }
    // Leaves what the screen opened (the options dialog, the pause menu).
    void Leave(const std::string& screen)
    {
        if (screen == "options" || screen == "pause") {
            CastMemberDialog* dialog = OpenDialog();
            Key(SDLK_ESCAPE, 27);
            RunFor(800);
            if (dialog && OpenDialog() == dialog) {
                dialog->DetachDialog();
                RunFor(800);
            }
        }
    }

    // ---- measuring ----
    Reading Measure(const std::string& replay, const std::string& pushFile)
    {
        Reading reading;
        const Uint32 window = Uint32(_options.seconds) * 1000u;
        const long cpuBefore = ProcessCpuUs();
        const long mainBefore = ThreadCpuNs();
        const long audioBefore = AudioThreadUs();
        Recorder().Start(SDL_GetVideoSurface());
        reading.passes = Passes(window);
        Recorder().Stop();
        const long mainUs = (ThreadCpuNs() - mainBefore) / 1000;
        const long processUs = ProcessCpuUs() - cpuBefore;
        const long cpu = processUs - Recorder().CompareCpuUs();
        reading.gamePushUs = Recorder().PushCpuUs();
        reading.gameMainUs = std::max(0L, mainUs - Recorder().CompareCpuUs());
        reading.gameAudioUs = AudioThreadUs() - audioBefore;
        reading.gameOtherThreadsUs = std::max(0L, processUs - mainUs - reading.gameAudioUs);
        reading.gameCpuPct = 100.0 * double(cpu) / (double(window) * 1000.0);
        std::ofstream out(pushFile);
        for (const Push& push : Recorder().Pushes()) {
            ++reading.pushes;
            reading.pushedPixels += push.pushed;
            reading.changedPixels += push.changed;
            if (push.changed > 0)
                ++reading.changingPushes;
            for (const SDL_Rect& b : push.boxes)
                reading.boxPixels += long(b.w) * b.h;
            if (push.boxes.empty())
                continue;
            out << push.ms;
            for (const SDL_Rect& b : push.boxes)
                out << ' ' << b.x << ' ' << b.y << ' ' << b.w << ' ' << b.h;
            out << '\n';
        }
        out.close();
        reading.replayCpuPct = RunReplay(replay, pushFile, window, reading);
        return reading;
    }
    // The pushes of a switch from what is shown to the screen, until it has
    // settled: how many, how many of the whole screen, how many changed
    // nothing.
    void MeasureSwitch(const std::string& screen)
    {
        Recorder().Start(SDL_GetVideoSurface());
        const long passesBefore = _passCount;
        const bool reached = Reach(screen);
        Recorder().Stop();
        (void)passesBefore;
        long whole = 0, still = 0, pushed = 0, changed = 0;
        for (const Push& push : Recorder().Pushes()) {
            whole += push.whole ? 1 : 0;
            still += push.changed == 0 ? 1 : 0;
            pushed += push.pushed;
            changed += push.changed;
        }
        const std::vector<Push>& pushes = Recorder().Pushes();
        const double seconds = pushes.empty() ? 0.0 : double(pushes.back().ms) / 1000.0;
        std::printf(
            "  switch to %-8s %s: %zu pushes in %.1f s, %ld of the whole screen, %ld changing no pixel, "
            "pushed/changed pixels %.2fx\n",
            screen.c_str(), reached ? "" : "(did not arrive)", pushes.size(), seconds, whole, still,
            changed > 0 ? double(pushed) / double(changed) : 0.0);
    }

    // What asks for the next frame soonest, screen by screen.
    void Why()
    {
        AnimationManager* primary = _game->GetAnimationManager();
        std::printf("    primary manager: quiet for %u ms\n", primary ? primary->QuietFor() : 0u);
        std::vector<AnimationManager*> managers;
        if (primary)
            managers.push_back(primary);
        for (AnimationManager* m : _game->GetSecondaryAnimationManagers())
            managers.push_back(m);
        for (AnimationManager* m : managers) {
            Cast* scene = m->GetCast();
            if (!scene)
                continue;
            if (!m->IsPrimary() &&
                (!m->GetHostMember() || !m->GetHostMember()->IsVisible() || !m->GetHostMember()->GetCast()))
                continue;
            const unsigned now = m->GetGameTime()->Time();
            std::string what =
                m->IsPrimary() ? "primary" : KindName(m->GetHostMember(), typeid(*m->GetHostMember()));
            std::printf("    %s scene \"%s\": %s%s%s%s%s%s\n", what.c_str(), scene->GetName().c_str(),
                        m->PauseMode() ? "paused " : "", m->FadingIn() || m->FadingOut() ? "fading " : "",
                        m->RepaintAllPending() ? "repainting-all " : "",
                        m->QueuedEvents() ? "input-queued " : "",
                        m->GetGameTime()->Stopped() ? "clock-stopped " : "",
                        m->GetScript() && m->GetScript()->NextDueTime(now) == now ? "script-busy " : "");
            int shown = 0;
            for (CastMember* member : scene->GetCastMembers()) {
                const unsigned due = member->NextDueTime(now);
                if (due == CastMember::kNeverDue || due - now > 16)
                    continue;
                if (++shown > 12)
                    break;
                std::printf("      due in %u ms: %s \"%s\"%s\n", due - now,
                            KindName(member, typeid(*member)).c_str(), member->GetName().c_str(),
                            member->IsVisible() ? "" : " (hidden)");
            }
        }
    }

    TheScript* Script() { return _script; }

    // A returning player: the save of that screen written for the player,
    // then Play from the menu, which resumes it without the play-mode dialog.
    bool Resume(const std::string& screen)
    {
        if (!RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 60000))
            return false;
        const std::string name = "Bench";
        ConfigFilePlayers* players = _script->GetPlayers();
        if (!players || (players->ContainsPlayer(name).empty() && !players->AddPlayer(name)))
            return false;
        _script->PlayAsDialogClosed(true, name);
        WriteSave(platform::GetApplicationSupportFolder() + name + ".cfg", SaveOf(screen));
        _script->ShowCredits(1);
        if (_script->GetPlayDialog()) {
            std::fprintf(stderr, "IdleTool: the save of %s was not resumed\n", screen.c_str());
            return false;
        }
        if (!RunUntil(
                [&] {
                    return _script->GetState() == TheScript::APPSTATE_GAME_STORY &&
                           _script->gameResourcesLoaded && _script->GetNextState() == -1;
                },
                60000))
            return false;
        _inGame = true;
        const int target = screen == "map"       ? TheScript::kMapScreen
                           : screen == "journal" ? TheScript::kJournalScreen
                           : screen == "match3"  ? TheScript::kMatch3Screen
                                                 : TheScript::kSearchScreen;
        const bool arrived = RunUntil([&] { return benchgame::Shows(_script, target); }, 30000);
        if (!arrived)
            return false;
        if (target == TheScript::kSearchScreen)
            RunUntil([&] { return _script->searchScreen && _script->searchScreen->propsLoading.empty(); },
                     30000);
        if (target == TheScript::kMatch3Screen && _script->match3Screen) {
            CMatch3* board = _script->match3Screen;
            RunUntil(
                [&] {
                    return !board->board.freshFillPending && !board->board.introPending &&
                           board->board.allJewelsLanded;
                },
                20000);
        }
        RestPointer();
        RunFor(2500);
        if (screen == "pause")
            return OpenPause();
        return true;
    }

private:
    // A small save at level 1 (the match-3 board: level 2's, its searches
    // done), as the game writes one on arriving at the screen: every save
    // lists its location sets, none or more.
    static std::string SaveOf(const std::string& screen)
    {
        if (screen == "match3")
            return "[Main]\nLevel=2\nLevelState=3\nCurrentScreen=8\n[SearchLocations]\nCount=0\n";
        const int number = screen == "map"       ? TheScript::kMapScreen
                           : screen == "journal" ? TheScript::kJournalScreen
                                                 : TheScript::kSearchScreen;
        return "[Main]\nLevel=1\nLevelState=1\nCurrentScreen=" + std::to_string(number) +
               "\nScore=0\n[SearchLocations]\nCount=1\nLoc0=BaseCamp,1,Open,,Yes\n"
               "[SearchScreen]\nNumSearchScreen=1\nCurrentSearchScreen=BaseCamp\nReplay=False\n"
               "SS0Name=BaseCamp\nSS0Set=1\nSS0FoundItemsNum=0\n";
    }
    // The save as the game keeps it: its scrambled twin alone when saves
    // are scrambled.
    static void WriteSave(const std::string& path, const std::string& text)
    {
        std::ofstream(path) << text;
        {
            ConfigFile twin(path, false, false, false, true, false, true);
        }
        if (ConfigFile::EncryptionOn())
            std::remove(path.c_str());
    }

    // What the primary manager waits for: its own work, or the sprite of any
    // shown scene that is due soonest.
    std::string SoonestDue()
    {
        AnimationManager* primary = _game->GetAnimationManager();
        if (!primary || !primary->GetCast())
            return "no scene";
        const uint32_t quiet = primary->QuietFor();
        std::string best =
            quiet == AnimationManager::kMaxQuietWaitMs ? "the longest wait" : "the manager's own work";
        unsigned bestIn = quiet == AnimationManager::kMaxQuietWaitMs ? quiet : 0xFFFFFFFFu;
        std::vector<AnimationManager*> managers = {primary};
        for (AnimationManager* m : _game->GetSecondaryAnimationManagers())
            managers.push_back(m);
        for (AnimationManager* m : managers) {
            Cast* scene = m->GetCast();
            if (!scene || !m->GetGameTime())
                continue;
            if (!m->IsPrimary() &&
                (!m->GetHostMember() || !m->GetHostMember()->IsVisible() || !m->GetHostMember()->GetCast()))
                continue;
            const unsigned now = m->GetGameTime()->Time();
            if (m->GetScript() && m->GetScript()->NextDueTime(now) - now < bestIn) {
                bestIn = m->GetScript()->NextDueTime(now) - now;
                best = "the script";
            }
            const bool dialogUp = scene->ModalDialogUp();
            for (CastMember* member : scene->GetCastMembers()) {
                if (m->PauseMode() && member->Pauseable())
                    continue;
                const bool unseen = !member->IsVisible() ||
                                    (dialogUp && scene->HiddenByModalDialog(member, member->ScreenArea()));
                const unsigned due = unseen ? member->UnseenDueTime(now) : member->NextDueTime(now);
                if (due == CastMember::kNeverDue || due - now >= bestIn)
                    continue;
                bestIn = due - now;
                best = KindName(member, typeid(*member)) + " \"" + member->GetName().substr(0, 60) + "\"" +
                       (member->IsVisible() ? "" : " (hidden)") + " at " + std::to_string(member->GetX()) +
                       "," + std::to_string(member->GetY()) + " " + std::to_string(member->GetW()) + "x" +
                       std::to_string(member->GetH());
            }
        }
        if (bestIn > quiet && quiet < AnimationManager::kMaxQuietWaitMs && best != "the manager's own work")
            best = "the manager's own work";
        return best;
    }

    CastMemberDialog* OpenDialog()
    {
        std::vector<Cast*> scenes = {_script->GetGameCast(), _script->GetMenuCast()};
        for (Cast* scene : scenes)
            if (scene && scene->GetDialog())
                return scene->GetDialog();
        return nullptr;
    }
    bool ReachMenu()
    {
        if (!RunUntil([&] { return _script->GetState() == AppScript::SHELL_MENU_NEWS; }, 60000))
            return false;
        RestPointer();
        RunFor(2000);
        return true;
    }
    bool ReachOptions()
    {
        if (!ReachMenu())
            return false;
        _script->ShowOptions();
        RestPointer();
        RunFor(1500);
        return OpenDialog() != nullptr;
    }
    bool EnsureGame()
    {
        if (_inGame)
            return true;
        _inGame = benchgame::PlayFromMenu(
            _script, [&](const std::function<bool()>& done, Uint32 ms) { return RunUntil(done, ms); });
        if (!_inGame)
            return false;
        // The new game's opening played through: the level's map then holds
        // its unlocked locations and the level's clock.
        _inGame = benchgame::OpenToMap(
            _script, [&](const std::function<bool()>& done, Uint32 ms) { return RunUntil(done, ms); });
        return _inGame;
    }
    bool Arrive(const std::function<void()>& go, int screen)
    {
        go();
        const bool arrived = RunUntil([&] { return benchgame::Shows(_script, screen); }, 30000);
        RestPointer();
        RunFor(2500);
        return arrived;
    }
    bool ReachPause()
    {
        if (_script->CurrentScreen != TheScript::kMapScreen &&
            !Arrive([&] { _script->SwitchToMapScreen(); }, TheScript::kMapScreen))
            return false;
        return OpenPause();
    }
    // The pause menu, opened with a click on the panel's menu button.
    bool OpenPause()
    {
        CastMemberButton* button = _script->leftPanel ? _script->leftPanel->menuButton : nullptr;
        if (!button)
            return false;
        Click(button->GetX() + button->GetW() / 2, button->GetY() + button->GetH() / 2);
        RestPointer();
        RunFor(1500);
        return OpenDialog() != nullptr;
    }
    double RunReplay(const std::string& replay, const std::string& pushFile, Uint32 window, Reading& reading)
    {
        SDL_Surface* screen = SDL_GetVideoSurface();
        const std::string command = replay + " " + pushFile + " " + std::to_string(screen ? screen->w : 800) +
                                    " " + std::to_string(screen ? screen->h : 600) + " " +
                                    std::to_string(window) + (_options.audio ? "" : " --no-audio");
        FILE* child = popen(command.c_str(), "r");
        if (!child)
            return -1;
        char line[256];
        long cpu = -1;
        reading.replayPushUs = reading.replayMainUs = reading.replayAudioUs = 0;
        while (std::fgets(line, sizeof line, child))
            std::sscanf(line, "cpu_us %ld push_us %ld main_us %ld audio_us %ld", &cpu, &reading.replayPushUs,
                        &reading.replayMainUs, &reading.replayAudioUs);
        pclose(child);
        return cpu < 0 ? -1 : 100.0 * double(cpu) / (double(window) * 1000.0);
    }

    const Options& _options;
    const char* _driver = "dummy";
    TheGame* _game = nullptr;
    TheScript* _script = nullptr;
    bool _inGame = false;
    long _passCount = 0;
    std::map<std::string, std::pair<long, long>> _wakes; // cause: passes, pushing passes
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One screen reached one way: the medians of its rounds. CPU in % of a
// core; per second; pixels over the window.
struct Row {
    std::string screen;
    std::string path; // "new" or "resumed"
    enum Figure {
        kGameCpu,
        kMinimalCpu,
        kRatio,
        kPasses,
        kPushes,
        kPushed,
        kLeast,
        kChanged,
        kGameMain,
        kGameAudio,
        kGameOther,
        kGamePush,
        kMinimalMain,
        kMinimalAudio,
        kMinimalOther,
        kMinimalPush,
        kPassesToAim,   // passes / (1.1 x pushes + 2 a second), each round's
        kPushedToLeast, // pushed pixels / the least boxes' pixels, each round's
        kFigures
    };
    double figures[kFigures] = {};
    bool reached = false;
};

Row Summarise(const std::string& screen, const std::string& path, const std::vector<Reading>& readings,
              int seconds)
{
    Row row;
    row.screen = screen;
    row.path = path;
    row.reached = !readings.empty();
    const double windowUs = double(seconds) * 1e6;
    auto pct = [windowUs](long us) { return 100.0 * double(us) / windowUs; };
    std::vector<double> each[Row::kFigures];
    for (const Reading& r : readings) {
        each[Row::kGameCpu].push_back(r.gameCpuPct);
        each[Row::kMinimalCpu].push_back(r.replayCpuPct);
        if (r.replayCpuPct > 0)
            each[Row::kRatio].push_back(r.gameCpuPct / r.replayCpuPct);
        each[Row::kPasses].push_back(double(r.passes) / seconds);
        each[Row::kPushes].push_back(double(r.pushes) / seconds);
        each[Row::kPushed].push_back(double(r.pushedPixels));
        each[Row::kLeast].push_back(double(r.boxPixels));
        each[Row::kChanged].push_back(double(r.changedPixels));
        each[Row::kGameMain].push_back(pct(r.gameMainUs));
        each[Row::kGameAudio].push_back(pct(r.gameAudioUs));
        each[Row::kGameOther].push_back(pct(r.gameOtherThreadsUs));
        each[Row::kGamePush].push_back(pct(r.gamePushUs));
        each[Row::kMinimalMain].push_back(pct(r.replayMainUs));
        each[Row::kMinimalAudio].push_back(pct(r.replayAudioUs));
        each[Row::kMinimalOther].push_back(
            std::max(0.0, r.replayCpuPct - pct(r.replayMainUs) - pct(r.replayAudioUs)));
        each[Row::kMinimalPush].push_back(pct(r.replayPushUs));
        // The ratios of a round's own figures: medians of the two sides taken
        // apart could pair a round with a flurry of passes with another's pushes.
        each[Row::kPassesToAim].push_back(double(r.passes) / (1.1 * double(r.pushes) + 2.0 * seconds));
        if (r.boxPixels > 0)
            each[Row::kPushedToLeast].push_back(double(r.pushedPixels) / double(r.boxPixels));
    }
    for (int f = 0; f < Row::kFigures; ++f)
        row.figures[f] = Median(each[f]);
    return row;
}

// A child's row on one line, for the parent to read.
void PrintRowLine(const Row& row)
{
    std::printf("ROW %s %s", row.screen.c_str(), row.path.c_str());
    for (double figure : row.figures)
        std::printf(" %.6f", figure);
    std::printf("\n");
}

bool ReadRowLine(const std::string& line, Row& row)
{
    std::istringstream in(line);
    std::string tag;
    if (!(in >> tag >> row.screen >> row.path) || tag != "ROW")
        return false;
    for (double& figure : row.figures)
        if (!(in >> figure))
            return false;
    row.reached = true;
    return true;
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            options.seconds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--rounds" && i + 1 < argc)
            options.rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--why")
            options.why = true;
        else if (arg == "--no-music")
            options.music = false;
        else if (arg == "--no-audio")
            options.audio = options.music = false;
        else if (arg == "--resume-child" && i + 1 < argc)
            options.resumeChild = argv[++i];
        else if (arg == "--paths" && i + 1 < argc) {
            options.paths.clear();
            std::stringstream list(argv[++i]);
            for (std::string name; std::getline(list, name, ',');)
                if (!name.empty())
                    options.paths.push_back(name);
        } else if (arg == "--screens" && i + 1 < argc) {
            options.screens.clear();
            std::stringstream list(argv[++i]);
            for (std::string name; std::getline(list, name, ',');)
                if (!name.empty())
                    options.screens.push_back(name);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--seconds N] [--rounds N] [--screens "
                         "menu,options,map,search,match3,journal,pause,jewels] [--paths new,resumed] "
                         "[--why] [--no-music] [--no-audio]\n",
                         argv[0]);
            std::exit(2);
        }
    }
    return options;
}

std::string ReplayProgram(const char* self)
{
    // Absolute: the game changes to its resources folder.
    char resolved[4096];
    std::string path = realpath(self, resolved) ? resolved : self;
    const size_t slash = path.rfind('/');
    return (slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1)) + "IdleReplay";
}

std::string LoadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

namespace {

// The rounds on the screen that is shown now, each printed as it ends.
Row MeasureRounds(IdleGame& game, const Options& options, const std::string& screen, const std::string& path,
                  const std::string& replay, const std::string& pushFile)
{
    std::vector<Reading> readings;
    for (int round = 0; round < options.rounds; ++round) {
        const Reading r = game.Measure(replay, pushFile);
        readings.push_back(r);
        if (options.why && round == 0)
            game.PrintWakes();
        std::printf(
            "  %-8s %-7s round %d: game %.2f%% of a core, minimal %.2f%%; %ld passes, %ld pushes (%ld "
            "changing), pushed %ld px, least %ld px, changed %ld px\n",
            screen.c_str(), path.c_str(), round + 1, r.gameCpuPct, r.replayCpuPct, r.passes, r.pushes,
            r.changingPushes, r.pushedPixels, r.boxPixels, r.changedPixels);
    }
    return Summarise(screen, path, readings, options.seconds);
}

// A child of this tool resumes a saved game into each screen: the map of a
// new game must not have been shown before.
bool RunResumedChild(const char* self, const Options& options, const std::string& screen, Row& row)
{
    std::string command = std::string(self) + " --resume-child " + screen + " --seconds " +
                          std::to_string(options.seconds) + " --rounds " + std::to_string(options.rounds) +
                          (options.why ? " --why" : "") +
                          (!options.audio   ? " --no-audio"
                           : !options.music ? " --no-music"
                                            : "");
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return false;
    char line[1024];
    bool read = false;
    while (std::fgets(line, sizeof line, child)) {
        if (ReadRowLine(line, row))
            read = true;
        else
            std::fputs(line, stdout);
    }
    return pclose(child) == 0 && read;
}

} // namespace

int main(int argc, char** argv)
{
    // Each line as it comes: a run takes minutes, and its output is often a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Options options = ParseOptions(argc, argv);
    const std::string replay = ReplayProgram(argv[0]);
    if (access(replay.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "IdleTool: %s is missing (build the IdleReplay target)\n", replay.c_str());
        return 2;
    }
    const std::string pushFile = "/tmp/idletool_pushes_" + std::to_string(getpid()) + ".txt";
    if (!options.resumeChild.empty()) {
        IdleGame game(options);
        if (!game.Start() || !game.Resume(options.resumeChild)) {
            std::fprintf(stderr, "IdleTool: the game did not resume into %s\n", options.resumeChild.c_str());
            return 1;
        }
        std::printf("  resumed into %s\n", options.resumeChild.c_str());
        if (options.why)
            game.Why();
        PrintRowLine(MeasureRounds(game, options, options.resumeChild, "resumed", replay, pushFile));
        std::remove(pushFile.c_str());
        return 0;
    }
    const std::string startLoad = LoadAverage();
    std::printf(
        "IdleTool: the game at rest against a minimal SDL program that paints and pushes the same changes\n"
        "  game:    the real game loop on its real clock, the pointer resting over the window; CPU of the\n"
        "           whole process over %d s, less the cost of comparing the pixels; each screen reached by "
        "a\n"
        "           new game and by a resumed one (a child process)\n"
        "  minimal: IdleReplay, a window of the same size %s, that at the same times paints the least\n"
        "           boxes (the tight box of each changed object) with an opaque background copy and an\n"
        "           alpha blend, and pushes them; it sleeps and reads its events in between\n"
        "  video driver %s, game music %s; medians of %d rounds; load average %s at the start\n\n",
        options.seconds,
        options.audio ? "and the same audio device (22050 Hz, S16, stereo, 1536)"
                      : "(no audio on either side)",
        std::getenv("DISPLAY") ? "x11" : "dummy", options.music ? "on" : "off", options.rounds,
        startLoad.c_str());
    auto wanted = [&](const std::string& path) {
        return std::find(options.paths.begin(), options.paths.end(), path) != options.paths.end();
    };
    std::vector<Row> rows;
    if (wanted("resumed")) {
        for (const std::string& screen : options.screens) {
            if (!Resumable(screen))
                continue;
            Row row;
            if (!RunResumedChild(argv[0], options, screen, row)) {
                row.screen = screen;
                row.path = "resumed";
                std::printf("  %s resumed: did not arrive\n", screen.c_str());
            }
            rows.push_back(row);
        }
    }
    if (wanted("new")) {
        IdleGame game(options);
        if (!game.Start()) {
            std::fprintf(stderr, "IdleTool: the game did not start\n");
            return 1;
        }
        for (const std::string& screen : options.screens) {
            game.MeasureSwitch(screen);
            if (options.why)
                game.Why();
            rows.push_back(MeasureRounds(game, options, screen, "new", replay, pushFile));
            game.Leave(screen);
        }
    }
    std::remove(pushFile.c_str());
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        auto at = [&](const std::string& screen) {
            return std::find(options.screens.begin(), options.screens.end(), screen) -
                   options.screens.begin();
        };
        return at(a.screen) != at(b.screen) ? at(a.screen) < at(b.screen) : a.path < b.path;
    });
    const std::string endLoad = LoadAverage();
    std::printf("\n%-8s %-7s %9s %9s %7s %9s %9s %11s %11s\n", "screen", "reached", "game CPU", "minimal",
                "ratio", "passes/s", "pushes/s", "passes/aim", "pushed/min");
    for (const Row& row : rows) {
        const double* f = row.figures;
        if (!row.reached) {
            std::printf("%-8s %-7s (did not arrive)\n", row.screen.c_str(), row.path.c_str());
            continue;
        }
        std::printf("%-8s %-7s %8.2f%% %8.2f%% %6.2fx %9.1f %9.1f %10.2fx %10.2fx\n", row.screen.c_str(),
                    row.path.c_str(), f[Row::kGameCpu], f[Row::kMinimalCpu], f[Row::kRatio], f[Row::kPasses],
                    f[Row::kPushes], f[Row::kPassesToAim], f[Row::kPushedToLeast]);
    }
    std::printf("(aims: game CPU at most 1.5x the minimal program; passes at most 1.1x pushes + 2 a second "
                "(passes/aim at most 1.00x); pushed pixels at most 1.0x the least boxes (pushed/min); "
                "load average %s at the start, %s at the end)\n",
                startLoad.c_str(), endLoad.c_str());
    std::printf("\nwhere the CPU goes, %% of a core (medians):\n%-8s %-7s %9s %9s %9s %9s %9s %9s %9s %9s\n",
                "screen", "reached", "game main", "min main", "game aud", "min aud", "game oth", "min oth",
                "game push", "min push");
    for (const Row& row : rows) {
        if (!row.reached)
            continue;
        const double* f = row.figures;
        std::printf("%-8s %-7s %8.3f%% %8.3f%% %8.3f%% %8.3f%% %8.3f%% %8.3f%% %8.3f%% %8.3f%%\n",
                    row.screen.c_str(), row.path.c_str(), f[Row::kGameMain], f[Row::kMinimalMain],
                    f[Row::kGameAudio], f[Row::kMinimalAudio], f[Row::kGameOther], f[Row::kMinimalOther],
                    f[Row::kGamePush], f[Row::kMinimalPush]);
    }
    std::printf("(main: the main thread, its pushes included; aud: SDL's audio thread; oth: every other "
                "thread; push: inside SDL's pushes, part of main)\n");
    return 0;
}
