#pragma once
// MusicStore: the decoded samples of the short music pieces, kept for the
// rest of the run. A piece is decoded once, on the store's own thread, after
// it is first asked for (Prepare); from then on every Music made of its file
// plays it from memory and decodes nothing. Until the samples are there, and
// for a piece that does not qualify (not Ogg, longer than the limits below,
// a device format a wave cannot hold, a file that does not decode), a Music
// streams its file, which the mixer decodes on its audio thread as it plays.
//
// The thread reads the file and decodes it with libvorbisfile, opened on its
// own (the mixer's loaders keep counters that the main thread's loads share),
// then converts the samples to the device's format with SDL's audio
// conversion, as the mixer's own loader does. Each decode counts as
// background work through the hooks the framework sets (SetWorkHooks: the
// frame loop's count of work under way), so that a frame on a driven clock
// waits for it.
//
// Prepare and Find take the device's format from the mixer, so they belong
// to the thread that runs the mixer (the main thread). The store is made at
// its first use and lives until the process ends.

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MusicStore {
public:
    // A wave file in memory: its 44-byte header, then the samples.
    using Wave = std::vector<Uint8>;
    static const size_t kWaveHeaderBytes = 44;

    static MusicStore& Shared();

    // Ogg files up to this size are decoded, and only while their samples
    // take at most kMaxSampleBytes.
    static const long kMaxFileBytes = 256L << 10;
    static const Uint32 kMaxSampleBytes = 8u << 20;

    // Hands the file to the thread unless its samples for the open device's
    // format are kept, under way or refused. False (nothing done) without an
    // open device.
    bool Prepare(const std::string& file);
    // The piece decoded for the open device's format; null while it is
    // under way, when it was refused, or before Prepare.
    std::shared_ptr<const Wave> Find(const std::string& file);
    // Whether the thread has yet to decode or refuse the file.
    bool Pending(const std::string& file);
    // Waits until the file is no longer pending, at most maxMs of real time;
    // false when the time ran out.
    bool Wait(const std::string& file, Uint32 maxMs);
    // How many decodes the thread has run (each file once per format).
    int Decodes();
    // Called as a decode is handed over and once it has ended, on any thread.
    static void SetWorkHooks(void (*queued)(), void (*done)());

    // Decodes the Ogg file into a wave of the given device format, on the
    // calling thread; false when it does not qualify or does not decode.
    static bool Decode(const std::string& file, int frequency, Uint16 format, int channels, Wave& wave);

private:
    MusicStore() = default;
    ~MusicStore() = delete; // lives as long as the process

    struct Spec {
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        bool operator==(const Spec& other) const
        {
            return frequency == other.frequency && format == other.format && channels == other.channels;
        }
    };
    struct Piece {
        Spec spec;
        bool pending = true;
        std::shared_ptr<const Wave> wave; // null when refused
    };
    using Hook = void (*)();
    struct Job {
        std::string file;
        Spec spec;
        Hook done = nullptr; // the hook of the time the job was queued
    };

    static bool OpenSpec(Spec& spec);
    void Run();

    std::mutex _mutex;
    std::condition_variable _jobsWaiting;
    std::condition_variable _jobEnded;
    std::deque<Job> _jobs;              // guarded by _mutex
    std::map<std::string, Piece> _kept; // guarded by _mutex
    int _decodes = 0;                   // guarded by _mutex
    bool _threadStarted = false;        // guarded by _mutex; the thread runs until the process ends
    static std::atomic<Hook> _workQueued;
    static std::atomic<Hook> _workDone;
};
