/*
 * Notes the screen on each call, decides whether a report is due, and then replaces the old report
 * with a whole new one. A screen seen between two writes is therefore still named in the next.
 */
#include "SoakHeartbeat.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "ResidentMemory.h"
#include "SoakView.h"

namespace {
const Uint32 kBeatMs = 200;
} // namespace

void SoakHeartbeat::Beat(Uint32 now, long frames, const SoakView& view, const char* phase, bool force)
{
    _reached.insert(view.screen);
    // A dialog's coming and going is written at once: the supervisor
    // tells a dialog's first opening from growth by it.
    const bool changed = view.screen != _lastScreen || view.dialog != _lastDialog;
    _lastScreen = view.screen;
    _lastDialog = view.dialog;
    // _written lets the first beat through. The unsigned difference survives the tick counter's
    // wrap: from 4294967246 to 50 is 100 ms, so that beat waits.
    if (_path.empty() || (!force && !changed && _written && now - _lastWrite < kBeatMs))
        return;
    // Set before the file is opened, so a failed write also waits for the next due beat.
    _lastWrite = now;
    _written = true;
    std::string reached;
    for (const std::string& screen : _reached)
        reached += (reached.empty() ? "" : ",") + screen;
    const std::string temporary = _path + ".new";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return;
    std::fprintf(
        file,
        "pid=%ld\nframes=%ld\nticks=%lu\nscreen=%s\nbusy=%d\nloading=%d\ndialog=%s\nstate=%d\nrss_kb=%ld\n"
        "slowest_pass_ms=%lu\nslowest_pass_screen=%s\nsystem_allocator=%d\nreached=%s\nphase=%s\n",
        static_cast<long>(getpid()), frames, static_cast<unsigned long>(now), view.screen.c_str(),
        view.busy ? 1 : 0, view.loadingResources ? 1 : 0, view.dialog.c_str(), view.shellState,
        residentmemory::ResidentKb(), static_cast<unsigned long>(_slowestPass), _slowestScreen.c_str(),
        residentmemory::SystemAllocator() ? 1 : 0, reached.c_str(), phase);
    // Closing flushes the last bytes; if that fails, the previous report stays in place.
    const bool ok = std::fclose(file) == 0;
    if (ok)
        std::rename(temporary.c_str(), _path.c_str());
}
