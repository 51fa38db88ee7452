#pragma once
// Shared pieces of the dialog tests: the scene of a primary animation
// manager on an 800 by 600 dummy screen with the game clock and the input
// clock under the test's control, the demo data's dialog pictures and fonts,
// the sounds of cfg/sounds.cfg, and listeners and dialogs that record what
// they are told as short lines ("clicked 7 1 0", "set 7 3 0 1", "text 7 4 0
// Bob", "detached 7", "timesup 7").

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/CastMemberDialog.h"
#include "dialogs/CastMemberDialogImage.h"
#include "dialogs/DialogItem.h"
#include "dialogs/DialogSound.h"
#include "framework/scene/ScriptTestSupport.h"
#include "media/Font.h"
#include "media/Image.h"
#include "FakeClock.h"

namespace dialogtest {

using Log = std::vector<std::string>;

// The listener operations as log lines, with a prefix ("" for a listener,
// "self " for a dialog's own operations).
inline std::string Clicked(const std::string& prefix, int d, int i, int how)
{
    return prefix + "clicked " + std::to_string(d) + " " + std::to_string(i) + " " + std::to_string(how);
}

class RecordingListener : public DialogListener {
public:
    explicit RecordingListener(Log* sink = nullptr, std::string prefix = "")
        : _sink(sink ? sink : &log), _prefix(std::move(prefix))
    {}
    void DialogTimesUp(int d) override { Add("timesup " + std::to_string(d)); }
    void DialogButtonClicked(int d, int i, int how) override
    {
        _sink->push_back(Clicked(_prefix, d, i, how));
    }
    void DialogItemSet(int d, int i, int s, bool state) override
    {
        Add("set " + std::to_string(d) + " " + std::to_string(i) + " " + std::to_string(s) + " " +
            std::to_string(state ? 1 : 0));
    }
    void DialogItemSet(int d, int i, int s, std::string text) override
    {
        Add("text " + std::to_string(d) + " " + std::to_string(i) + " " + std::to_string(s) + " " + text);
    }
    void DialogDetached(int d) override { Add("detached " + std::to_string(d)); }
    Log log;

private:
    void Add(const std::string& line) { _sink->push_back(_prefix + line); }
    Log* _sink; // not owned; the test's log or this object's own
    std::string _prefix;
};

// A dialog that writes its own reports ("self ...") into a shared log.
template <class Base> class Recording : public Base {
public:
    Recording(Cast* scene, int id, Log* sink) : Base(scene, id, nullptr, nullptr), _self(sink, "self ") {}
    void DialogTimesUp(int d) override { _self.DialogTimesUp(d); }
    void DialogButtonClicked(int d, int i, int how) override { _self.DialogButtonClicked(d, i, how); }
    void DialogItemSet(int d, int i, int s, bool state) override { _self.DialogItemSet(d, i, s, state); }
    void DialogItemSet(int d, int i, int s, std::string text) override { _self.DialogItemSet(d, i, s, text); }
    void DialogDetached(int d) override { _self.DialogDetached(d); }
    bool ValidateCloseDialog(int itemId) override
    {
        return refuseClose ? false : Base::ValidateCloseDialog(itemId);
    }
    bool refuseClose = false;

private:
    RecordingListener _self;
};

using RecordingDialog = Recording<CastMemberDialog>;
using RecordingImageDialog = Recording<CastMemberDialogImage>;

// The primary manager's scene at 800 by 600, fonts and the dialog pictures.
class DialogTest : public scripttest::AnimationScriptTest {
protected:
    DialogTest() : AnimationScriptTest(800, 600) {}

    void SetUp() override
    {
        AnimationScriptTest::SetUp();
        ASSERT_EQ(TTF_Init(), 0);
        // Presses read the frames' clock, so that the attach block and
        // double clicks count the game time the test runs.
        _inputOnGame.reset(new testsupport::ScopedInputOnGameTicks(false));
        DialogSound::SetObserver([this](const std::string& name) { _played.push_back(name); });
        _sounds.reset(new ConfigFile("cfg/sounds.cfg"));
        _font.reset(new Font("fonts/DejaVuSans.ttf", 16));
        ASSERT_TRUE(_font->IsValid());
        for (const char* name : {"back", "ok", "cancel", "checkbox", "radio", "track_left", "track_right",
                                 "knob", "arrow_up", "arrow_down", "icons"})
            _pictures.emplace_back(new Image(std::string("images/dialog/") + name + ".png"));
        for (auto& picture : _pictures)
            ASSERT_NE(picture->GetCanvas(), nullptr);
    }

    void TearDown() override
    {
        DeleteDialogs();
        DialogSound::SetObserver(nullptr);
        _pictures.clear();
        _font.reset();
        _sounds.reset();
        _inputOnGame.reset();
        TTF_Quit();
        AnimationScriptTest::TearDown();
    }

    // Dialogs leave their scene before they go.
    template <class T> T* Keep(T* dialog)
    {
        _dialogs.push_back(dialog);
        return dialog;
    }
    void DeleteDialogs()
    {
        for (CastMemberDialog* dialog : _dialogs)
            if (dialog->GetCast())
                dialog->SetCast(nullptr);
        Scene()->EndAnimationCycle();
        for (CastMemberDialog* dialog : _dialogs)
            delete dialog;
        _dialogs.clear();
        // The items' tooltip balloons left the scene with their dialogs; they
        // go at the end of this cycle, while their fonts can still close.
        Scene()->EndAnimationCycle();
    }

    Image* Back() { return _pictures[0].get(); }
    Image* Ok() { return _pictures[1].get(); }
    Image* CancelPicture() { return _pictures[2].get(); }
    Image* CheckBox() { return _pictures[3].get(); }
    Image* Radio() { return _pictures[4].get(); }
    Image* TrackLeft() { return _pictures[5].get(); }
    Image* TrackRight() { return _pictures[6].get(); }
    Image* Knob() { return _pictures[7].get(); }
    Image* ArrowUp() { return _pictures[8].get(); }
    Image* ArrowDown() { return _pictures[9].get(); }
    Image* Icons() { return _pictures[10].get(); }
    Font* TextFont() { return _font.get(); }

    // Frames until the dialog's attach block (350 ms of the input clock) ends
    // and its fade-in is over: both count time, not frames, so 10 ms frames
    // do.
    void Settle() { StepTo(Now() + 400, 10); }
    // Pointer events go through the manager's queue and are handled at once.
    void Press(int x, int y, int button = 1)
    {
        _manager->MouseDown(x, y, button);
        _manager->ProcessMouseEvents();
    }
    void Release(int x, int y, int button = 1)
    {
        _manager->MouseUp(x, y, button);
        _manager->ProcessMouseEvents();
    }
    void Drag(int x, int y)
    {
        _manager->MouseDrag(x, y);
        _manager->ProcessMouseEvents();
    }
    void MoveMouse(int x, int y)
    {
        _manager->MouseMove(x, y);
        _manager->ProcessMouseEvents();
    }
    // Frames every step ms up to the time.
    void StepTo(Uint32 time, Uint32 step)
    {
        while (Now() < time)
            Frame(std::min(time, Now() + step));
    }
    void Click(int x, int y, int button = 1)
    {
        Press(x, y, button);
        Release(x, y, button);
    }
    // The centre of an item on the screen.
    static int CentreX(DialogItem* item) { return item->GetScreenX() + item->GetFrameWidth() / 2; }
    static int CentreY(DialogItem* item) { return item->GetScreenY() + item->GetFrameHeight() / 2; }

    std::unique_ptr<testsupport::ScopedInputOnGameTicks> _inputOnGame;
    std::unique_ptr<ConfigFile> _sounds;
    std::unique_ptr<Font> _font;
    std::vector<std::unique_ptr<Image>> _pictures;
    std::vector<CastMemberDialog*> _dialogs; // owned; deleted after leaving the scene
    Log _played;                             // the names of the sounds the dialogs played
};

} // namespace dialogtest
