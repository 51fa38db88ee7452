#pragma once
// Test doubles for the platform layer: a link launcher that records instead
// of starting a browser, and a display whose size a test chooses. Each one
// replaces the real service for its lifetime and restores it afterwards.

#include "platform/Platform.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

class ScopedFakeLinkLauncher {
public:
    explicit ScopedFakeLinkLauncher(int status = 0) : _status(status)
    {
        _previous = SetLinkLauncher([this](const std::string& url) {
            _opened.push_back(url);
            return _status;
        });
    }
    ~ScopedFakeLinkLauncher() { SetLinkLauncher(_previous); }
    ScopedFakeLinkLauncher(const ScopedFakeLinkLauncher&) = delete;
    ScopedFakeLinkLauncher& operator=(const ScopedFakeLinkLauncher&) = delete;

    // Every link handed to the launcher, in order.
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    int _status;
    std::vector<std::string> _opened;
    LinkLauncher _previous;
};

// Answers the display-size query from a list: the n-th query gets the n-th
// size, and the last size repeats. A display that "does not take" a mode is a
// single size; one that switches is two sizes.
class ScopedFakeDisplay {
public:
    explicit ScopedFakeDisplay(std::vector<std::pair<int, int>> sizes) : _sizes(std::move(sizes))
    {
        _previous = SetDisplaySizeProvider([this](int& w, int& h) {
            const auto& s = _sizes[_queries < _sizes.size() ? _queries : _sizes.size() - 1];
            ++_queries;
            w = s.first;
            h = s.second;
        });
    }
    ScopedFakeDisplay(int width, int height)
        : ScopedFakeDisplay(std::vector<std::pair<int, int>>{{width, height}})
    {}
    ~ScopedFakeDisplay() { SetDisplaySizeProvider(_previous); }
    ScopedFakeDisplay(const ScopedFakeDisplay&) = delete;
    ScopedFakeDisplay& operator=(const ScopedFakeDisplay&) = delete;

    size_t Queries() const { return _queries; }

private:
    std::vector<std::pair<int, int>> _sizes;
    size_t _queries = 0;
    DisplaySizeProvider _previous;
};

} // namespace platform
