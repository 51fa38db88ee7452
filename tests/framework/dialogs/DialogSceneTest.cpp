// An image dialog with every kind of item, shown by the real framework on
// the dummy screen and driven only by SDL events pushed into the queue: the
// pointer ticks a box, picks a radio button and a list line, scrolls the list,
// drags the slider and clicks a link; the keyboard types a name; OK closes
// the dialog. Frames are written into the build's picture folder
// (dialog_scene_<step>.png) for a person to look at.

#include "app/Framework.h"
#include "framework/app/FrameworkTestSupport.h"
#include "framework/dialogs/DialogTestSupport.h"
#include "framework/media/CanvasTestSupport.h"

#include <SDL.h>

#include <algorithm>

#include "dialogs/DialogAttributes.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "FakeClock.h"

using dialogtest::Log;
using dialogtest::RecordingImageDialog;
using dialogtest::RecordingListener;

namespace {

// Scrolls its list box with its arrow buttons, as dialogs with lists do.
class ListDialog : public RecordingImageDialog {
public:
    using RecordingImageDialog::RecordingImageDialog;
    // Hands the click to the recording base first, so the log has it before the list moves. Items
    // 14 and 15 are the arrow buttons that the test adds; other numbers only get recorded.
    void DialogButtonClicked(int d, int i, int how) override
    {
        RecordingImageDialog::DialogButtonClicked(d, i, how);
        if (i == 14 && GetListboxItem())
            GetListboxItem()->ListBoxScrollUp();
        if (i == 15 && GetListboxItem())
            GetListboxItem()->ListBoxScrollDown();
    }
};

// Runs the framework against a clock that moves only when Frames moves it, so fades and repeats
// take the same number of frames on any machine.
class DialogScene : public frameworktest::FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        // The clock and the input time are replaced before Start(), so the framework never sees
        // real time.
        _clock.reset(new testsupport::ScopedFakeClock(50000, 50000));
        _inputOnGame.reset(new testsupport::ScopedInputOnGameTicks());
        Start();
        ASSERT_NE(_app->GetAnimationManager(), nullptr);
        _sounds.reset(new ConfigFile("cfg/sounds.cfg"));
        _font.reset(new Font("fonts/DejaVuSans.ttf", 16));
        // The order matters: Picture(i) takes a place in this list, from 0 for the back and 1 for
        // OK up to 10 for the icons.
        for (const char* name : {"back", "ok", "cancel", "checkbox", "radio", "track_left", "track_right",
                                 "knob", "arrow_up", "arrow_down", "icons"})
            _pictures.emplace_back(new Image(std::string("images/dialog/") + name + ".png"));
        _backdrop.reset(new Image(std::string("images/background.png")));
    }
    // Takes things down from user to used: the dialog, the skin it draws from, then the pictures.
    // The framework stops before the fake clock goes, as it reads its time there.
    void TearDown() override
    {
        if (_dialog) {
            // The dialog has to be out of the scene, and the running cycle ended, before it is
            // deleted; otherwise the scene could still reach it.
            _dialog->SetCast(nullptr);
            Scene()->EndAnimationCycle();
            delete _dialog;
        }
        _skin.reset();
        // The scene only borrows the backdrop, so it has to let go before the picture is freed.
        Scene()->SetBackground(nullptr);
        _pictures.clear();
        _backdrop.reset();
        _font.reset();
        _sounds.reset();
        FrameworkFixture::TearDown();
        _inputOnGame.reset();
        _clock.reset();
    }

    Cast* Scene() { return _app->GetAnimationManager()->GetCast(); }
    Image* Picture(int i) { return _pictures[size_t(i)].get(); }

    // Passes of the main loop, 20 ms of game time each: the queued SDL
    // events are handed to the framework, then it runs a frame.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            testsupport::GameTicks() += 20;
            SDL_Event e;
            // Empties the whole queue before the one frame, so events pushed together are handled
            // with no frame between them. Helpers that need a frame in between have to call Frames
            // themselves.
            while (SDL_PollEvent(&e))
                _app->OnEvent(&e);
            _app->DoIt();
        }
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }
    void Button(Uint8 type, int x, int y)
    {
        SDL_Event e = {};
        e.type = type;
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = Uint16(x);
        e.button.y = Uint16(y);
        Push(e);
    }
    void Motion(int x, int y, bool held)
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = Uint16(x);
        e.motion.y = Uint16(y);
        // The held button is part of the motion event itself; this is what makes a move a drag.
        e.motion.state = held ? SDL_BUTTON(SDL_BUTTON_LEFT) : 0;
        Push(e);
    }
    // Moves first so that the item is hovered before the press, and gives press and release a
    // frame each, as a real click would have.
    void ClickAt(int x, int y)
    {
        Motion(x, y, false);
        Frames(1);
        Button(SDL_MOUSEBUTTONDOWN, x, y);
        Frames(1);
        Button(SDL_MOUSEBUTTONUP, x, y);
        Frames(2);
    }
    // The key and the character travel separately: sym names the key and unicode carries what is
    // typed. The release reuses the event, so only its type and state change.
    void Type(SDLKey key, Uint16 unicode)
    {
        SDL_Event e = {};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        e.key.keysym.unicode = unicode;
        Push(e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        Push(e);
        Frames(1);
    }
    // Goes by the size of one frame, since a button's picture holds several columns side by side.
    static std::pair<int, int> CentreOf(DialogItem* item)
    {
        return {item->GetScreenX() + item->GetFrameWidth() / 2,
                item->GetScreenY() + item->GetFrameHeight() / 2};
    }
    void Snapshot(const std::string& step)
    {
        canvastest::SavePng(SDL_GetVideoSurface(),
                            testsupport::OutputDir() + "/dialog_scene_" + step + ".png");
    }

    // Game and input time on one counter, as the framework's main loop reads them.
    std::unique_ptr<testsupport::ScopedFakeClock> _clock;
    std::unique_ptr<testsupport::ScopedInputOnGameTicks> _inputOnGame;
    std::unique_ptr<ConfigFile> _sounds;
    std::unique_ptr<Font> _font;
    std::vector<std::unique_ptr<Image>> _pictures;
    std::unique_ptr<Image> _backdrop;
    std::unique_ptr<DialogAttributes> _skin;
    ListDialog* _dialog = nullptr; // owned
    Log _log;
};

TEST_F(DialogScene, EveryItemKindWorksThroughPushedEvents)
{
    // The scene keeps a plain pointer; the fixture owns the picture and clears the pointer in
    // TearDown.
    Scene()->SetBackground(_backdrop.get());
    // The skin gives the back picture, the box pictures and the icons.
    _skin.reset(new DialogAttributes(_font.get(), _font.get(), nullptr));
    Image* slots[DialogAttributes::kImageCount] = {};
    slots[DialogAttributes::kBackImage] = Picture(0);
    slots[DialogAttributes::kRadioImage] = Picture(4);
    slots[DialogAttributes::kCheckBoxImage] = Picture(3);
    slots[DialogAttributes::kIconImage] = Picture(10);
    _skin->InitImages(slots);
    _skin->InitOtherAttributes(0, 1);
    _dialog = new ListDialog(Scene(), 42, &_log);
    RecordingListener listener(&_log);
    ListDialog& d = *_dialog;
    d.SetAttributes(_skin.get());
    d.SetListener(&listener);
    d.InitTextFont(_font.get(), Color(240, 240, 240), 1, Color(0, 0, 0));
    d.InitButton(Picture(1), FrPoint(200, 256), 1, 1);
    d.InitButton(Picture(2), FrPoint(300, 256), 2, 2);
    // 200 ms are ten passes of Frames, which is why the test waits twelve at the end.
    d.SetFadeOutTime(200);

    Color white(240, 240, 240);
    Color ink(20, 20, 30);
    Color paper(250, 248, 240);
    Color hilight(233, 196, 106);
    Color link(120, 200, 255);
    d.AddText("Dialog items", 0, 8, 0, white, _font.get(), 2, 400);                    // 1 text
    d.AddLine(16, 44, 368, 2, Color(233, 196, 106), 0);                                // 2 line
    d.AddIcon(1);                                                                      // 8 icon
    d.AddImage(Picture(10), 350, 52, 3, 2, true, 5, 1, 0);                             // 6 image
    DialogItem* box = d.AddCheckBox("Music", 16, 56, 10, false, 8, false, Picture(3)); // 4 check box
    // Slow and Fast share number 11 and so form a group; the sub-numbers 1 and 2 tell them apart
    // in the log.
    DialogItem* slow = d.AddRadioButton("Slow", 16, 86, 11, 1, true, white, _font.get(), false, Picture(4));
    DialogItem* fast = d.AddRadioButton("Fast", 110, 86, 11, 2, false, white, _font.get(), false, Picture(4));
    DialogItem* name = d.AddTextInput("", 16, 118, 170, 28, 12, _font.get(), ink, paper, 8, true, 0); // 9
    std::vector<std::string> players = {"Anna", "Bram", "Cleo", "Dara", "Emil", "Fenna"};
    // The list is sized by the font to show three of its six lines, which leaves something to
    // scroll.
    const int row = _font->TextDim("L").h;
    DialogItem* list =
        d.AddListBox(players, 0, 200, 56, 130, row * 3 + 8, 13, _font.get(), ink, paper, hilight, 16);
    DialogItem* up = d.AddCustomButton(Picture(8), 332, 56, 14, 4, 0); // 7 custom
    DialogItem* down = d.AddCustomButton(Picture(9), 332, 56 + row * 3 - 18, 15, 4, 0);
    // The dialog is told which buttons are its arrows before CheckArrows looks at them.
    d.SetUpArrowItem(up);
    d.SetDownArrowItem(down);
    for (int i : {5, 6, 7})
        d.SetTransparency(Picture(i));
    DialogItem* slider = d.AddSlider(Picture(5), Picture(6), Picture(7), 20, true, 0, 16, 160, 16); // 11
    DialogItem* more = d.AddClickableText("More...", 200, 160, link, _font.get(), 17);              // 12
    d.AddTextBox("Items report to the dialog and its listener.@OK commits, Cancel reverts.", 16, 190, white,
                 _font.get(), 0, Dimension(368, 60), 0, 18); // 13 text box
    ASSERT_TRUE(box && slow && fast && name && list && up && down && slider && more);
    // With no indent the knob travels the full track, which the drag's arithmetic further down
    // assumes.
    slider->SetIndent(0);
    d.CheckArrows();
    ASSERT_TRUE(d.Show(0, 0, -1, -1, false, 0));
    // Fourteen items added here plus OK and Cancel, which InitButton prepared.
    ASSERT_EQ(d.GetItems().size(), 16u);
    // The dialog's place is read back after showing, and clicks are computed from it, so no screen
    // position is fixed in the test.
    const int dx = d.GetX();
    const int dy = d.GetY();
    Frames(25);
    Snapshot("0_shown");

    ClickAt(dx + 16 + 5, dy + 56 + 5);
    EXPECT_TRUE(box->GetState());
    ClickAt(fast->GetScreenX() + 5, fast->GetScreenY() + 5);
    EXPECT_TRUE(fast->GetState());
    EXPECT_FALSE(slow->GetState());
    ClickAt(name->GetScreenX() + 20, name->GetScreenY() + 10);
    // SDL's key codes for small letters equal their character codes, so the cast is enough. Typing
    // "zel", erasing the l and adding an o leaves "zeo".
    for (char c : std::string("zel"))
        Type(static_cast<SDLKey>(c), static_cast<Uint16>(c));
    Type(SDLK_BACKSPACE, 8);
    Type(SDLK_o, 'o');
    EXPECT_EQ(name->GetText(), "zeo");
    // One and a half rows down is the middle of the second line, which is Bram while the list is
    // not scrolled.
    ClickAt(list->GetScreenX() + 40, list->GetScreenY() + row + row / 2);
    EXPECT_EQ(list->GetListBoxSelectedText(), "Bram");
    // The click travels through DialogButtonClicked with number 15, which scrolls the list by one
    // line.
    ClickAt(CentreOf(down).first, CentreOf(down).second);
    EXPECT_EQ(list->GetListBoxScrollPos(), 1);
    Frames(10);
    Snapshot("1_edited");

    // The slider follows a drag from its knob to the right end.
    const int knobX = slider->GetScreenX() + 8 + (160 - 16) * 20 / 100;
    // At the value 20 the knob has moved 144 x 20 / 100 = 28 pixels, so its middle is 8 + 28 = 36
    // from the slider's left edge.
    const int knobY = slider->GetScreenY() + 8;
    Motion(knobX, knobY, false);
    Frames(1);
    Button(SDL_MOUSEBUTTONDOWN, knobX, knobY);
    Frames(1);
    // Steps of 20 from 36 end at 156, past the 152 where the knob's middle meets the end of its
    // travel. The value is therefore 100 before the button is released.
    for (int x = knobX; x <= slider->GetScreenX() + 160; x += 20) {
        Motion(x, knobY, true);
        Frames(1);
    }
    Button(SDL_MOUSEBUTTONUP, slider->GetScreenX() + 160, knobY);
    Frames(2);
    EXPECT_EQ(slider->GetSliderValue(), 100);
    ClickAt(more->GetScreenX() + 10, more->GetScreenY() + 8);
    EXPECT_NE(std::find(_log.begin(), _log.end(), "clicked 42 17 1"), _log.end());
    Motion(dx + 240, dy + 270, false);
    Frames(10);
    Snapshot("2_before_ok");

    // Drops the reports made so far, so the comparison holds only what pressing OK sets off.
    _log.clear();
    DialogItem* ok = d.GetItemByID(1);
    ClickAt(CentreOf(ok).first, CentreOf(ok).second);
    // OK commits the waiting values in the order of the items and reports its own click last. Each
    // report comes twice, first from the dialog itself and then from the listener. The radio group
    // sends a line per button: Slow off, then Fast on. The slider is absent here.
    const Log expected = {"self set 42 10 0 1",  "set 42 10 0 1", "self set 42 11 1 0",    "set 42 11 1 0",
                          "self set 42 11 2 1",  "set 42 11 2 1", "self text 42 12 0 zeo", "text 42 12 0 zeo",
                          "self clicked 42 1 1", "clicked 42 1 1"};
    EXPECT_EQ(_log, expected);
    Snapshot("3_fading");
    // The fade-out ends the showing: detached, and out of the scene.
    Frames(12);
    // The dialog is still allocated at this point, only no longer shown; TearDown deletes it.
    EXPECT_EQ(Scene()->GetDialog(), nullptr);
    EXPECT_FALSE(Scene()->Contains(_dialog));
    EXPECT_EQ(_log.back(), "detached 42");
    Snapshot("4_closed");
}

} // namespace
