#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "media/Canvas.h"
#include "media/Mixer.h"
#include "scene/AnimationManager.h"

namespace fs = std::filesystem;

namespace testsupport {

static std::string MakeTemp();

namespace {

// Every test program runs with its own temporary user folder from the first
// instant, so that no object constructed before a test's own fixture can
// write a log or settings file into the real user folder. Child processes
// started by a test inherit the folder (the marker variable says so) and
// leave it alone; only the process that made it removes it.
class ProcessUserFolder {
public:
    ProcessUserFolder()
    {
        if (getenv("ZELMORA_TEST_HOME"))
            return;
        _root = MakeTemp();
        _scratch = MakeTemp();
        _owner = getpid();
        setenv("ZELMORA_TEST_HOME", _root.c_str(), 1);
        setenv("ZELMORA_TEST_SCRATCH", _scratch.c_str(), 1);
        setenv("HOME", _root.c_str(), 1);
        setenv("XDG_DATA_HOME", (_root + "/.local/share").c_str(), 1);
    }
    ~ProcessUserFolder()
    {
        if (_root.empty() || getpid() != _owner)
            return;
        std::error_code ec;
        fs::remove_all(_root, ec);
        fs::remove_all(_scratch, ec);
    }

private:
    std::string _root;
    std::string _scratch;
    pid_t _owner = 0;
};

ProcessUserFolder processUserFolder;

} // namespace

// A death test of the "threadsafe" style runs the test again in a new
// process, fixture and all, and that process ends without its destructors:
// its folders go inside the first process's scratch folder, which that
// process removes at its end.
static std::string MakeTemp()
{
    const char* scratch = getenv("ZELMORA_TEST_SCRATCH");
    const fs::path parent = scratch ? fs::path(scratch) : fs::temp_directory_path();
    std::string pattern = (parent / "zelmora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

TempUserFolder::TempUserFolder() : _root(MakeTemp())
{
    if (const char* h = getenv("HOME")) {
        _hadHome = true;
        _oldHome = h;
    }
    if (const char* x = getenv("XDG_DATA_HOME")) {
        _hadXdg = true;
        _oldXdg = x;
    }
    setenv("HOME", _root.c_str(), 1);
    setenv("XDG_DATA_HOME", (_root + "/.local/share").c_str(), 1);
}

TempUserFolder::~TempUserFolder()
{
    if (_hadHome)
        setenv("HOME", _oldHome.c_str(), 1);
    else
        unsetenv("HOME");
    if (_hadXdg)
        setenv("XDG_DATA_HOME", _oldXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    fs::remove_all(_root, ec);
}

TempDir::TempDir() : _path(MakeTemp()) {}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(_path, ec);
}

ScopedChdir::ScopedChdir(const std::string& dir) : _old(fs::current_path().string())
{
    fs::current_path(dir);
}

ScopedChdir::~ScopedChdir()
{
    std::error_code ec;
    fs::current_path(_old, ec);
}

ScopedWholePushes::ScopedWholePushes() : _old(AnimationManager::NarrowsPushes())
{
    AnimationManager::SetNarrowPushes(false);
}

ScopedWholePushes::~ScopedWholePushes()
{
    AnimationManager::SetNarrowPushes(_old);
}

std::string ResourcesDir()
{
    return ZELMORA_RESOURCES_DIR;
}

std::string TestsSourceDir()
{
    return ZELMORA_TESTS_SOURCE_DIR;
}

std::string OutputDir()
{
    std::string dir = ZELMORA_TEST_OUTPUT_DIR;
    fs::create_directories(dir);
    return dir;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    fs::path p(path);
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool Exists(const std::string& path)
{
    return fs::exists(path);
}

static bool OtherTestsLocation(const std::string& path)
{
    static const std::regex kTestLocation(".*/cfg/animations/Search/T[0-9]+_[0-9]+(/.*)?");
    return std::regex_match(path, kTestLocation);
}

std::vector<fs::directory_entry> ShippedEntries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code gone;
    for (fs::recursive_directory_iterator it(folder, gone), end; it != end; it.increment(gone)) {
        if (OtherTestsLocation(it->path().string())) {
            it.disable_recursion_pending();
            continue;
        }
        entries.push_back(*it);
    }
    return entries;
}

int MixerFrequencyFromAnotherThread()
{
    int frequency = 0;
    std::thread([&frequency] {
        Uint16 format = 0;
        int channels = 0;
        mixer::QuerySpec(&frequency, &format, &channels);
    }).join();
    return frequency;
}

void UseDummyDrivers()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void UseSilentDiskAudio()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
}

SDL_Surface* OpenDummyScreen(int w, int h, Uint32 subsystems)
{
    if (SDL_Init(subsystems) != 0) {
        ADD_FAILURE() << "SDL_Init: " << SDL_GetError();
        return nullptr;
    }
    SDL_Surface* screen = SDL_SetVideoMode(w, h, 32, SDL_SWSURFACE);
    if (!screen) {
        ADD_FAILURE() << "SDL_SetVideoMode: " << SDL_GetError();
        return nullptr;
    }
    Canvas::SetDefaultPixelFormat(screen->format);
    return screen;
}

} // namespace testsupport
