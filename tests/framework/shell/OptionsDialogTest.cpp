// The options dialog in the running menu: volumes and their sliders, the
// full-screen and tooltip switches, Esc and OK, the version label and the
// game's hooks behind credits and relaxed mode; in a temporary user folder.
#include "framework/shell/ShellTestSupport.h"

#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/Debug.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "shell/OptionsDialog.h"

using shelltest::GameScriptDouble;
using shelltest::ShellFixture;
using State = AppScript::ShellState;

namespace {

// The fixture runs the whole shell up to the menu and opens the dialog by its button. The tests
// then call the dialog's handlers directly, as its items would, and compare the settings in memory
// with game.cfg on disk.
class OptionsFixture : public ShellFixture {
protected:
    OptionsDialog* OpenOptions(const std::string& settings)
    {
        Start("fullscreen=0\nallowloadingthread=0\n" + settings);
        // ASSERT needs a function that returns void, so a failure here is only recorded. The cast
        // below gives null when no options dialog is open, and the callers check for that.
        EXPECT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
        _script->ButtonClicked(AppScript::kOptionsButton, 1);
        Run(800); // past the fade-in
        return dynamic_cast<OptionsDialog*>(_script->GetOptionsDialog());
    }
    std::string GameCfgOnDisk()
    {
        // The raw text is compared, so any write that changes the file shows up, whichever key it
        // touches.
        return testsupport::ReadFile(platform::GetApplicationSupportFolder() + "game.cfg");
    }
    int SliderValue(OptionsDialog* dialog, int id) { return dialog->GetItemByID(id)->GetSliderValue(); }
};

// The table is used in both directions: for SliderOfVolume it holds a volume and the expected
// percentage, for VolumeOfSlider a percentage and the expected volume.
struct SliderCase {
    int stored;
    int shown;
};

TEST_F(OptionsFixture, SlidersShowTheStoredVolumesInPercent)
{
    // The scale is 128 to 100 with the fraction cut off: 127 * 100 / 128 is 99.2 and shows 99, and
    // a volume of 1 shows 0.
    const SliderCase cases[] = {{127, 99}, {64, 50}, {0, 0}, {1, 0}, {100, 78}};
    for (const SliderCase& c : cases)
        EXPECT_EQ(OptionsDialog::SliderOfVolume(c.stored), c.shown) << c.stored;
    // Back again, 99 * 128 / 100 is 126.7 and gives 126. A stored 127 thus does not survive the
    // way to the slider and back, and only a slider at 100 reaches 128.
    const SliderCase volumes[] = {{100, 128}, {99, 126}, {50, 64}, {0, 0}};
    for (const SliderCase& c : volumes)
        EXPECT_EQ(OptionsDialog::VolumeOfSlider(c.stored), c.shown) << c.stored;

    OptionsDialog* dialog = OpenOptions("soundsvol=127\nmusicvol=64\n");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SliderValue(dialog, OptionsDialog::kSoundsItem), 99);
    EXPECT_EQ(SliderValue(dialog, OptionsDialog::kMusicItem), 50);
}

TEST_F(OptionsFixture, ASliderAtTheTopGivesTheMixerItsMaximumAndStoresTheSettingsMaximum)
{
    OptionsDialog* dialog = OpenOptions("soundsvol=127\nmusicvol=64\n");
    ASSERT_NE(dialog, nullptr);
    const std::string before = GameCfgOnDisk();
    // At 100 the mixer gets 128, but the settings stop at 127, so the two checks below expect
    // different numbers for the same move.
    dialog->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kSoundsItem, 100, false);
    EXPECT_EQ(Sound::GetSystemVolume(), 128);
    EXPECT_EQ(_app->GetGameConfig()->GetSoundsVolume(), 127);
    EXPECT_EQ(_app->GetGameConfig()->GetMusicVolume(), 64) << "the sounds slider leaves the music alone";
    EXPECT_TRUE(dialog->Changed());
    EXPECT_EQ(GameCfgOnDisk(), before) << "nothing is written before OK";

    // 25 * 128 / 100 is 32, the number that OK must then write.
    dialog->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kMusicItem, 25, false);
    EXPECT_EQ(_app->GetGameConfig()->GetMusicVolume(), 32);
    dialog->DialogButtonClicked(AppScript::kOptionsDialog, OptionsDialog::kOkItem, 1);
    // A second reader opens the file afresh, so the value is known to be on disk and not just in
    // the settings object the dialog changed.
    ConfigFile written(platform::GetApplicationSupportFolder() + "game.cfg", false, false, false, true, false,
                       true);
    EXPECT_EQ(std::string(written.Value("game", "musicvol", "")), "32");
    EXPECT_FALSE(dialog->Changed());
}

TEST_F(OptionsFixture, EscPutsBackTheFullScreenSettingAndTheFollowingOkWritesNothing)
{
    OptionsDialog* dialog = OpenOptions("");
    ASSERT_NE(dialog, nullptr);
    ConfigFileGame* settings = _app->GetGameConfig();
    dialog->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kFullScreenItem, 1, true);
    EXPECT_TRUE(settings->GetFullScreen());
    // The dialog remembers the setting from before the change, here 0 for windowed. Once Esc has
    // put it back, the value is -1, which means nothing is remembered.
    EXPECT_EQ(dialog->SavedFullScreen(), 0);
    // Switching off and on again would store a 1 if each toggle saved the current setting, and Esc
    // would then restore the wrong one.
    dialog->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kFullScreenItem, 0, false);
    EXPECT_FALSE(settings->GetFullScreen());
    dialog->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kFullScreenItem, 1, true);
    EXPECT_EQ(dialog->SavedFullScreen(), 0) << "the setting from before the first toggle is kept";

    const std::string onDisk = GameCfgOnDisk();
    // Esc restores the setting, forgets the saved one and clears the changed mark. The OK that
    // follows therefore finds nothing to write, and the file stays as it was.
    dialog->EscKeyPressed();
    EXPECT_FALSE(settings->GetFullScreen());
    EXPECT_FALSE(dialog->Changed());
    EXPECT_EQ(dialog->SavedFullScreen(), -1);
    dialog->DialogButtonClicked(AppScript::kOptionsDialog, OptionsDialog::kOkItem, 1);
    EXPECT_EQ(GameCfgOnDisk(), onDisk);
    EXPECT_FALSE(Primary()->IsFullScreen());
}

TEST_F(OptionsFixture, ReportsBeforeTheDialogIsShownChangeNothing)
{
    Start("fullscreen=0\nallowloadingthread=0\nsoundsvol=90\n");
    ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    // This dialog is built and initialised by hand but not shown. Its items can already report
    // values in that state, and none of the three reports below may reach the settings or the
    // script.
    OptionsDialog dialog(_app, _script, _app->GetGameConfig(), _script->GetOptionsConfig(), nullptr, nullptr,
                         Primary()->GetCast(), AppScript::kOptionsDialog, nullptr, nullptr);
    dialog.Init(_script->GetOptionsConfig(), "dialog");
    const bool tooltips = _script->TooltipsOn();
    dialog.DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kSoundsItem, 10, false);
    dialog.DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kTooltipsItem, 0, false);
    dialog.DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kFullScreenItem, 1, true);
    EXPECT_EQ(_app->GetGameConfig()->GetSoundsVolume(), 90);
    EXPECT_FALSE(_app->GetGameConfig()->GetFullScreen());
    EXPECT_EQ(_script->TooltipsOn(), tooltips);
    EXPECT_FALSE(dialog.Changed());
}

TEST_F(OptionsFixture, TheVersionLabelTooltipsCreditsAndRelaxedModeReachTheirOwners)
{
    // The version is global and has to be set before the dialog opens, since the label already
    // carries it then. The last line of the test puts "Unknown" back for later tests.
    Debug::SetProductVersion("1.0");
    OptionsDialog* dialog = OpenOptions("");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetItemByID(OptionsDialog::kVersionItem), nullptr);
    EXPECT_EQ(dialog->GetItemByID(OptionsDialog::kVersionItem)->GetText(), "ver 1.0");
    EXPECT_NE(dialog->GetHighDetailConfig(), nullptr) << "the high-detail reader is handed in and kept";

    const bool tooltips = _script->TooltipsOn();
    dialog->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kTooltipsItem, 1, true);
    EXPECT_NE(_script->TooltipsOn(), tooltips);

    DialogItem* relaxedBox = dialog->GetItemByID(OptionsDialog::kRelaxedItem);
    ASSERT_NE(relaxedBox, nullptr);
    EXPECT_FALSE(relaxedBox->GetState()) << "no relaxed game under way";
    // The handler is called directly, with no click to tick the box, so the test ticks it first.
    // Otherwise the check that the handler clears it again would pass without proving anything.
    relaxedBox->SetState(true);
    dialog->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kRelaxedItem, 1, true);
    EXPECT_EQ(_script->relaxedShown, 0) << "no level under way: only the select sound";
    EXPECT_FALSE(relaxedBox->GetState()) << "and the box goes back: the click chose no mode";
    // The same report now leads to the game's relaxed mode, so the level alone makes the
    // difference between the two calls.
    _script->levelUnderWay = true;
    dialog->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kRelaxedItem, 1, true);
    EXPECT_EQ(_script->relaxedShown, 1);

    const std::string onDisk = GameCfgOnDisk();
    // The slider leaves a change waiting, so that credits would have something to write if it
    // saved the settings.
    dialog->DialogItemSet(AppScript::kOptionsDialog, OptionsDialog::kSoundsItem, 10, false);
    dialog->DialogButtonClicked(AppScript::kOptionsDialog, OptionsDialog::kCreditsItem, 1);
    EXPECT_EQ(_script->gameCredits, 1);
    EXPECT_EQ(GameCfgOnDisk(), onDisk) << "credits neither flush nor apply the settings";
    Debug::SetProductVersion("Unknown");
}

TEST_F(OptionsFixture, PressingOptionsTwiceReplacesTheFirstDialog)
{
    OptionsDialog* first = OpenOptions("");
    ASSERT_NE(first, nullptr);
    _script->ButtonClicked(AppScript::kOptionsButton, 1);
    Run(50);
    EXPECT_NE(_script->GetOptionsDialog(), nullptr);
    // The old pointer is only compared, not followed, because the second press has replaced that
    // dialog.
    EXPECT_NE(_script->GetOptionsDialog(), first);
    EXPECT_FALSE(Primary()->GetCast()->Contains(first));
}

// The middle of the music slider, where the mouse takes its knob.
SDL_Rect MusicKnob(OptionsDialog* dialog)
{
    DialogItem* slider = dialog->GetItemByID(OptionsDialog::kMusicItem);
    // Without a slider the point lies outside the screen, so MouseDown is not taken and the test
    // fails at its assertion instead of on a null pointer.
    if (!slider)
        return SDL_Rect{-1, -1, 0, 0};
    // The rectangle serves as a point, with no width or height. The casts are needed because its
    // fields are 16 bits wide and braces do not allow an int to be narrowed silently.
    return SDL_Rect{Sint16(slider->GetScreenX() + slider->GetFrameWidth() / 2),
                    Sint16(slider->GetScreenY() + slider->GetFrameHeight() / 2), 0, 0};
}

TEST_F(OptionsFixture, TheMusicSliderOverPlayingMusicLeavesItPlaying)
{
    OptionsDialog* dialog = OpenOptions("");
    ASSERT_NE(dialog, nullptr);
    // Without an audio device nothing plays, and the checks on playing and fading would say
    // nothing about the slider.
    if (!Music::IsMusicOn())
        GTEST_SKIP() << "no audio device here";
    ASSERT_TRUE(Music::IsPlaying()) << "the menu plays its music under the dialog";
    const SDL_Rect knob = MusicKnob(dialog);
    // The knob is pressed and released in place, since it is the press and the release that could
    // touch the music.
    ASSERT_TRUE(dialog->MouseDown(knob.x, knob.y, 1));
    dialog->MouseUp(knob.x, knob.y, 1);
    EXPECT_FALSE(Music::IsFadingOut()) << "the menu's music is not faded out on release";
    // Frames run on for a while, so that a stop that comes later than the release would be noticed
    // too.
    Run(1500);
    EXPECT_TRUE(Music::IsPlaying());
}

TEST_F(OptionsFixture, TheMusicSliderOverSilencePlaysTheMenuMusicAndFadesItOutOnRelease)
{
    OptionsDialog* dialog = OpenOptions("");
    ASSERT_NE(dialog, nullptr);
    if (!Music::IsMusicOn())
        GTEST_SKIP() << "no audio device here";
    // The menu's own music is stopped first, so what plays after the press can only be the
    // preview. The release fades that out, whereas in the test above it leaves the menu's music
    // alone.
    Music::Stop();
    ASSERT_FALSE(Music::IsPlaying());
    const SDL_Rect knob = MusicKnob(dialog);
    ASSERT_TRUE(dialog->MouseDown(knob.x, knob.y, 1));
    EXPECT_TRUE(Music::IsPlaying()) << "the preview";
    dialog->MouseUp(knob.x, knob.y, 1);
    EXPECT_TRUE(Music::IsFadingOut());
}

} // namespace
