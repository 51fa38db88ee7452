/*
 * Turns short Ogg Vorbis files into wave images in memory, in the format of the open audio device.
 * Prepare records a pending entry and queues a job; a single worker thread in Run decodes it and
 * stores either the samples or a refusal, which Find then reports. One mutex guards the queue, the
 * entries and the counters, while the decoding itself runs outside it. Decode reads the whole
 * file, has DecodeSamples produce 16-bit samples, converts them with SDL and puts a wave header in
 * front.
 */
#include "media/MusicStore.h"

#include <dlfcn.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <thread>

#include "media/Mixer.h"

namespace {

// libvorbisfile's calls, found once; null where the library is missing.
struct Vorbis {
    decltype(&ov_open_callbacks) open = nullptr;
    decltype(&ov_info) info = nullptr;
    decltype(&ov_read) read = nullptr;
    decltype(&ov_clear) clear = nullptr;
};

const Vorbis& VorbisCalls()
{
    // A static local is initialised once even when several threads arrive together, so the library
    // is looked up a single time and a failure is remembered too.
    static const Vorbis calls = [] {
        Vorbis found;
        void* library = dlopen("libvorbisfile.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return found;
        found.open = reinterpret_cast<decltype(found.open)>(dlsym(library, "ov_open_callbacks"));
        found.info = reinterpret_cast<decltype(found.info)>(dlsym(library, "ov_info"));
        found.read = reinterpret_cast<decltype(found.read)>(dlsym(library, "ov_read"));
        found.clear = reinterpret_cast<decltype(found.clear)>(dlsym(library, "ov_clear"));
        // All or nothing: with one function absent the whole set is returned empty, which is why
        // DecodeSamples need test only the open call.
        if (!found.open || !found.info || !found.read || !found.clear)
            return Vorbis();
        return found;
    }();
    return calls;
}

// The file's bytes as the decoder reads them.
struct Source {
    const std::vector<char>* bytes;
    size_t at = 0;
};

size_t SourceRead(void* into, size_t size, size_t count, void* from)
{
    Source* source = static_cast<Source*>(from);
    if (size == 0)
        return 0;
    const size_t left = source->bytes->size() - source->at;
    // Hands out whole items only and stops at the end: with 100 bytes left, a request for 4096
    // items of size 1 gets 100, and the next gets 0, which the decoder takes as the end of the
    // file.
    const size_t items = std::min(count, left / size);
    std::memcpy(into, source->bytes->data() + source->at, items * size);
    source->at += items * size;
    return items;
}

int SourceSeek(void* from, ogg_int64_t offset, int whence)
{
    Source* source = static_cast<Source*>(from);
    const ogg_int64_t size = static_cast<ogg_int64_t>(source->bytes->size());
    ogg_int64_t to = offset;
    if (whence == SEEK_CUR)
        to += static_cast<ogg_int64_t>(source->at);
    else if (whence == SEEK_END)
        to += size;
    // The position just past the last byte is allowed, since the decoder seeks to the end to learn
    // the length. A refused seek leaves the position as it was.
    if (to < 0 || to > size)
        return -1;
    source->at = static_cast<size_t>(to);
    return 0;
}

long SourceTell(void* from)
{
    return static_cast<long>(static_cast<Source*>(from)->at);
}

void PutLittleEndian(MusicStore::Wave& out, Uint32 value, int bytes)
{
    // Lowest byte first whatever the machine's own order: 300 in two bytes gives 44, then 1.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<Uint8>(value >> (8 * i)));
}

// The header of a PCM wave file that holds dataBytes of samples.
void PutWaveHeader(MusicStore::Wave& out, int frequency, int channels, int bits, Uint32 dataBytes)
{
    // One sample for every channel: 2 channels of 16 bits make 4 bytes.
    const Uint32 frameBytes = static_cast<Uint32>(channels * bits / 8);
    const char* riff = "RIFF";
    out.insert(out.end(), riff, riff + 4);
    // Counts what follows this field: the 44 header bytes less the 8 written up to here, plus the
    // samples.
    PutLittleEndian(out, 36 + dataBytes, 4);
    const char* format = "WAVEfmt ";
    out.insert(out.end(), format, format + 8);
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2); // PCM
    PutLittleEndian(out, static_cast<Uint32>(channels), 2);
    PutLittleEndian(out, static_cast<Uint32>(frequency), 4);
    // Bytes per second, for example 44100 * 4 = 176400.
    PutLittleEndian(out, static_cast<Uint32>(frequency) * frameBytes, 4);
    PutLittleEndian(out, frameBytes, 2);
    PutLittleEndian(out, static_cast<Uint32>(bits), 2);
    const char* data = "data";
    out.insert(out.end(), data, data + 4);
    PutLittleEndian(out, dataBytes, 4);
}

// The whole stream as 16-bit little-endian samples; false when it does not
// decode, changes its rate or channels on the way, or grows past the limit.
bool DecodeSamples(const std::vector<char>& bytes, std::vector<Uint8>& samples, int& rate, int& channels)
{
    const Vorbis& vorbis = VorbisCalls();
    if (!vorbis.open)
        return false;
    Source source{&bytes};
    // The close callback is null because the bytes belong to the caller; clearing the file
    // releases only the decoder's own memory.
    const ov_callbacks callbacks = {SourceRead, SourceSeek, nullptr, SourceTell};
    OggVorbis_File file;
    if (vorbis.open(&source, &file, nullptr, 0, callbacks) != 0)
        return false;
    bool good = true;
    const vorbis_info* info = vorbis.info(&file, -1);
    rate = info ? static_cast<int>(info->rate) : 0;
    channels = info ? info->channels : 0;
    good = rate > 0 && channels > 0;
    char buffer[4096];
    int section = 0;
    // No section has this number, so the first read always checks its rate and channels.
    int shownSection = -1;
    while (good) {
        // The arguments ask for little-endian, two-byte, signed samples, the AUDIO_S16LSB that
        // Decode names as its conversion source. A read may fill less than the buffer; 0 is the
        // end of the stream.
        const long got = vorbis.read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0)
            break;
        // A negative result is an error or a gap in the data. Either refuses the piece as a whole,
        // so no partial samples are kept.
        if (got < 0 || samples.size() + static_cast<size_t>(got) > MusicStore::kMaxSampleBytes) {
            good = false;
            break;
        }
        if (section != shownSection) {
            shownSection = section;
            const vorbis_info* now = vorbis.info(&file, section);
            good = now && static_cast<int>(now->rate) == rate && now->channels == channels;
            if (!good)
                break;
        }
        samples.insert(samples.end(), buffer, buffer + got);
    }
    vorbis.clear(&file);
    return good && !samples.empty();
}

} // namespace

std::atomic<MusicStore::Hook> MusicStore::_workQueued{nullptr};
std::atomic<MusicStore::Hook> MusicStore::_workDone{nullptr};

void MusicStore::SetWorkHooks(void (*queued)(), void (*done)())
{
    _workQueued.store(queued);
    _workDone.store(done);
}

MusicStore& MusicStore::Shared()
{
    // Never deleted, because the detached worker keeps using it until the process ends.
    static MusicStore* store = new MusicStore();
    return *store;
}

bool MusicStore::OpenSpec(Spec& spec)
{
    if (mixer::QuerySpec(&spec.frequency, &spec.format, &spec.channels) == 0)
        return false;
    // The two formats the wave header can describe here: 16-bit signed little-endian and 8-bit
    // unsigned.
    return spec.format == AUDIO_S16LSB || spec.format == AUDIO_U8;
}

bool MusicStore::Prepare(const std::string& file)
{
    Spec spec;
    if (!OpenSpec(spec))
        return false;
    // With a device open, an empty name succeeds and queues nothing.
    if (file.empty())
        return true;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto kept = _kept.find(file);
        // Matches pending and refused entries too, so a file that failed is not decoded again for
        // the same format.
        if (kept != _kept.end() && kept->second.spec == spec)
            return true;
        Piece& piece = _kept[file];
        piece.spec = spec;
        piece.pending = true;
        // Drops only the store's share; a Music that still holds the old samples keeps them alive.
        piece.wave.reset();
        // Counted before the thread may take it, so that a frame in between
        // sees it under way.
        Job job{file, spec, nullptr};
        // Called with the mutex held, so the hook must not call back into the store. The done hook
        // is taken only when queued has run, which keeps the two calls paired for each job.
        if (Hook queued = _workQueued.load()) {
            queued();
            job.done = _workDone.load();
        }
        _jobs.push_back(job);
        if (!_threadStarted) {
            _threadStarted = true;
            std::thread([this] { Run(); }).detach();
        }
    }
    _jobsWaiting.notify_one();
    return true;
}

std::shared_ptr<const MusicStore::Wave> MusicStore::Find(const std::string& file)
{
    Spec spec;
    if (!OpenSpec(spec))
        return nullptr;
    std::lock_guard<std::mutex> lock(_mutex);
    auto kept = _kept.find(file);
    if (kept == _kept.end() || kept->second.pending || !(kept->second.spec == spec))
        return nullptr;
    // Null for a refused piece, whose entry stays without a wave.
    return kept->second.wave;
}

bool MusicStore::Pending(const std::string& file)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto kept = _kept.find(file);
    return kept != _kept.end() && kept->second.pending;
}

bool MusicStore::Wait(const std::string& file, Uint32 maxMs)
{
    std::unique_lock<std::mutex> lock(_mutex);
    // A file never prepared counts as not pending and returns true at once. True therefore means
    // settled, not decoded.
    return _jobEnded.wait_for(lock, std::chrono::milliseconds(maxMs), [&] {
        auto kept = _kept.find(file);
        return kept == _kept.end() || !kept->second.pending;
    });
}

int MusicStore::Decodes()
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _decodes;
}

void MusicStore::Run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // The condition is tested before sleeping and after every wake, so a job queued before
            // the thread got here is not missed.
            _jobsWaiting.wait(lock, [this] { return !_jobs.empty(); });
            job = _jobs.front();
            _jobs.pop_front();
        }
        auto wave = std::make_shared<Wave>();
        // Runs without the lock, so Prepare and Find on the main thread do not wait for a whole
        // decode.
        const bool decoded = Decode(job.file, job.spec.frequency, job.spec.format, job.spec.channels, *wave);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            ++_decodes;
            auto kept = _kept.find(job.file);
            // A later Prepare for another format replaced the entry: its own
            // job follows.
            if (kept != _kept.end() && kept->second.spec == job.spec) {
                kept->second.pending = false;
                if (decoded)
                    kept->second.wave = std::move(wave);
            }
        }
        _jobEnded.notify_all();
        // Comes after the result is stored and the lock released, so whoever the hook informs can
        // already find the samples.
        if (job.done)
            job.done();
    }
}

bool MusicStore::Decode(const std::string& file, int frequency, Uint16 format, int channels, Wave& wave)
{
    if (format != AUDIO_S16LSB && format != AUDIO_U8)
        return false;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    // Also turns away a failed tellg, which gives -1, and leaves enough bytes for the four-byte
    // comparison below.
    if (size <= 4 || size > kMaxFileBytes)
        return false;
    std::vector<char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(bytes.data(), size) || std::memcmp(bytes.data(), "OggS", 4) != 0)
        return false;
    std::vector<Uint8> samples;
    int rate = 0;
    int fileChannels = 0;
    if (!DecodeSamples(bytes, samples, rate, fileChannels))
        return false;
    // To the device's format, as the mixer's loader converts a chunk.
    SDL_AudioCVT cvt;
    // Only a negative answer is a failure; 0 means that the formats already agree and the samples
    // pass through unchanged.
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16LSB, static_cast<Uint8>(fileChannels), rate, format,
                          static_cast<Uint8>(channels), frequency) < 0)
        return false;
    const size_t length = samples.size();
    // SDL converts in place, so the buffer must have room for the largest intermediate step: 1000
    // bytes with a factor of 4 need 4000. It is resized before its address is taken, because
    // growing may move it.
    samples.resize(length * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    cvt.buf = samples.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) < 0)
        return false;
    const Uint32 converted = static_cast<Uint32>(cvt.len_cvt);
    // The limit is checked again because conversion can enlarge the samples: 3 MiB of mono at
    // 22050 Hz becomes about 12 MiB as 16-bit stereo at 44100 Hz and is refused.
    if (converted == 0 || converted > kMaxSampleBytes)
        return false;
    wave.clear();
    wave.reserve(kWaveHeaderBytes + converted);
    PutWaveHeader(wave, frequency, channels, format == AUDIO_U8 ? 8 : 16, converted);
    // Copies only the converted bytes; the rest of the buffer is working room.
    wave.insert(wave.end(), samples.begin(), samples.begin() + converted);
    return true;
}
