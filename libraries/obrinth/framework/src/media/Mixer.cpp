/*
 * Forwards mixer calls to an SDL_mixer library looked up at run time, and lets the audio device
 * open on a thread of its own. OpenInBackground records the opening, BeginOpening starts the
 * thread and Finish waits for it; on the thread that called OpenInBackground, Finish also runs the
 * follow-up and the work queued by WhenOpen. Most wrappers go through Ready and so finish an
 * opening first, while questions about playing and requests to stop return at once until the
 * opening attempt has ended. Without the library the wrappers do nothing and return fallback
 * values.
 */
#include "media/Mixer.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace mixer {
namespace {

// Every function of the library the framework calls.
#define MIXER_FUNCTIONS(X)                                                                                   \
    X(OpenAudio)                                                                                             \
    X(CloseAudio)                                                                                            \
    X(QuerySpec)                                                                                             \
    X(AllocateChannels)                                                                                      \
    X(LoadWAV_RW)                                                                                            \
    X(FreeChunk)                                                                                             \
    X(VolumeChunk)                                                                                           \
    X(GetChunk)                                                                                              \
    X(PlayChannelTimed)                                                                                      \
    X(FadeInChannelTimed)                                                                                    \
    X(Volume)                                                                                                \
    X(SetPanning)                                                                                            \
    X(Pause)                                                                                                 \
    X(Resume)                                                                                                \
    X(HaltChannel)                                                                                           \
    X(ExpireChannel)                                                                                         \
    X(FadeOutChannel)                                                                                        \
    X(Playing)                                                                                               \
    X(Paused)                                                                                                \
    X(FadingChannel)                                                                                         \
    X(ChannelFinished)                                                                                       \
    X(LoadMUS)                                                                                               \
    X(FreeMusic)                                                                                             \
    X(GetMusicType)                                                                                          \
    X(PlayMusic)                                                                                             \
    X(FadeInMusicPos)                                                                                        \
    X(FadeOutMusic)                                                                                          \
    X(HaltMusic)                                                                                             \
    X(PauseMusic)                                                                                            \
    X(ResumeMusic)                                                                                           \
    X(RewindMusic)                                                                                           \
    X(VolumeMusic)                                                                                           \
    X(PlayingMusic)                                                                                          \
    X(PausedMusic)                                                                                           \
    X(FadingMusic)                                                                                           \
    X(HookMusicFinished)                                                                                     \
    X(HookMusic)

// One pointer per name in MIXER_FUNCTIONS, typed from the SDL_mixer header: PlayMusic has the type
// of &Mix_PlayMusic. decltype does not evaluate its operand, so this needs no link to the library.
// loaded becomes true only when every pointer was found, so one check of it covers them all.
struct Functions {
    bool loaded = false;
#define MIXER_POINTER(name) decltype(&Mix_##name) name = nullptr;
    MIXER_FUNCTIONS(MIXER_POINTER)
#undef MIXER_POINTER
};

std::string g_libraryName = "libSDL_mixer-1.2.so.0";
std::once_flag g_loadOnce;
// Set after g_functions is filled, so that Loaded can answer without starting a load, as Available
// would.
std::atomic<bool> g_loaded{false};
Functions g_functions;

// The library, loaded once for the whole run (never closed: the mixer's
// audio thread runs its code until the device closes, and its state lives
// as long as the process). Not loaded when it is missing or incomplete.
const Functions& Load()
{
    std::call_once(g_loadOnce, [] {
        // RTLD_NOW resolves the library's own symbols here, so an unusable library fails at this
        // point and not in the middle of a later call; RTLD_LOCAL keeps its symbols from serving
        // libraries loaded afterwards.
        void* library = dlopen(g_libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        // Filled as a local copy: if one symbol is missing, g_functions keeps its null pointers
        // and loaded stays false. call_once counts that as done, so the load is not tried again.
        Functions found;
        bool complete = true;
// For Pause this looks up "Mix_Pause". A miss does not stop the search; complete stays false from
// then on.
#define MIXER_FIND(name)                                                                                     \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, "Mix_" #name));                       \
    complete = complete && found.name != nullptr;
        MIXER_FUNCTIONS(MIXER_FIND)
#undef MIXER_FIND
        if (!complete)
            return;
        found.loaded = true;
        g_functions = found;
        g_loaded.store(true);
    });
    return g_functions;
}

// An opening of the device on a thread of its own, from its start to the
// end of its follow-up.
struct DeviceOpening {
    std::mutex mutex;
    std::condition_variable threadEnd;
    // Written under the lock; read without it first, so that a call made
    // with no opening in flight (all but those of the start) takes no lock.
    std::atomic<bool> inFlight{false};
    // The thread has been started. inFlight without begun is an opening recorded but still waiting
    // for BeginOpening or Finish.
    bool begun = false;
    // Set when the attempt to open is over, whether it succeeded or not; opened holds the outcome.
    bool threadEnded = false;
    // Finish is at work on the starter thread. Calls made from the follow-up or the queued work
    // then pass straight through instead of joining the thread a second time.
    bool finishing = false;
    bool opened = false;
    std::thread thread;
    // The thread that called OpenInBackground; Finish joins and runs the follow-up on this one
    // alone.
    std::thread::id starter;
    std::function<bool()> open; // the thread's work, until it begins
    std::function<void(bool)> then;
    // Work put off by WhenOpen, oldest first, each with the owner by which Forget finds it.
    std::vector<std::pair<const void*, std::function<void()>>> work;

    // Destroying a std::thread that is still joinable ends the program, so an opening that nobody
    // finished is waited for here. Its follow-up and queued work are not run.
    ~DeviceOpening()
    {
        if (thread.joinable())
            thread.join();
    }
};

DeviceOpening& State()
{
    static DeviceOpening opening;
    return opening;
}

// What each call goes through: an opening in flight ends first.
const Functions& Ready()
{
    Finish();
    return Load();
}

// Picks the function by member pointer, so that the library is loaded before the pointer is read.
// The argument called missing is what the caller gets without the library, and each wrapper
// chooses it to match the function's own answer for failure or nothing.
template <typename Function, typename Result, typename... Args>
Result Call(Function Functions::*function, Result missing, Args... args)
{
    const Functions& library = Ready();
    return library.loaded ? (library.*function)(args...) : missing;
}

template <typename Function, typename... Args> void CallVoid(Function Functions::*function, Args... args)
{
    const Functions& library = Ready();
    if (library.loaded)
        (library.*function)(args...);
}

// Whether the device's thread is still at work. Until it has opened the
// device nothing can play, pause or fade, so what asks after those or stops
// them needs no wait.
bool StillOpening()
{
    DeviceOpening& state = State();
    if (!state.inFlight)
        return false;
    // inFlight is looked at again under the lock, because Finish may have cleared it on another
    // thread since the first look.
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.inFlight && !state.threadEnded;
}

// Answers with none while the device's thread is at work. Once that thread has ended, the question
// goes through Call, which on the starter thread runs the follow-up before asking.
template <typename Function, typename Result, typename... Args>
Result AskPlaying(Function Functions::*function, Result none, Args... args)
{
    return StillOpening() ? none : Call(function, none, args...);
}

// During the opening the request is dropped, not queued: a Pause made then does not hold back a
// sound started later.
template <typename Function, typename... Args> void StopPlaying(Function Functions::*function, Args... args)
{
    if (!StillOpening())
        CallVoid(function, args...);
}

// What a call that the missing library cannot answer leaves in SDL's error.
void NotAvailable()
{
    SDL_SetError("SDL_mixer is not available");
}

// A load of a source the mixer would have freed: freed here when it is missing.
template <typename Result> Result* Missing(SDL_RWops* source, int freeSource)
{
    if (source && freeSource)
        SDL_RWclose(source);
    NotAvailable();
    return nullptr;
}

} // namespace

bool Available()
{
    return Load().loaded;
}

bool Loaded()
{
    return g_loaded.load();
}

void SetLibraryName(const std::string& name)
{
    // The name is read once, by the first Load; a name set after that attempt changes nothing,
    // even if the attempt failed.
    if (!g_loaded.load())
        g_libraryName = name;
}

// SDL makes the lock of its list of threads when its first thread starts,
// with nothing to stop two first starts at once: each then makes a lock and a
// list of its own and one pair is lost. The device's opening starts SDL's
// audio thread on a thread of ours while the caller may be starting a loader,
// so one thread started here first, on the caller's thread, makes the lock.
static void ReadySdlThreads()
{
    // Waiting for the empty thread ensures that its start and end are both over before the
    // device's thread can exist.
    if (SDL_Thread* thread = SDL_CreateThread([](void*) { return 0; }, nullptr))
        SDL_WaitThread(thread, nullptr);
}

void OpenInBackground(int frequency, Uint16 format, int channels, int chunkSize,
                      std::function<void(bool opened)> opened)
{
    // An earlier opening has to end first, since there is only one State and its fields are about
    // to be reset.
    Finish();
    ReadySdlThreads();
    DeviceOpening& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Only recorded here: no thread runs until BeginOpening, or until a call that goes through
    // Finish.
    state.inFlight = true;
    state.begun = false;
    state.threadEnded = false;
    state.opened = false;
    state.starter = std::this_thread::get_id();
    state.then = std::move(opened);
    // Calls the library's pointer directly. The wrapper OpenAudio would go through Finish, and the
    // device's thread, not being the starter, would wait there for its own end.
    state.open = [frequency, format, channels, chunkSize] {
        const Functions& library = Load();
        return library.loaded && library.OpenAudio(frequency, format, channels, chunkSize) == 0;
    };
}

void BeginOpening()
{
    DeviceOpening& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Makes a repeated call harmless: Finish calls this each time, whether or not the thread was
    // started before.
    if (!state.inFlight || state.begun)
        return;
    state.begun = true;
    state.thread = std::thread([open = std::move(state.open)] {
        const bool ok = open();
        DeviceOpening& self = State();
        {
            // The result and the end are set under one lock, so whoever sees threadEnded also sees
            // the matching opened.
            std::lock_guard<std::mutex> ended(self.mutex);
            self.opened = ok;
            self.threadEnded = true;
        }
        // Wakes the callers on other threads that wait in Finish.
        self.threadEnd.notify_all();
    });
}

bool Begun()
{
    DeviceOpening& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.inFlight && state.begun;
}

// True from OpenInBackground on, before the thread starts, until Finish has run the last queued
// work. Begun tells whether the thread was started as well.
bool Opening()
{
    return State().inFlight;
}

void Finish()
{
    DeviceOpening& state = State();
    if (!state.inFlight)
        return;
    // Called before the lock is taken, because BeginOpening locks the same mutex, which is not
    // recursive.
    BeginOpening();
    std::unique_lock<std::mutex> lock(state.mutex);
    if (!state.inFlight)
        return;
    // Other threads wait only for the device, not for the follow-up, and leave the joining and the
    // queued work to the starter. Their own mixer call may therefore run before the follow-up has.
    if (std::this_thread::get_id() != state.starter) {
        state.threadEnd.wait(lock, [&state] { return state.threadEnded || !state.inFlight; });
        return;
    }
    // A mixer call of the follow-up itself goes on.
    if (state.finishing)
        return;
    state.finishing = true;
    // Released before the join: the device's thread needs this mutex to record its end, and
    // holding it here would block both for good.
    lock.unlock();
    state.thread.join();

    lock.lock();
    std::function<void(bool)> then = std::move(state.then);
    // A moved-from std::function may still hold something; clearing it keeps no trace of this
    // follow-up in the state.
    state.then = nullptr;
    const bool opened = state.opened;
    lock.unlock();
    // Run without the lock, since the follow-up may call the mixer or WhenOpen, and both take it.
    // A failed opening is reported too, with false.
    if (then)
        then(opened);
    // The work put off, in order, with any that it puts off in turn.
    for (;;) {
        lock.lock();
        // The empty queue is seen and inFlight cleared under one lock, so work passed to WhenOpen
        // meanwhile is either in the queue before this look or run directly by its caller. None is
        // left behind.
        if (state.work.empty()) {
            state.inFlight = false;
            state.finishing = false;
            return;
        }
        // Taken off the queue before it runs, so that it can add to the queue or call Forget
        // without disturbing the item in hand.
        std::function<void()> work = std::move(state.work.front().second);
        state.work.erase(state.work.begin());
        lock.unlock();
        work();
    }
}

// Completes an opening only when no waiting for the device is left, so it can be called again and
// again from the starter thread. It does not start an opening that is merely recorded, as
// threadEnded is still false then.
void FinishIfEnded()
{
    DeviceOpening& state = State();
    if (!state.inFlight)
        return;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.inFlight || !state.threadEnded || state.finishing ||
            std::this_thread::get_id() != state.starter)
            return;
    }
    // The block above has released the mutex, which Finish takes itself.
    Finish();
}

// Runs the work at once on the calling thread when no opening is in flight; otherwise Finish runs
// it later on the starter thread, after the follow-up. It runs even if the device failed to open,
// so the work has to cope with that.
void WhenOpen(const void* owner, std::function<void()> work)
{
    DeviceOpening& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.inFlight) {
            state.work.emplace_back(owner, std::move(work));
            return;
        }
    }
    // Outside the lock, so that the work may itself use the mixer.
    work();
}

// Drops what this owner has still queued, keeping the rest in order. Work that Finish has already
// taken off the queue is not stopped. The owner is only compared by address.
void Forget(const void* owner)
{
    DeviceOpening& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.work.erase(std::remove_if(state.work.begin(), state.work.end(),
                                    [owner](const auto& item) { return item.first == owner; }),
                     state.work.end());
}

// Opens the device on the calling thread, after any opening in the background has ended. Returns 0
// for success and -1 for failure, as the library does.
int OpenAudio(int frequency, Uint16 format, int channels, int chunkSize)
{
    const Functions& library = Ready();
    if (!library.loaded) {
        NotAvailable();
        return -1;
    }
    return library.OpenAudio(frequency, format, channels, chunkSize);
}

void CloseAudio()
{
    // Going through Ready keeps the order: the device's thread cannot open the device after this
    // has closed it.
    CallVoid(&Functions::CloseAudio);
}
int QuerySpec(int* frequency, Uint16* format, int* channels)
{
    // 0 is also the library's answer for a device that is not open; without the library the three
    // outputs are left untouched.
    return Call(&Functions::QuerySpec, 0, frequency, format, channels);
}
int AllocateChannels(int count)
{
    return Call(&Functions::AllocateChannels, 0, count);
}

Mix_Chunk* LoadWAV_RW(SDL_RWops* source, int freeSource)
{
    const Functions& library = Ready();
    // Both paths honour freeSource, so the caller gives up the source in the same way whether or
    // not the library is there.
    return library.loaded ? library.LoadWAV_RW(source, freeSource) : Missing<Mix_Chunk>(source, freeSource);
}
void FreeChunk(Mix_Chunk* chunk)
{
    CallVoid(&Functions::FreeChunk, chunk);
}
int VolumeChunk(Mix_Chunk* chunk, int volume)
{
    return Call(&Functions::VolumeChunk, 0, chunk, volume);
}
Mix_Chunk* GetChunk(int channel)
{
    return Call(&Functions::GetChunk, static_cast<Mix_Chunk*>(nullptr), channel);
}

int PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks)
{
    // -1 is the library's own sign that no channel could play. Starting a sound waits for the
    // opening, unlike the stopping calls below.
    return Call(&Functions::PlayChannelTimed, -1, channel, chunk, loops, ticks);
}
int FadeInChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ms, int ticks)
{
    return Call(&Functions::FadeInChannelTimed, -1, channel, chunk, loops, ms, ticks);
}
int Volume(int channel, int volume)
{
    return Call(&Functions::Volume, 0, channel, volume);
}
int SetPanning(int channel, Uint8 left, Uint8 right)
{
    return Call(&Functions::SetPanning, 0, channel, left, right);
}
void Pause(int channel)
{
    StopPlaying(&Functions::Pause, channel);
}
void Resume(int channel)
{
    StopPlaying(&Functions::Resume, channel);
}
int HaltChannel(int channel)
{
    // While the device is opening no channel can be playing, so 0 is returned without waiting.
    return AskPlaying(&Functions::HaltChannel, 0, channel);
}
int ExpireChannel(int channel, int ticks)
{
    return AskPlaying(&Functions::ExpireChannel, 0, channel, ticks);
}
int FadeOutChannel(int channel, int ms)
{
    return AskPlaying(&Functions::FadeOutChannel, 0, channel, ms);
}
int Playing(int channel)
{
    return AskPlaying(&Functions::Playing, 0, channel);
}
int Paused(int channel)
{
    return AskPlaying(&Functions::Paused, 0, channel);
}
Mix_Fading FadingChannel(int channel)
{
    return AskPlaying(&Functions::FadingChannel, MIX_NO_FADING, channel);
}
void ChannelFinished(void (*finished)(int channel))
{
    // Waits for the opening and is not dropped as Pause is: a callback lost here would never be
    // heard of again.
    CallVoid(&Functions::ChannelFinished, finished);
}

Mix_Music* LoadMUS(const char* file)
{
    return Call(&Functions::LoadMUS, static_cast<Mix_Music*>(nullptr), file);
}
void FreeMusic(Mix_Music* music)
{
    CallVoid(&Functions::FreeMusic, music);
}
Mix_MusicType GetMusicType(const Mix_Music* music)
{
    return Call(&Functions::GetMusicType, MUS_NONE, music);
}
int PlayMusic(Mix_Music* music, int loops)
{
    // -1 is the library's failure value, so a missing library looks to the caller like music that
    // would not start.
    return Call(&Functions::PlayMusic, -1, music, loops);
}
int FadeInMusicPos(Mix_Music* music, int loops, int ms, double position)
{
    return Call(&Functions::FadeInMusicPos, -1, music, loops, ms, position);
}
int FadeOutMusic(int ms)
{
    return AskPlaying(&Functions::FadeOutMusic, 0, ms);
}
int HaltMusic()
{
    return AskPlaying(&Functions::HaltMusic, 0);
}
void PauseMusic()
{
    StopPlaying(&Functions::PauseMusic);
}
void ResumeMusic()
{
    StopPlaying(&Functions::ResumeMusic);
}
void RewindMusic()
{
    StopPlaying(&Functions::RewindMusic);
}
int VolumeMusic(int volume)
{
    return Call(&Functions::VolumeMusic, 0, volume);
}
int PlayingMusic()
{
    return AskPlaying(&Functions::PlayingMusic, 0);
}
int PausedMusic()
{
    return AskPlaying(&Functions::PausedMusic, 0);
}
Mix_Fading FadingMusic()
{
    return AskPlaying(&Functions::FadingMusic, MIX_NO_FADING);
}
void HookMusicFinished(void (*finished)())
{
    CallVoid(&Functions::HookMusicFinished, finished);
}
void HookMusic(void (*mix)(void* data, Uint8* stream, int len), void* data)
{
    // The library calls mix from its audio thread, so whatever data points at must stay valid
    // until the hook is replaced.
    CallVoid(&Functions::HookMusic, mix, data);
}

AudioLock::AudioLock()
{
    // The opening ends before the lock is taken, so that it cannot bring the device up between
    // this lock and the unlock in the destructor. On the starter thread the follow-up and queued
    // work also run here, still without the audio lock.
    Finish();
    SDL_LockAudio();
}
AudioLock::~AudioLock()
{
    SDL_UnlockAudio();
}

} // namespace mixer
