#pragma once
// Every operating-system service the framework needs, behind one header.
// Nothing else in the code asks the system for the user folder, the process
// name, the display, the window manager or the browser. The Linux build
// implements these in Platform.cpp; tests replace the display query and the
// link launcher through the injection points at the end of this header
// (PlatformFakes.h wraps them in scoped helpers).

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share, else the home folder of the password database; then
// "Kolv/<process name>/". Created with its parents when missing; a folder
// that cannot be created is returned all the same (the writers of user files
// report their own failures). Ends with "/"; empty when no home is known, so
// user files then land in the working directory.
std::string GetApplicationSupportFolder();

// Base name of the running executable (/proc/self/exe); computed once.
std::string GetProcessName();

// Folder that holds the running executable, with a final "/".
std::string GetExecutableFolder();

// Makes the game's data folder the working directory: "resources" next to
// the executable (the build tree), else "../share/<process name>" (an
// installed copy). Returns false, changing nothing, when neither exists.
bool ChangeToResourcesFolder();

// Remembers the desktop size the first time it is called while no video
// mode is set yet. The video layer calls it before every mode change, so the
// size is the display's and not the window's.
void RememberDisplaySize();

// Size of the main display: the desktop size remembered above, or the size
// of the full-screen mode in force. 0 x 0 when it is not known (the dummy
// video driver), which callers read as "the same as the window".
void GetMainDisplaySize(int& width, int& height);

// Leaves full screen, then iconifies the window.
void HideApplication();

// True while the window has the keyboard focus.
bool IsFrontProcess();

// Waits up to ms milliseconds for input: returns at once (true) when events
// are queued, early (true) when the display connection has data, else after
// the time (false). Without a display connection (the dummy video driver) it
// simply sleeps. While a key that SDL repeats is held the wait is at most
// kHeldKeyWaitMs, so that the repeats keep their pace. Main thread only; the
// events stay queued for PollEvent.
bool WaitForInput(Uint32 ms);

// Waits up to ms milliseconds for fd to have something to read, as select()
// does for one descriptor: 1 when it has (at once if it has already), 0
// when the time ran out, -1 when a signal ended the wait. The wait goes
// through one epoll set kept for the main thread, which holds fd between
// waits: a select() would join the socket's wait queue and leave it again
// at every sleep of the idle loop. A descriptor closed and its number given
// to another file, or a change to another descriptor, is registered anew.
// Main thread only.
int WaitReadable(int fd, Uint32 ms);
// The same wait through a select(), which WaitReadable falls back on when
// the set cannot hold fd.
int SelectReadable(int fd, Uint32 ms);

// The longest wait while a repeating key is held: one frame at 60 Hz.
const Uint32 kHeldKeyWaitMs = 16;
// The time ms that WaitForInput waits at most (shorter while a key is held).
Uint32 InputWaitLimit(Uint32 ms);

// Takes the next event, as SDL_PollEvent does. After a WaitForInput that ran
// out its time with nothing queued, nothing on the display connection and no
// key held, the display has nothing new to read: until the end of that pass
// (the first 0) only the events the program queued itself are taken, which
// spares an idle frame reading the display. The display is read at least
// every kMaxUnreadMs all the same, for SDL's own timed work there (keeping
// the screen saver away, a pending switch of the window). Main thread only.
int PollEvent(SDL_Event* event);
const Uint32 kMaxUnreadMs = 250;

// Quit requests from outside the program: an interrupt (Ctrl+C) or a
// termination request (SIGINT, SIGTERM). SDL would turn them into the quit
// event of a closed window, from inside the signal handler; here the handler
// only records which signal came, and the main loop takes it with
// TakeQuitSignal, names it in the log and ends as for the window's close box.
// Called once SDL is started (SDL puts its own handlers in place then).
void CatchQuitSignals();
// The quit signal that came since the last call, or 0. Main thread only.
int TakeQuitSignal();

// True for an http:// or https:// link without control characters or
// blanks: the only links the program hands to the desktop.
bool IsOpenableLink(const std::string& url);

// Opens the link in the user's browser. Returns -1 for a link that is
// refused (IsOpenableLink false), else the launcher's status (0 when started).
// The default launcher runs "xdg-open <url>" directly, never through a
// shell, and does nothing when xdg-open is missing.
int OpenCFURLRef(const std::string& url);

// Writes the decimal text of value into buffer for base 10 (other bases write
// nothing). The buffer must hold at least 12 bytes; no more is ever written.
char* itoa(int value, char* buffer, int base);
char* _itow(int value, char* buffer, int base);

// Decodes a JPEG 2000 image held in memory into a new 32-bit surface that the
// caller owns; null when the data cannot be decoded, with error saying why
// (the caller logs it; the platform layer logs nothing). Loading threads may
// decode at the same time: no lock is taken. A large picture (from 256 x 256
// pixels) is decoded by up to threads threads, its code blocks shared among
// them; smaller ones, and every picture when threads is 1, are decoded on the
// calling thread alone.
SDL_Surface* DecodeJpeg2000(const unsigned char* data, size_t size, std::string& error, int threads = 1);

// Sets how the memory allocator serves the program's threads, once, before
// any thread but the main one exists: picture loading threads share the
// allocator's main pool (plus one more) instead of each keeping a pool of
// its own, whose freed memory would stay with the process.
void ConfigureMemoryPools();

// Hands the memory that the allocator holds free back to the system (after
// a screen switch has freed a screen's pictures); the program's live memory
// is untouched. Returns true when some memory was returned.
bool ReleaseFreeMemory();

// A block of bytes (a power of two) aligned to its own size, taken straight
// from the system, which is asked to back it with large pages where it can,
// so that a walk over what it holds needs few address translations. Null
// when the system has no memory for it. ReturnAlignedBlock gives it back.
void* TakeAlignedBlock(size_t bytes);
void ReturnAlignedBlock(void* block, size_t bytes);

// ---- injection points for tests ------------------------------------------

// Starts the browser for a link that already passed IsOpenableLink; returns 0
// when started.
using LinkLauncher = std::function<int(const std::string& url)>;

// Replaces the link launcher; an empty function restores the real one.
// Returns the previous replacement (empty when the real one was in use).
LinkLauncher SetLinkLauncher(LinkLauncher launcher);

// Answers the display-size query in place of SDL; called on every query.
using DisplaySizeProvider = std::function<void(int& width, int& height)>;

// Replaces the display-size query; an empty function restores the real one.
DisplaySizeProvider SetDisplaySizeProvider(DisplaySizeProvider provider);

// Reads the display's events into SDL's queue in place of SDL_PumpEvents.
using EventPump = std::function<void()>;

// Replaces the event pump; an empty function restores the real one. Returns
// the previous replacement.
EventPump SetEventPump(EventPump pump);

} // namespace platform
