#pragma once
// Sound: one sound effect, a sample file decoded by SDL_mixer into a chunk,
// loaded at once or on its first play.
//
// The static part is the sound service of the whole program: configuration
// files register their [sounds] maps (symbolic name -> Sound) here, and sounds
// are played by symbolic name with a 10 ms anti-repeat rule, from numbered
// groups at random or in order, faded in, and paused globally. Every play
// takes a mixer channel from the Channel pool, which carries the end cue back
// to the listener on the main thread.
//
// A Sound is owned by the configuration file that lists it; the registry
// keeps copies of the files' maps, never owning the sounds in them. Sounds
// are played on the main thread; registry changes may come from a loading
// thread and are serialised with the lookups by one lock.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "media/Mixer.h"

#include "foundation/Debug.h"

class CueListener;

// One anti-repeat record: a symbolic name and when it was played.
class SoundRecord {
public:
    SoundRecord(const std::string& name, Uint32 startTime) : _name(name), _startTime(startTime) {}
    std::string _name;
    Uint32 _startTime; // SDL ticks
};

class Sound : public Debug {
public:
    typedef std::map<std::string, Sound*> SoundMap; // sounds not owned by the map
    static constexpr int kMaxFileNameLen = 100;
    static constexpr int kMaxGroupMembers = 20;
    static constexpr Uint32 kAntiRepeatMs = 10;
    // The clock of the anti-repeat records: SDL's tick count, unless a test
    // has installed a source of its own (null restores SDL's), so that which
    // plays of a sound count as repeats follows the frames it drives.
    static void SetTickSource(Uint32 (*source)());

    // A file name of 100 characters or more is a programming error.
    Sound(const std::string& file, bool lazy);
    // Clears the anti-repeat records of every name and frees the chunk.
    ~Sound() override;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    static Sound* LoadSound(const std::string& file, bool lazy);

    // Loads the chunk when not loaded yet (silently nothing when the file
    // does not decode) and applies the own volume. True when loaded.
    bool Init();
    void SetVolume(int volume);
    void SetMyVolume(int volume) { _volume = volume; }
    int GetVolume();
    static void ResetVolume(int channel);
    Mix_Chunk* GetChunk() const { return _chunk; }
    bool IsValid() const { return _chunk != nullptr; }
    const std::string& GetFileName() const { return _fileName; }

    // Plays this sound on a free channel, without anti-repeat rule, the file
    // name as cue name; the channel number, or -1.
    int Play(int loops, CueListener* listener);

    // --- registry ---------------------------------------------------------
    static void RegisterSounds(const SoundMap& map);
    static void UnRegisterSounds(const SoundMap& map);
    static Sound* GetSound(const std::string& name);
    static bool Init(const std::string& name);
    static void InitGroup(const std::string& group);
    static void DeleteGlobals();

    // --- playing by name --------------------------------------------------
    // Each returns the channel number; 0 when nothing was played because the
    // name is blocked or unknown; -1 when sounds are prevented or no channel
    // was free.
    static int Play(const std::string& name, CueListener* listener = nullptr, int state = -1, int param = 1);
    static int Play(const std::string& name, int loops, CueListener* listener, int state, int param);
    static int PlayOneOf(const std::string& group, CueListener* listener = nullptr, int state = -1,
                         int param = 1, bool allowRepeat = false);
    static int PlayOneOf(const std::string& group, int loops, CueListener* listener, int state, int param,
                         bool allowRepeat);
    static int PlayInOrder(const std::string& group, CueListener* listener = nullptr, int state = -1,
                           int param = 1, bool restart = false, bool firstFromStart = false);
    static int PlayInOrder(const std::string& group, int loops, CueListener* listener, int state, int param,
                           bool restart, bool firstFromStart);
    static int FadeIn(const std::string& name, int ms, CueListener* listener = nullptr, int state = -1,
                      int param = 1);
    static int FadeIn(const std::string& name, int ms, int loops, CueListener* listener, int state,
                      int param);

    // A member name ("%s%d", 1 to 20) of the group from the first registered
    // map holding any, or "". In order: flagB restarts at the first member,
    // flagC starts there the first time (else at random); then members follow
    // cyclically. At random: never the last member again unless flagB
    // (allow repeat) is set.
    static std::string GetOneOf(const std::string& group, bool inOrder, bool flagB, bool flagC);

    // --- system volume and global pause ------------------------------------
    static void SetSystemVolume(int volume) { _systemVolume = volume; }
    static int GetSystemVolume() { return _systemVolume; }
    static void Pause();
    static void Resume();
    static void UsePreventNewSoundsFromPlaying(bool on) { _usePreventSwitch = on; }
    static bool PreventNewSoundsFromPlaying() { return _preventSwitch; }

    // --- anti-repeat records ----------------------------------------------
    static bool CheckSoundRecords(const std::string& name);
    // Whether the file starts as an Ogg stream does ("OggS"): the game's
    // sounds and music are Ogg Vorbis, anything else is named in the log.
    static bool IsOggFile(const std::string& file);

    static void AddSoundRecord(const std::string& name);
    static void ClearOldSoundRecords();
    static void DeleteAllSoundRecords();

private:
    // Plays a registered name with the given cue name on a free channel. With
    // setVolume the channel gets the system volume and the null channel is
    // not used; without, the sound starts on whatever channel came back.
    static int PlayOnFreeChannel(const std::string& name, const std::string& cueName, int loops,
                                 CueListener* listener, int state, int param, bool setVolume, bool fadeIn,
                                 int fadeMs);
    // Stops every mixer channel that plays this sound's chunk, so that its
    // channel reports the end (and its cue) before the chunk is freed.
    void HaltChannelsPlayingChunk();

    // One log line for the file the first time it is loaded with a device
    // open: it cannot be played, or it is no Ogg Vorbis file.
    void ReportLoad(bool opened);

    std::string _fileName;
    Mix_Chunk* _chunk; // owned; null until loaded or when loading failed
    int _volume;
    bool _loadReported = false;

    // The registry, the records and the played-number map live in Sound.cpp,
    // behind one lock shared with the loading threads.
    static int _systemVolume;
    static bool _preventSwitch;
    static bool _usePreventSwitch;
};
