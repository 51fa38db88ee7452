#pragma once
// What the program played, heard through a stand-in for the mixer library
// (tests/recorder): it passes every call on to SDL_mixer and records each
// sample chunk that starts on a channel. Installed before anything in the
// process loads the mixer, it stays the mixer for the rest of the process.
// A chunk started is named by the registered sound that holds it.

#include <string>
#include <vector>

namespace testsupport {

class RecordingMixer {
public:
    // Names the stand-in as the mixer library; false (a test failure) when
    // the process already loaded another.
    static bool Install();
    // Forgets what was heard so far.
    static void Clear();
    // The sounds started since the last Clear, in order: each chunk by the
    // first of the names whose registered sound holds it, "?" for a chunk
    // none of them holds.
    static std::vector<std::string> Heard(const std::vector<std::string>& names);
    // The names the [sounds] sections of these configuration files register
    // (DELAY_ dropped; a GROUP_ name for each member that exists).
    static std::vector<std::string> RegisteredNames(const std::vector<std::string>& files);
};

} // namespace testsupport
