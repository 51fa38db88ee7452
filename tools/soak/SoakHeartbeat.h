#pragma once
// SoakHeartbeat: the soak run's pulse for its supervisor, a small file of
// "key=value" lines rewritten a few times a second: the passes of the main
// loop so far, the screen up and whether a loading cover or a dialog stands
// in front, the shell's state, the resident memory, the longest pass so
// far, every screen reached,
// and the phase of the run (running, exiting, ended). The file is written
// beside its place and renamed over it, so that a reader never sees half of
// one. The supervisor calls a run hung when the pass count stops.

#include <SDL.h>

#include <set>
#include <string>

struct SoakView;

class SoakHeartbeat {
public:
    // An empty path writes nothing.
    explicit SoakHeartbeat(const std::string& path) : _path(path) {}

    // After a pass: writes when the last write is 200 ms old, when the
    // screen or the dialog in front changed, or when forced.
    void Beat(Uint32 now, long frames, const SoakView& view, const char* phase, bool force = false);
    // A pass took ms milliseconds; the longest so far goes into the report
    // with the screen it ended on.
    void Pass(Uint32 ms, const std::string& screen)
    {
        if (ms <= _slowestPass)
            return;
        _slowestPass = ms;
        _slowestScreen = screen;
    }

    const std::set<std::string>& Reached() const { return _reached; }

private:
    const std::string _path;
    Uint32 _lastWrite = 0;
    bool _written = false;
    Uint32 _slowestPass = 0;
    std::string _slowestScreen;
    std::string _lastScreen;
    std::string _lastDialog;
    std::set<std::string> _reached;
};
