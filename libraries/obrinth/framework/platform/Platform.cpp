/*
 * Gives the game its services from Linux and SDL: program and data folders, display size, window
 * state, links and memory. Folder calls build on the path of the running executable. The link
 * launcher and the display query can be replaced; they share one mutex with the remembered desktop
 * size, and are copied under it but called after it is released, so a replacement may itself call
 * the setters. The desktop size has to be remembered before the first video mode is set.
 */
#include "platform/Platform.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <pwd.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Allocator pools shared by all threads (see ConfigureMemoryPools).
const int kMemoryPools = 2;

std::string ReadExecutablePath()
{
    // readlink cuts a long path without an error and adds no terminator. A completely filled
    // buffer may therefore hold a cut path: 256 bytes read into 256 leads to a retry with 512,
    // while 255 are accepted.
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        if (size_t(n) < buffer.size())
            return std::string(buffer.data(), size_t(n));
        buffer.resize(buffer.size() * 2);
    }
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; failures are left to the writers of the files inside.
void CreateFolders(const std::string& path)
{
    // Starts at 1 so that a leading slash is no part by itself: "/home/ann" gives "/home", then
    // "/home/ann". Parents have to come first, since mkdir makes one level only.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (!part.empty() && !IsDirectory(part))
                mkdir(part.c_str(), 0755);
        }
    }
}

std::string HomeFolder()
{
    const char* home = getenv("HOME");
    if (home && *home)
        return home;
    std::vector<char> buffer(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    // A user without an entry gives result 0 with found still null, hence both tests. pw_dir
    // points into buffer, so it is copied into the returned string before the buffer goes.
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

// Guards the five variables below. It is not recursive: code holding it must not call
// RememberDisplaySize or the setters.
std::mutex g_servicesMutex;
LinkLauncher g_linkLauncher;           // empty: the real launcher
DisplaySizeProvider g_displayProvider; // empty: the real query
bool g_displayRemembered = false;
int g_desktopW = 0;
int g_desktopH = 0;

int LaunchWithXdgOpen(const std::string& url)
{
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno. Zero means the helper
    // was started, not that the link opened.
    int status = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (status != 0)
        return status;
    // Reap the helper without making the caller wait for the browser.
    std::thread([pid] {
        int ignored = 0;
        waitpid(pid, &ignored, 0);
    }).detach();
    return 0;
}

} // namespace

std::string GetProcessName()
{
    // Worked out at the first call and kept; C++ makes this initialisation happen once even when
    // threads race to it.
    static const std::string name = [] {
        std::string path = ReadExecutablePath();
        size_t slash = path.rfind('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }();
    return name;
}

std::string GetExecutableFolder()
{
    static const std::string folder = [] {
        std::string path = ReadExecutablePath();
        size_t slash = path.rfind('/');
        // Keeps the slash, so names can be appended directly: "/opt/bin/app" gives "/opt/bin/".
        return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }();
    return folder;
}

std::string GetApplicationSupportFolder()
{
    std::string base;
    const char* xdg = getenv("XDG_DATA_HOME");
    // A relative value is ignored: it would change meaning with the working folder, which
    // ChangeToResourcesFolder moves.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home = HomeFolder();
        if (home.empty())
            return std::string();
        base = home + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::string folder = base + "/Kolv/" + GetProcessName();
    CreateFolders(folder);
    return folder + "/";
}

bool ChangeToResourcesFolder()
{
    const std::string exeFolder = GetExecutableFolder();
    if (exeFolder.empty())
        return false;
    // Tried in order, the first that can be entered wins. Both start from the executable's
    // absolute path, so an earlier chdir does not affect them.
    const std::string candidates[] = {exeFolder + "resources", exeFolder + "../share/" + GetProcessName()};
    for (const std::string& dir : candidates) {
        if (IsDirectory(dir) && chdir(dir.c_str()) == 0)
            return true;
    }
    return false;
}

void RememberDisplaySize()
{
    std::lock_guard<std::mutex> lock(g_servicesMutex);
    // SDL 1.2 reports the desktop's size only until a mode is set; afterwards current_w and
    // current_h describe the game's own mode. An existing surface therefore means it is too late
    // to ask.
    if (g_displayRemembered || SDL_GetVideoSurface())
        return;
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (!info)
        return; // video not started yet: try again at the next mode change
    g_desktopW = info->current_w;
    g_desktopH = info->current_h;
    g_displayRemembered = true;
}

void GetMainDisplaySize(int& width, int& height)
{
    DisplaySizeProvider provider;
    {
        std::lock_guard<std::mutex> lock(g_servicesMutex);
        provider = g_displayProvider;
    }
    if (provider) {
        provider(width, height);
        return;
    }
    // Takes the mutex itself, so it is called between the two locked blocks.
    RememberDisplaySize();
    SDL_Surface* screen = SDL_GetVideoSurface();
    if (screen && (screen->flags & SDL_FULLSCREEN)) {
        // The display shows the full-screen mode in force.
        width = screen->w;
        height = screen->h;
        return;
    }
    std::lock_guard<std::mutex> lock(g_servicesMutex);
    // Both are 0 as long as no desktop size could be remembered.
    width = g_desktopW;
    height = g_desktopH;
}

void HideApplication()
{
    SDL_Surface* screen = SDL_GetVideoSurface();
    // Full screen is left first, then the window is iconified.
    if (screen && (screen->flags & SDL_FULLSCREEN))
        SDL_WM_ToggleFullScreen(screen);
    SDL_WM_IconifyWindow();
}

bool IsFrontProcess()
{
    return (SDL_GetAppState() & SDL_APPINPUTFOCUS) != 0;
}

void ConfigureMemoryPools()
{
#if defined(__GLIBC__)
    // glibc gives every new thread a pool of its own, up to eight per core,
    // and keeps each pool with what was freed into it for the life of the
    // process. Pictures decoded on loading threads and freed later would
    // scatter over as many pools as there were threads; two pools keep the
    // loading threads from waiting on each other all the same.
    static std::once_flag once;
    // The limit stops new pools from being made but removes none, so it has to be set before the
    // loading threads start.
    std::call_once(once, [] { mallopt(M_ARENA_MAX, kMemoryPools); });
#endif
}

bool ReleaseFreeMemory()
{
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

void* TakeAlignedBlock(size_t bytes)
{
    // Twice the size is mapped, and what lies outside the aligned block
    // given back at once.
    void* mapped = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    // Rounds up to a multiple of bytes, which must be a power of two and a whole number of pages.
    // With bytes 0x200000 and start 0x300000, aligned is 0x400000; 0x100000 bytes are given back
    // in front and as many behind.
    const uintptr_t aligned = (start + bytes - 1) & ~uintptr_t(bytes - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    // Exactly bytes stay mapped, which is what ReturnAlignedBlock must later be given. The test
    // avoids a munmap of length zero, which fails.
    if (const uintptr_t after = start + 2 * bytes - (aligned + bytes))
        munmap(reinterpret_cast<void*>(aligned + bytes), after);
    void* block = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    madvise(block, bytes, MADV_HUGEPAGE); // a request only: refused, the block still serves
#endif
    return block;
}

void ReturnAlignedBlock(void* block, size_t bytes)
{
    if (block)
        munmap(block, bytes);
}

bool IsOpenableLink(const std::string& url)
{
    static const std::string http = "http://";
    static const std::string https = "https://";
    size_t scheme = 0;
    if (url.compare(0, http.size(), http) == 0)
        scheme = http.size();
    else if (url.compare(0, https.size(), https) == 0)
        scheme = https.size();
    else
        return false;
    if (url.size() == scheme)
        return false;
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not taken for negative values
    // below 0x20 and refused.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7F || c == ' ')
            return false;
    }
    return true;
}

int OpenCFURLRef(const std::string& url)
{
    if (!IsOpenableLink(url))
        return -1;
    LinkLauncher launcher;
    {
        std::lock_guard<std::mutex> lock(g_servicesMutex);
        launcher = g_linkLauncher;
    }
    // The result is -1 for a refused link, otherwise the launcher's own; for xdg-open that is 0 or
    // an error number.
    return launcher ? launcher(url) : LaunchWithXdgOpen(url);
}

char* itoa(int value, char* buffer, int base)
{
    // The buffer needs 12 bytes: "-2147483648" has 11 characters, plus the terminator. Any base
    // other than 10 leaves it untouched.
    if (buffer && base == 10)
        snprintf(buffer, 12, "%d", value);
    return buffer;
}

char* _itow(int value, char* buffer, int base)
{
    return itoa(value, buffer, base);
}

LinkLauncher SetLinkLauncher(LinkLauncher launcher)
{
    std::lock_guard<std::mutex> lock(g_servicesMutex);
    // The previous launcher is handed back so the caller can restore it; setting an empty one
    // brings back xdg-open.
    LinkLauncher previous = std::move(g_linkLauncher);
    g_linkLauncher = std::move(launcher);
    return previous;
}

DisplaySizeProvider SetDisplaySizeProvider(DisplaySizeProvider provider)
{
    std::lock_guard<std::mutex> lock(g_servicesMutex);
    DisplaySizeProvider previous = std::move(g_displayProvider);
    g_displayProvider = std::move(provider);
    return previous;
}

} // namespace platform
