#pragma once
// Helpers shared by the tests: a temporary user folder, the resources folder
// that the build assembles, a folder for images that tests write so that a
// person can look at what the code draws, and SDL started headless.

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Points SDL at its dummy video and audio drivers, as ctest does, so that a
// test program also runs headless by hand. Call before SDL_Init.
void UseDummyDrivers();

// Dummy video, with sound mixed by the disk driver into /dev/null without
// delay: sounds really play, and end within milliseconds of real time.
void UseSilentDiskAudio();

// Starts SDL with the subsystems asked for (the drivers chosen before),
// opens a w by h 32-bit software screen and makes its format the canvases'
// default, as the framework does at start-up. Null, with the failure added
// to the running test, when SDL refuses.
SDL_Surface* OpenDummyScreen(int w, int h, Uint32 subsystems = SDL_INIT_VIDEO);

// Points HOME and XDG_DATA_HOME at a fresh temporary folder for the lifetime
// of the object, and removes the folder afterwards. Tests never touch the
// real user folder.
class TempUserFolder {
public:
    TempUserFolder();
    ~TempUserFolder();
    TempUserFolder(const TempUserFolder&) = delete;
    TempUserFolder& operator=(const TempUserFolder&) = delete;

    // The temporary root (what HOME points at), without a final "/".
    const std::string& Root() const { return _root; }

private:
    std::string _root;
    std::string _oldHome;
    std::string _oldXdg;
    bool _hadHome = false;
    bool _hadXdg = false;
};

// A fresh empty temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

// Changes the working directory for the lifetime of the object.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();
    ScopedChdir(const ScopedChdir&) = delete;
    ScopedChdir& operator=(const ScopedChdir&) = delete;

private:
    std::string _old;
};

// For the lifetime of the object the screen pushes whole painted areas,
// as they are: a headless game's dummy window is seen by nobody, and
// comparing each frame with the last took a fifth of a started game's
// time. Tests of the pushes themselves leave the comparison on.
class ScopedWholePushes {
public:
    ScopedWholePushes();
    ~ScopedWholePushes();
    ScopedWholePushes(const ScopedWholePushes&) = delete;
    ScopedWholePushes& operator=(const ScopedWholePushes&) = delete;

private:
    bool _old;
};

// The resources folder that the build assembled (cfg/, images/, fonts/, ...).
std::string ResourcesDir();

// A folder in the build tree for pictures written by tests; created on demand.
std::string OutputDir();

// The tests' source folder (tests/), for fixtures kept beside the tests such as
// the fuzz corpora. Read from the build, not from __FILE__, whose spelling
// depends on the compiler's command line (a compiler cache may make it
// relative).
std::string TestsSourceDir();

// Whole-file helpers for fixtures.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

// Every file and folder under a folder of the shipped resources, parents
// before their contents. The search tests running beside another test write
// locations of their own into the resources (cfg/animations/Search/
// T<process>_<n>) and remove them again; the walk never enters them, since
// they may go while it runs and are no part of what the build ships. The
// game never makes such a name.
std::vector<std::filesystem::directory_entry> ShippedEntries(const std::filesystem::path& folder);

// The audio device's frequency as a thread other than the one that set out
// its opening asks for it (it waits for the device, and leaves the opening's
// follow-up to that thread); 0 when there is no device.
int MixerFrequencyFromAnotherThread();

} // namespace testsupport
