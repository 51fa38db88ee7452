// Dialog controls read from configuration sections: the factory, the common
// and kind keys with their defaults, the items they make, the controls
// section of a dialog, radio groups and frame animations.

#include "framework/dialogs/DialogTestSupport.h"

#include "dialogs/Control.h"
#include "dialogs/ControlAnimation.h"
#include "dialogs/ControlBackground.h"
#include "dialogs/ControlButton.h"
#include "dialogs/ControlInput.h"
#include "dialogs/ControlLine.h"
#include "dialogs/ControlRadioSet.h"
#include "dialogs/ControlSlider.h"
#include "foundation/ConfigFile.h"

using namespace dialogtest;

namespace {

// The sections every test may use: pictures of the demo data and a font.
const char* const kCommon = R"([ok]
type=button
img=images/dialog/ok.png
pos=10,200
[ok2]
type=button
img=images/dialog/ok.png
pos=100,200
enter=1
id=7
[cancel]
type=button
img=images/dialog/cancel.png
pos=190,200
enter=1
esc=1
id=8
exitcode=2
[back]
type=background
img=images/dialog/back.png
[name]
type=input
font=fonts/DejaVuSans.ttf
fontsize=16
pos=10,40
dim=200,30
[spin]
type=animation
img=images/dialog/icons.png
frames=4
loops=3
speed=50
pos=300,10
)";

// Writes the text to a file in the test's directory and opens it as a configuration, which the
// caller owns. Tests that make several files in one directory need a different name for each.
std::unique_ptr<ConfigFile> WriteConfig(testsupport::TempDir& dir, const std::string& name,
                                        const std::string& text)
{
    const std::string path = dir.File(name);
    testsupport::WriteFile(path, text);
    return std::unique_ptr<ConfigFile>(new ConfigFile(path));
}

// The type must match in full and in case: "Button" gives no control although "button" does, and a
// type the factory does not know, such as "shape", gives null instead of stopping the program.
TEST(ControlFactory, TypesAreMatchedExactly)
{
    testsupport::TempDir dir;
    auto cfg = WriteConfig(dir, "f.cfg",
                           "[a]\ntype=button\n[b]\ntype=Button\n[c]\ntype=radioset\n[d]\ntype=listbox\n"
                           "[e]\ntype=shape\n[f]\ntype=background\n");
    struct Case {
        const char* section;
        int kind; // 0: no control
    };
    for (const Case& c : {Case{"a", CONTROL_BUTTON}, Case{"b", 0}, Case{"c", CONTROL_RADIOSET},
                          Case{"d", CONTROL_LISTBOX}, Case{"e", 0}, Case{"f", CONTROL_BACKGROUND}}) {
        std::unique_ptr<Control> control(Control::CreateControlFromConfig(cfg.get(), c.section));
        // A null result counts as 0, the value the table uses for no control.
        EXPECT_EQ(control ? control->GetKind() : 0, c.kind) << c.section;
    }
}

TEST(ControlFactoryDeathTest, ASectionWithoutTypeStopsTheProgramNamingFileAndSection)
{
    // In this style the death test starts the test program afresh for the child, which then runs
    // this test again from its beginning up to the dying statement.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    testsupport::TempDir dir;
    auto cfg = WriteConfig(dir, "dtype.cfg", "[notype]\npos=1,2\n");
    // The pattern is searched in the child's error output and fixes the order: the failed
    // condition, then the file, then the section. The doubled backslashes leave escaped
    // parentheses for the regular expression.
    EXPECT_DEATH(Control::CreateControlFromConfig(cfg.get(), "notype"),
                 "type != W\\(\"0\"\\).*dtype.cfg.*notype");
}

// Fixture for controls loaded one at a time or through a dialog's controls section. A test builds
// a configuration, loads controls from it and adds them to a dialog, because the items appear only
// with AddTo.
class Controls : public DialogTest {
protected:
    // Puts the test's own sections after the common ones, so names such as "ok" and "name" work in
    // every configuration. The counter rises before use, giving c1.cfg, c2.cfg and so on, so two
    // configurations of one test never share a file.
    std::unique_ptr<ConfigFile> Config(const std::string& extra)
    {
        return WriteConfig(_dir, "c" + std::to_string(++_files) + ".cfg", std::string(kCommon) + extra);
    }
    // The text font is set before the dialog is handed out, so it is in place when a test adds its
    // first control. Calls made in one test share the fixture's log.
    RecordingDialog* Dialog()
    {
        RecordingDialog* dialog = Keep(new RecordingDialog(Scene(), 7, &_log));
        dialog->InitTextFont(TextFont(), Color(255, 255, 255), 0, Color(0, 0, 0));
        return dialog;
    }
    // Makes the control directly, without the factory, so the section's type key does not choose
    // the class here; T must fit the section. The result of Load is dropped, and a test that needs
    // it calls Load itself.
    template <class T> std::unique_ptr<T> Loaded(ConfigFile* cfg, const std::string& section)
    {
        std::unique_ptr<T> control(new T());
        control->Load(cfg, section);
        return control;
    }
    int _files = 0;
    Log _log;
};

TEST_F(Controls, CommonKeysAndTheirDefaultsReachTheItem)
{
    auto cfg = Config("[plain]\ntype=button\nimg=images/dialog/ok.png\n"
                      "[two]\ntype=button\nimg=images/dialog/ok.png\nnomargins=2\npin=5\n"
                      "[one]\ntype=button\nimg=images/dialog/ok.png\nnomargins=1\nvisible=0\nenabled=0\n");
    RecordingDialog* dialog = Dialog();
    auto plain = Loaded<ControlButton>(cfg.get(), "plain");
    // The section has neither pos nor exitcode, so these are the defaults: -1 for both coordinates
    // and 1 for the exit code.
    EXPECT_EQ(plain->GetPos().x, -1);
    EXPECT_EQ(plain->GetPos().y, -1);
    EXPECT_EQ(plain->GetExitCode(), 1);
    auto two = Loaded<ControlButton>(cfg.get(), "two");
    EXPECT_FALSE(two->GetNoMargins()) << "only exactly 1 switches the margins off";
    EXPECT_EQ(two->GetPin(), 5);
    auto one = Loaded<ControlButton>(cfg.get(), "one");
    EXPECT_TRUE(one->GetNoMargins());
    // The item does not exist before AddTo, which carries visible=0 and enabled=0 over to it.
    one->AddTo(dialog);
    ASSERT_NE(one->GetItem(), nullptr);
    EXPECT_FALSE(one->GetItem()->GetVisible());
    EXPECT_TRUE(one->GetItem()->GetInactive());
    EXPECT_EQ(one->GetW(), 80);
    // The common "name" section sets no id and no limit on its length, so 6 and 12 are defaults,
    // and both must reach the item.
    auto input = Loaded<ControlInput>(cfg.get(), "name");
    EXPECT_EQ(input->GetID(), 6) << "an input without id";
    input->AddTo(dialog);
    ASSERT_NE(input->GetItem(), nullptr);
    EXPECT_EQ(input->GetItem()->GetID(), 6);
    EXPECT_EQ(input->GetItem()->GetMaxChars(), 12);
}

TEST_F(Controls, ALineIncludesBothCornersAndASliderWithoutOrientationIsUpright)
{
    auto cfg =
        Config("[dot]\ntype=line\nupperleft=10,10\nlowerright=10,10\n"
               "[bar]\ntype=line\nupperleft=5,6\nlowerright=104,7\ncol=1,2,3\n"
               "[upright]\ntype=slider\nleftimage=images/dialog/track_left.png\n"
               "rightimage=images/dialog/track_right.png\nknobimage=images/dialog/knob.png\n"
               "[across]\ntype=slider\nleftimage=images/dialog/track_left.png\n"
               "rightimage=images/dialog/track_right.png\nknobimage=images/dialog/knob.png\norientation=1\n"
               "knoboffset=3\n");
    // Both end points count, so a size is the difference plus one: 10 - 10 + 1 = 1 for the dot,
    // and for the bar 104 - 5 + 1 = 100 wide and 7 - 6 + 1 = 2 high.
    auto dot = Loaded<ControlLine>(cfg.get(), "dot");
    EXPECT_EQ(dot->GetW(), 1);
    EXPECT_EQ(dot->GetH(), 1);
    auto bar = Loaded<ControlLine>(cfg.get(), "bar");
    EXPECT_EQ(bar->GetW(), 100);
    EXPECT_EQ(bar->GetH(), 2);
    RecordingDialog* dialog = Dialog();
    bar->AddTo(dialog);
    EXPECT_EQ(bar->GetItem()->GetLineWidth(), 100);
    EXPECT_FALSE(Loaded<ControlSlider>(cfg.get(), "upright")->IsHorizontal());
    auto across = Loaded<ControlSlider>(cfg.get(), "across");
    EXPECT_TRUE(across->IsHorizontal());
    across->AddTo(dialog);
    // The section names no starting value, so 50 is the default, while knoboffset=3 arrives as the
    // item's indent.
    EXPECT_EQ(across->GetItem()->GetSliderValue(), 50);
    EXPECT_EQ(across->GetItem()->GetIndent(), 3);
    EXPECT_EQ(across->GetW(), 160);
}

TEST_F(Controls, BackgroundFadeTimesAreAtLeastOneMillisecond)
{
    // The demo data's global fade time would stand in for missing keys.
    ConfigFile::DeleteGlobalConfigs();
    auto cfg = Config("[b1]\ntype=background\nimg=images/dialog/back.png\n"
                      "[b2]\ntype=background\nimg=images/dialog/back.png\nfadetime=300\n"
                      "[b3]\ntype=background\nimg=images/dialog/back.png\nfadetime=300\nfadeintime=0\n"
                      "[b4]\ntype=background\nimg=images/dialog/back.png\nfadeouttime=-5\nshadow=3,4\n");
    struct Case {
        const char* section;
        int in;
        int out;
    };
    // Without any key both times are 1. fadetime=300 sets both, and a key for one direction
    // overrides it for that direction alone: fadeintime=0 in b3 is raised to 1 while the fade-out
    // stays 300. The -5 of b4 is raised to 1 as well.
    for (const Case& c : {Case{"b1", 1, 1}, Case{"b2", 300, 300}, Case{"b3", 1, 300}, Case{"b4", 1, 1}}) {
        auto back = Loaded<ControlBackground>(cfg.get(), c.section);
        EXPECT_EQ(back->GetFadeInTime(), c.in) << c.section;
        EXPECT_EQ(back->GetFadeOutTime(), c.out) << c.section;
        // Each case gets a new dialog, so a fade time left by the case before cannot satisfy the
        // check.
        RecordingDialog* dialog = Dialog();
        back->AddTo(dialog);
        EXPECT_EQ(dialog->GetFadeInTime(), c.in) << c.section;
        EXPECT_EQ(back->GetItem(), nullptr) << "a background makes no item";
    }
    auto b4 = Loaded<ControlBackground>(cfg.get(), "b4");
    EXPECT_EQ(b4->GetShadow().x, 3);
    EXPECT_EQ(b4->GetW(), 400);
}

TEST_F(Controls, AControlsSectionMakesItemsInKeyOrderAndTheLaterEnterWins)
{
    // The keys stand out of order on purpose. Sorted they give a=back, b=name, c=ok2, d=cancel,
    // e=ok: five controls but four items, since the background makes none.
    auto cfg = Config("[controls]\nc=ok2\nb=name\na=back\nd=cancel\ne=ok\n");
    RecordingDialog* dialog = Dialog();
    EXPECT_EQ(dialog->AddControlsFromConfig(cfg.get(), "controls"), 5);
    ASSERT_EQ(dialog->GetControls().size(), 5u);
    EXPECT_EQ(dialog->GetControls().front()->GetKind(), CONTROL_BACKGROUND) << "sorted by key";
    // Compares pointers: the background control is the very object in the dialog's list, not a
    // copy.
    EXPECT_EQ(dialog->GetBackgroundControl(), dialog->GetControls().front());
    ASSERT_EQ(dialog->GetItems().size(), 4u);
    EXPECT_EQ(dialog->GetItems().front()->GetID(), 6) << "the input of key b comes first";
    // ok2 (id 7) claims Enter first and cancel (id 8) takes it over. The ok button is added last
    // but has no enter key, so it changes nothing.
    EXPECT_EQ(dialog->GetEnterKeyItem()->GetID(), 8) << "of two enter=1 buttons the later wins";
    EXPECT_EQ(dialog->GetEscKeyItem()->GetID(), 8);
}

TEST_F(Controls, ControlsWithoutAnItemLeaveItAloneAndLogTheirSection)
{
    auto cfg = Config("[nopic]\ntype=button\nimg=\n"
                      "[nostr]\ntype=label\n");
    RecordingDialog* dialog = Dialog();
    auto button = Loaded<ControlButton>(cfg.get(), "nopic");
    // Loaded dropped the first result, so the same control is loaded again to see that an empty
    // img makes Load fail. AddTo must still cope with such a control.
    EXPECT_FALSE(button->Load(cfg.get(), "nopic"));
    button->AddTo(dialog);
    EXPECT_EQ(button->GetItem(), nullptr);
    EXPECT_EQ(button->GetW(), 0);
    // Made by hand so that the result of its first Load can be checked.
    std::unique_ptr<ControlLabel> label(new ControlLabel());
    EXPECT_FALSE(label->Load(cfg.get(), "nostr")) << "a label without str keeps one blank";
    EXPECT_EQ(label->GetText(), " ");
    // Only the button was added to this dialog, so the empty list shows that its AddTo left no
    // item behind.
    EXPECT_TRUE(dialog->GetItems().empty());
}

TEST_F(Controls, ARadioGroupStacksItsButtonsOneFontHeightApart)
{
    auto cfg =
        Config("[speed]\ntype=radioset\nfont=fonts/DejaVuSans.ttf\nfontsize=20\nimg=images/dialog/radio.png\n"
               "text1=Slow\ntext2=Normal\ntext3=Fast\npos=20,100\nid=4\nsubid=10\nsetsubid=11\n"
               "[pair]\ntype=radioset\nfont=fonts/DejaVuSans.ttf\nimg=images/dialog/radio.png\n"
               "text1=Yes\ntext2=_end_\ntext3=Never\npos=20,-1\nid=5\n");
    RecordingDialog* dialog = Dialog();
    auto speed = Loaded<ControlRadioSet>(cfg.get(), "speed");
    ASSERT_EQ(speed->GetTexts().size(), 3u);
    speed->AddTo(dialog);
    // The height is read from the loaded font, so the expected rows follow the font instead of a
    // fixed number.
    const int h = speed->GetFont()->GetH();
    ASSERT_EQ(speed->GetRadioItems().size(), 3u);
    // The buttons stand at 100, 100 + h and 100 + 2h and count their sub-ids up from subid: 10,
    // 11, 12.
    for (int i = 0; i < 3; ++i) {
        DialogItem* item = speed->GetRadioItems()[size_t(i)];
        EXPECT_EQ(item->GetY(), 100 + h * i) << i;
        EXPECT_EQ(item->GetSubID(), 10 + i) << i;
    }
    EXPECT_EQ(speed->GetPos().y, 100 + 3 * h) << "the control's own y moves on";
    // setsubid=11 selects the second button, "Normal", in the group with id 4.
    EXPECT_EQ(dialog->GetActiveRadioItemSubID(4), 11);
    // A group makes several items but GetItem gives only one, the last made; the others are
    // reached through GetRadioItems.
    EXPECT_EQ(speed->GetItem(), speed->GetRadioItems().back());
    auto pair = Loaded<ControlRadioSet>(cfg.get(), "pair");
    // text3 is present in the section but comes after _end_, so it is not taken.
    EXPECT_EQ(pair->GetTexts().size(), 1u) << "a text of _end_ ends the list";
    pair->AddTo(dialog);
    // A y of -1 goes to the first item as it is.
    EXPECT_EQ(pair->GetRadioItems().front()->GetY(), -1);
}

TEST_F(Controls, AnAnimationStepsThroughItsLoopsAndStopsOnColumnZero)
{
    auto cfg =
        Config("[still]\ntype=animation\nimg=images/dialog/icons.png\nframes=4\nloops=0\n"
               "[back4]\ntype=animation\nimg=images/dialog/icons.png\nframes=4\nloops=1\n"
               "[noisy]\ntype=animation\nimg=images/dialog/icons.png\nframes=4\nloops=2\nsound=AU_TYPECLICK\n"
               "[quiet]\ntype=animation\nimg=images/dialog/icons.png\nframes=4\nloops=1\nsound=none\n");
    RecordingDialog* dialog = Dialog();
    auto spin = Loaded<ControlAnimation>(cfg.get(), "spin");
    spin->AddTo(dialog);
    unsigned int now = dialog->GetCurTime();
    std::vector<int> shown;
    // Twenty calls 50 ms apart are more than the 4 frames x 3 loops = 12 steps need. Whether it
    // runs is read before Animate, so the last step, which also stops the animation, is still
    // recorded.
    for (int i = 0; i < 20; ++i, now += 50) {
        const bool running = spin->IsRunning();
        spin->Animate(now, false);
        if (running)
            shown.push_back(spin->GetItem()->GetColumn());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0})) << "12 steps";
    EXPECT_EQ(spin->GetItem()->GetColumn(), 0);
    EXPECT_FALSE(spin->IsRunning());
    spin->Animate(now + 1000, false);
    EXPECT_EQ(spin->GetItem()->GetColumn(), 0) << "stopped";

    // With loops=0 the animation never starts, so even 500 ms later it stands on frame 0.
    auto still = Loaded<ControlAnimation>(cfg.get(), "still");
    still->AddTo(dialog);
    still->Animate(dialog->GetCurTime() + 500, false);
    EXPECT_EQ(still->GetCurrentFrame(), 0);
    EXPECT_FALSE(still->IsRunning());

    auto back = Loaded<ControlAnimation>(cfg.get(), "back4");
    back->AddTo(dialog);
    // The second argument plays backwards. The first step is due at once, so a call at the
    // dialog's current time already wraps from 0 to the last of the four frames.
    back->Animate(dialog->GetCurTime(), true);
    EXPECT_EQ(back->GetItem()->GetColumn(), 3) << "backwards from 0";

    for (const char* section : {"noisy", "quiet"}) {
        auto anim = Loaded<ControlAnimation>(cfg.get(), section);
        anim->AddTo(dialog);
        unsigned int t = dialog->GetCurTime();
        std::vector<int> soundAt;
        for (int i = 0; i < 8; ++i, t += 100) {
            // Taken before Animate, since the call may move on to the next frame and the sound
            // belongs to the frame being left.
            const int leaving = anim->GetCurrentFrame();
            const size_t before = _played.size();
            anim->Animate(t, false);
            // Comparing sizes around the call leaves out sounds played earlier, such as those of
            // the section before.
            if (_played.size() > before)
                soundAt.push_back(leaving);
        }
        // Two loops leave column 1 twice, hence two entries. The value "none" counts as no sound,
        // so the quiet section must add nothing.
        if (std::string(section) == "noisy") {
            EXPECT_EQ(soundAt, (std::vector<int>{1, 1})) << "once per cycle, leaving column 1";
        } else {
            EXPECT_TRUE(soundAt.empty());
        }
    }
}

} // namespace
