#pragma once
// The tests' recording listeners: each keeps everything it heard, in order,
// for the test to compare, and can call back the test on every report.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "media/CueListener.h"
#include "sprites/ButtonListener.h"

class CastMember;

namespace testsupport {

// Every cue with its sprite and value.
class RecordingCueListener : public CueListener {
public:
    struct Entry {
        CastMember* member;
        int code;
        int value;
    };

    using CueListener::Cue;
    void Cue(CastMember* member, int code, int value) override
    {
        cues.push_back({member, code, value});
        codes.push_back(code);
        if (onCue)
            onCue(cues.back());
    }
    int Count(int code) const
    {
        int n = 0;
        for (const Entry& e : cues)
            n += e.code == code ? 1 : 0;
        return n;
    }

    std::vector<Entry> cues;
    std::vector<int> codes; // the codes alone, for comparing whole sequences
    std::function<void(const Entry&)> onCue;
};

// Everything a ButtonListener hears, in order: "click:id:button",
// "over:id:0|1", "up:id".
class RecordingButtonListener : public ButtonListener {
public:
    void ButtonClicked(int id, int button) override
    {
        calls.push_back("click:" + std::to_string(id) + ":" + std::to_string(button));
    }
    void OnButtonOver(int id, bool over) override
    {
        calls.push_back("over:" + std::to_string(id) + ":" + std::to_string(int(over)));
    }
    void OnMouseUp(int id) override { calls.push_back("up:" + std::to_string(id)); }
    std::vector<std::string> calls;
};

} // namespace testsupport
