/*
 * Names the sounds a program started by comparing chunk pointers: the recording library keeps the
 * chunks it saw start, and a registered sound holding the same pointer gives the name. The
 * library's functions are reached with dlsym, out of the copy the mixer has already loaded, so
 * Install has to come first; until then Clear does nothing and Heard returns an empty list.
 * RegisteredNames can supply the candidates that Heard tries.
 */
#include "RecordingMixer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "media/Mixer.h"
#include "media/Sound.h"

namespace testsupport {

namespace {

struct Record {
    int (*count)() = nullptr;
    Mix_Chunk* (*chunk)(int) = nullptr;
    void (*clear)() = nullptr;
};

// The stand-in's record, once the mixer has loaded it (the same library:
// a second open finds the one loaded).
const Record& TheRecord()
{
    // The lookup is repeated on each call until count is found, since RTLD_NOLOAD yields null
    // while the library is not yet loaded; a call made too early therefore does not leave the
    // record empty for good.
    static Record record;
    if (!record.count) {
        if (void* library = dlopen(ZELMORA_RECORDING_MIXER, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
            record.count = reinterpret_cast<int (*)()>(dlsym(library, "RecordingMixer_Count"));
            record.chunk = reinterpret_cast<Mix_Chunk* (*)(int)>(dlsym(library, "RecordingMixer_Chunk"));
            record.clear = reinterpret_cast<void (*)()>(dlsym(library, "RecordingMixer_Clear"));
        }
    }
    return record;
}

} // namespace

bool RecordingMixer::Install()
{
    if (!mixer::Loaded())
        mixer::SetLibraryName(ZELMORA_RECORDING_MIXER);
    const bool ours = mixer::Available() && TheRecord().count != nullptr;
    EXPECT_TRUE(ours) << "the process loaded another mixer before the recording one";
    return ours;
}

void RecordingMixer::Clear()
{
    if (TheRecord().clear)
        TheRecord().clear();
}

std::vector<std::string> RecordingMixer::Heard(const std::vector<std::string>& names)
{
    std::vector<std::string> heard;
    const Record& record = TheRecord();
    if (!record.count)
        return heard;
    for (int i = 0; i < record.count(); ++i) {
        Mix_Chunk* chunk = record.chunk(i);
        std::string name = "?";
        for (const std::string& candidate : names) {
            Sound* sound = Sound::GetSound(candidate);
            // Requiring a non-null chunk keeps an entry without one from matching a sound that has
            // none either.
            if (sound && chunk && sound->GetChunk() == chunk) {
                name = candidate;
                break;
            }
        }
        heard.push_back(name);
    }
    return heard;
}

std::vector<std::string> RecordingMixer::RegisteredNames(const std::vector<std::string>& files)
{
    std::vector<std::string> names;
    for (const std::string& file : files) {
        // Read as a user file: the reader registers no sounds of its own.
        ConfigFile config(file, false, false, false, true, false, true);
        for (const std::string& key : config.GetKeysInSection("sounds")) {
            if (key.compare(0, 6, "GROUP_") == 0) {
                const std::string prefix = std::string(config.Value("sounds", key, ""));
                // A missing number is skipped rather than ending the search: GROUP_step = fx/s
                // with only fx/s2.ogg present gives step2.
                for (int n = 1; n <= Sound::kMaxGroupMembers; ++n)
                    if (Debug::FileExists(prefix + std::to_string(n) + ".ogg"))
                        names.push_back(key.substr(6) + std::to_string(n));
            } else if (key.compare(0, 6, "DELAY_") == 0) {
                names.push_back(key.substr(6));
            } else {
                names.push_back(key);
            }
        }
    }
    return names;
}

} // namespace testsupport
