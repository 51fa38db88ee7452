/*
 * Loads sound files into mixer chunks and plays them, either directly or by names looked up in
 * registered maps. A play by name first tests the pause switch, then takes the registry lock,
 * settles which sound is meant (group plays ask GetOneOf) and hands it to PlayOnFreeChannel, which
 * loads it if needed and starts it on a channel from the pool. The lock is recursive because these
 * steps call one another while holding it. Maps are searched in the order of their registration,
 * and a map has to be unregistered before the sounds it points to are deleted.
 */
#include "media/Sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "media/Channel.h"
#include "foundation/FatalAssert.h"
#include "foundation/Random.h"

// SetSystemVolume only stores this value; a channel takes it on when ResetVolume is called for it,
// so a change does not reach channels that are already playing.
int Sound::_systemVolume = MIX_MAX_VOLUME;
// While set, the play and fade-in calls answer -1 before they look anything up. Pause sets it only
// if _usePreventSwitch is on.
bool Sound::_preventSwitch = false;
bool Sound::_usePreventSwitch = false;

namespace {

// Registry state. Configuration files (and so registrations) are made and
// destroyed on loading threads too, while the main thread plays: one
// recursive lock serialises every change and lookup. The objects are never
// destroyed, so configuration files released late in the exit find them.
struct SoundGlobals {
    std::recursive_mutex lock;
    // Order matters: lookups run from the front, so the earliest registered map wins when two hold
    // the same name.
    std::vector<Sound::SoundMap> registry;
    std::vector<SoundRecord> records;
    std::map<std::string, int>* playedNumbers = nullptr; // owned; made on the first group play
};

Uint32 (*g_tickSource)() = nullptr;

Uint32 RecordTicks()
{
    return g_tickSource ? g_tickSource() : SDL_GetTicks();
}

// The static local is initialised once even if two threads arrive together, so the first use may
// come from a loading thread.
SoundGlobals& Globals()
{
    static SoundGlobals* globals = new SoundGlobals();
    return *globals;
}

// The caller must hold the registry lock, since another thread could otherwise change the vector
// during the walk.
Sound* FindLocked(const std::string& name)
{
    for (const Sound::SoundMap& map : Globals().registry) {
        auto it = map.find(name);
        if (it != map.end())
            return it->second;
    }
    return nullptr;
}

// Static methods have no Debug object of their own to log through, so one is made for the single
// line. The format must hold exactly one %s.
void LogThroughTemporary(const char* format, const std::string& text)
{
    Debug log("Sound");
    log.DebugVar2(2, format, text.c_str());
}

} // namespace

// ---- one sound ------------------------------------------------------------------

Sound::Sound(const std::string& file, bool lazy)
    : Debug("Sound: " + file), _fileName(file), _chunk(nullptr), _volume(MIX_MAX_VOLUME)
{
    // A name of 99 characters passes, one of 100 does not.
    FATAL_ASSERT(file.size() < static_cast<std::string::size_type>(kMaxFileNameLen),
                 "wcslen(fileName) < MAX_FILENAME_LEN", "sound file " + file);
    if (!lazy)
        Init();
}

// The registry is not touched here, so a map that is still registered would keep a dangling
// pointer to this sound. The channels are halted before the chunk is freed, while the mixer can
// still tell which of them use it.
Sound::~Sound()
{
    DeleteAllSoundRecords();
    if (_chunk != nullptr) {
        HaltChannelsPlayingChunk();
        mixer::FreeChunk(_chunk);
        _chunk = nullptr;
    }
}

void Sound::HaltChannelsPlayingChunk()
{
    // The mixer's own freeing silences such a channel without reporting it
    // finished, which would leave its Channel playing for ever and its cue
    // undelivered. A closed device has no channels to ask.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (mixer::QuerySpec(&frequency, &format, &channels) == 0)
        return;
    // Under the audio lock: while the mixer runs, a looping channel passes
    // through "not playing" for a moment at the end of each round, and a
    // channel skipped then would be silenced by the freeing all the same.
    SDL_LockAudio();
    // An argument of -1 changes nothing and only asks for the current number of channels.
    int count = mixer::AllocateChannels(-1);
    for (int i = 0; i < count; ++i) {
        // Both tests are needed: the mixer still names the last chunk of a channel that has
        // finished, and such a channel has nothing left to halt.
        if (mixer::GetChunk(i) == _chunk && mixer::Playing(i))
            mixer::HaltChannel(i);
    }
    SDL_UnlockAudio();
}

Sound* Sound::LoadSound(const std::string& file, bool lazy)
{
    return new Sound(file, lazy);
}

// Compares the first four bytes only. A file that cannot be opened or is shorter than four bytes
// answers false.
bool Sound::IsOggFile(const std::string& file)
{
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return false;
    char magic[4] = {};
    const bool ogg = std::fread(magic, 1, 4, f) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    std::fclose(f);
    return ogg;
}

void Sound::ReportLoad(bool opened)
{
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Without a device nothing plays and nothing is wrong with the file.
    if (_loadReported || mixer::QuerySpec(&frequency, &format, &channels) == 0)
        return;
    // Set only once a device is open, so a load tried without one can still be reported later.
    // Init tries a failed file again on each play, and without this flag each try would add a log
    // line.
    _loadReported = true;
    const char* why = opened ? SDL_GetError() : "the file cannot be opened";
    if (_chunk == nullptr)
        DebugOut(-1, "sound %s cannot be played: %s", _fileName.c_str(),
                 *why ? why : "the mixer cannot read it");
    else if (!IsOggFile(_fileName))
        DebugOut(0, "sound %s is no Ogg Vorbis file", _fileName.c_str());
}

// A sound whose chunk is still null is tried again on every call, so a load that failed can
// succeed later. Once loaded, the call only applies the volume.
bool Sound::Init()
{
    if (_chunk == nullptr) {
        // The 1 given to LoadWAV_RW makes the mixer close the stream, so it must not be closed
        // here as well.
        SDL_RWops* stream = SDL_RWFromFile(_fileName.c_str(), "rb");
        if (stream != nullptr)
            _chunk = mixer::LoadWAV_RW(stream, 1);
        ReportLoad(stream != nullptr);
    }
    // Applied on every call, not just after loading: SetMyVolume changes only the field, and this
    // is where its value reaches the chunk.
    SetVolume(_volume);
    return _chunk != nullptr;
}

// The value is kept even without a chunk, so a lazy sound gets it when Init loads it.
void Sound::SetVolume(int volume)
{
    _volume = volume;
    if (_chunk != nullptr)
        mixer::VolumeChunk(_chunk, volume);
}

// Passing -1 reads the chunk's volume without changing it. Before loading the answer is 0,
// whatever _volume holds.
int Sound::GetVolume()
{
    return _chunk != nullptr ? mixer::VolumeChunk(_chunk, -1) : 0;
}

void Sound::ResetVolume(int channel)
{
    mixer::Volume(channel, _systemVolume);
}

// Needs no registry lock, as no name is looked up. The result of Init is not tested, so the
// channel is also given a sound whose chunk is null.
int Sound::Play(int loops, CueListener* listener)
{
    if (_preventSwitch)
        return -1;
    Init();
    Channel* channel = Channel::GetChannel(-1);
    channel->Play(this, loops, -1, listener, _fileName, -1, 1);
    return channel->GetChannelNum();
}

// ---- registry ---------------------------------------------------------------------

void Sound::RegisterSounds(const SoundMap& map)
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    Globals().registry.push_back(map);
}

// Finds the copy by content, the same names with the same Sound pointers, so the map must not have
// changed since it was registered. One call removes one copy; a map registered twice needs two
// calls.
void Sound::UnRegisterSounds(const SoundMap& map)
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    auto& registry = Globals().registry;
    for (auto it = registry.begin(); it != registry.end(); ++it) {
        if (*it == map) {
            registry.erase(it);
            return;
        }
    }
}

Sound* Sound::GetSound(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    return FindLocked(name);
}

// The lock is held while the file is read and decoded, so registry calls from other threads wait
// for that time.
bool Sound::Init(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    Sound* sound = FindLocked(name);
    return sound != nullptr && sound->Init();
}

// Stops after the first map that holds a member, the same map GetOneOf would choose from, so what
// is loaded is what a group play can pick. Gaps in the numbering are allowed.
void Sound::InitGroup(const std::string& group)
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    for (const SoundMap& map : Globals().registry) {
        bool any = false;
        for (int n = 1; n <= kMaxGroupMembers; ++n) {
            auto it = map.find(group + std::to_string(n));
            if (it != map.end()) {
                it->second->Init();
                any = true;
            }
        }
        if (any)
            return;
    }
}

// The registered maps stay. The played-number map is made again by the next GetOneOf, so group
// plays still work afterwards but start without a memory of the last member.
void Sound::DeleteGlobals()
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    delete Globals().playedNumbers;
    Globals().playedNumbers = nullptr;
    Globals().records.clear();
}

// ---- anti-repeat records ------------------------------------------------------------

void Sound::SetTickSource(Uint32 (*source)())
{
    g_tickSource = source;
}

// True means the name may play. With a record at tick 1000, a check at 1009 is blocked and one at
// 1010 is free. Across the wrap, a start of 0xFFFFFFFE and a now of 3 give a difference of 5,
// which is blocked. Old records are removed on the way out, which keeps the list short.
bool Sound::CheckSoundRecords(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    const Uint32 now = RecordTicks();
    bool free = true;
    for (const SoundRecord& record : Globals().records) {
        // Unsigned difference: right across the tick counter's wrap too.
        if (record._name == name && now - record._startTime < kAntiRepeatMs)
            free = false;
    }
    ClearOldSoundRecords();
    return free;
}

void Sound::AddSoundRecord(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    Globals().records.emplace_back(name, RecordTicks());
}

void Sound::ClearOldSoundRecords()
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    const Uint32 now = RecordTicks();
    auto& records = Globals().records;
    for (auto it = records.begin(); it != records.end();) {
        if (now - it->_startTime >= kAntiRepeatMs)
            it = records.erase(it);
        else
            ++it;
    }
}

void Sound::DeleteAllSoundRecords()
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    Globals().records.clear();
}

// ---- playing by name -------------------------------------------------------------------

int Sound::PlayOnFreeChannel(const std::string& name, const std::string& cueName, int loops,
                             CueListener* listener, int state, int param, bool setVolume, bool fadeIn,
                             int fadeMs)
{
    // The caller must hold the registry lock. The cue name is separate from the name because a
    // group play reports the group to the listener, not the member that was picked.
    Sound* sound = FindLocked(name);
    if (sound == nullptr)
        return 0;
    sound->Init();
    Channel* channel = Channel::GetChannel(-1);
    int number = channel->GetChannelNum();
    // A fade-in starts on whatever channel came back, the null channel included, and leaves the
    // channel volume alone; setVolume has no say in this branch.
    if (fadeIn) {
        channel->FadeIn(sound, fadeMs, loops, -1, listener, cueName, state, param);
    } else if (number != -1 || !setVolume) {
        // The number cannot be -1 here when setVolume is on. That matters because SDL_mixer takes
        // channel -1 as all channels and would change the volume of every one.
        if (setVolume)
            ResetVolume(number);
        channel->Play(sound, loops, -1, listener, cueName, state, param);
    }
    return number;
}

int Sound::Play(const std::string& name, CueListener* listener, int state, int param)
{
    return Play(name, 0, listener, state, param);
}

int Sound::Play(const std::string& name, int loops, CueListener* listener, int state, int param)
{
    if (_preventSwitch)
        return -1;
    try {
        std::lock_guard<std::recursive_mutex> hold(Globals().lock);
        if (!CheckSoundRecords(name))
            return 0;
        // Looked up here only to log an unknown name; PlayOnFreeChannel looks it up again and,
        // with the lock still held, finds the same sound.
        if (FindLocked(name) == nullptr) {
            LogThroughTemporary("Sound not found - %s", name);
            return 0;
        }
        int number = PlayOnFreeChannel(name, name, loops, listener, state, param, true, false, 0);
        // Recorded even when no channel was free, so a second call within 10 ms answers 0 rather
        // than -1.
        AddSoundRecord(name);
        return number;
    } catch (...) {
        return -1;
    }
}

int Sound::PlayOneOf(const std::string& group, CueListener* listener, int state, int param, bool allowRepeat)
{
    return PlayOneOf(group, 0, listener, state, param, allowRepeat);
}

int Sound::PlayOneOf(const std::string& group, int loops, CueListener* listener, int state, int param,
                     bool allowRepeat)
{
    if (_preventSwitch)
        return -1;
    try {
        std::lock_guard<std::recursive_mutex> hold(Globals().lock);
        // Group plays do not consult the anti-repeat records; avoiding the last member is left to
        // GetOneOf. The final true has no effect, because flagC is read only for plays in order.
        std::string member = GetOneOf(group, false, allowRepeat, true);
        if (member.empty())
            return 0;
        return PlayOnFreeChannel(member, group, loops, listener, state, param, true, false, 0);
    } catch (...) {
        return -1;
    }
}

int Sound::PlayInOrder(const std::string& group, CueListener* listener, int state, int param, bool restart,
                       bool firstFromStart)
{
    return PlayInOrder(group, 0, listener, state, param, restart, firstFromStart);
}

int Sound::PlayInOrder(const std::string& group, int loops, CueListener* listener, int state, int param,
                       bool restart, bool firstFromStart)
{
    if (_preventSwitch)
        return -1;
    try {
        std::lock_guard<std::recursive_mutex> hold(Globals().lock);
        // With restart set, the first member plays and its position is stored, so a following call
        // without restart goes on with the second.
        std::string member = GetOneOf(group, true, restart, firstFromStart);
        if (member.empty())
            return 0;
        // The channel's volume is left as it is; a sound started on the null
        // channel plays where the mixer finds room, but without an end cue.
        return PlayOnFreeChannel(member, group, loops, listener, state, param, false, false, 0);
    } catch (...) {
        return -1;
    }
}

int Sound::FadeIn(const std::string& name, int ms, CueListener* listener, int state, int param)
{
    return FadeIn(name, ms, 0, listener, state, param);
}

// Neither checks nor adds an anti-repeat record. An unknown name answers 0 without a log line.
int Sound::FadeIn(const std::string& name, int ms, int loops, CueListener* listener, int state, int param)
{
    if (_preventSwitch)
        return -1;
    try {
        std::lock_guard<std::recursive_mutex> hold(Globals().lock);
        return PlayOnFreeChannel(name, name, loops, listener, state, param, false, true, ms);
    } catch (...) {
        return -1;
    }
}

std::string Sound::GetOneOf(const std::string& group, bool inOrder, bool flagB, bool flagC)
{
    std::lock_guard<std::recursive_mutex> hold(Globals().lock);
    SoundGlobals& globals = Globals();
    if (globals.playedNumbers == nullptr)
        globals.playedNumbers = new std::map<std::string, int>();

    // Members come from the first map that holds any; gaps are skipped.
    std::vector<std::string> names;
    // Positions in this list, not the members' numbers, are what gets stored: if only members 1
    // and 3 exist, position 1 means member 3.
    for (const SoundMap& map : globals.registry) {
        for (int n = 1; n <= kMaxGroupMembers; ++n) {
            std::string member = group + std::to_string(n);
            if (map.count(member) != 0)
                names.push_back(member);
        }
        if (!names.empty())
            break;
    }
    if (names.empty())
        return std::string();

    const int count = static_cast<int>(names.size());
    auto last = globals.playedNumbers->find(group);
    const bool hasLast = last != globals.playedNumbers->end();
    int index = 0;
    if (inOrder) {
        // With three members and position 2 stored, the next is (2 + 1) % 3 = 0, the first again.
        // Plays in order and at random share one stored position per group.
        if (flagB)
            index = 0;
        else if (hasLast)
            index = (last->second + 1) % count;
        else
            index = flagC ? 0 : Random::Int(0, count - 1);
        (*globals.playedNumbers)[group] = index;
    } else {
        index = Random::Int(0, count - 1);
        // When repeats are allowed the position is neither compared nor stored, so an earlier
        // stored one stays. Otherwise a repeated draw moves on by one: of four members with 3
        // stored, a draw of 3 becomes 0. A group of one has to repeat.
        if (!flagB) {
            if (count > 1 && hasLast && index == last->second)
                index = (index + 1) % count;
            (*globals.playedNumbers)[group] = index;
        }
    }
    // The maps may have changed since the index was stored.
    return names[static_cast<size_t>(index % count)];
}

// ---- global pause -------------------------------------------------------------------------

void Sound::Pause()
{
    if (_usePreventSwitch)
        _preventSwitch = true;
    Channel::PauseAll();
}

// Clears the switch whether or not _usePreventSwitch is still on, so turning that option off
// during a pause cannot leave sounds blocked.
void Sound::Resume()
{
    _preventSwitch = false;
    Channel::ResumeAll();
}
