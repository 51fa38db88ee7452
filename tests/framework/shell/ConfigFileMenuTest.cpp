// The main-menu reader: buttons, animations, theme keys, the number
// separator and the rating titles, with the defaults that tell the fixed
// buttons from the start and update buttons.
#include "shell/ConfigFileMenu.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Framework.h"
#include "media/Image.h"

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

// Each test writes its menu and skin texts as files in a temporary folder of its own, builds a
// ConfigFileMenu from them and looks at the fields it filled. The dummy screen is opened first
// because several of the menus name pictures to load.
class MenuReader : public ::testing::Test {
protected:
    void SetUp() override { testsupport::OpenDummyScreen(64, 64); }
    void TearDown() override { SDL_Quit(); }

    // Each text gets a file of its own: a file once read leaves its
    // scrambled twin, which later reads of the same name would prefer.
    ConfigFile* Skin(const std::string& text)
    {
        // Skin and Menu share one counter, so a name is not used twice within a test. A test's
        // first reader gets numbers 1 and 2, whichever of the two arguments the compiler evaluates
        // first, and the different prefixes keep the files apart as well.
        const std::string path = _dir.File("skin" + std::to_string(++_files) + ".cfg");
        testsupport::WriteFile(path, text);
        // The fixture owns the skin and keeps one at a time: the next call destroys the one
        // before, and a pointer to it dangles. A test with several menus therefore lets each one
        // go out of scope before it calls Skin again.
        _skin.reset(new ConfigFile(path));
        return _skin.get();
    }
    std::string Menu(const std::string& text)
    {
        const std::string path = _dir.File("menu" + std::to_string(++_files) + ".cfg");
        testsupport::WriteFile(path, text);
        return path;
    }
    std::string Picture(const char* name) { return testsupport::ResourcesDir() + "/images/" + name; }

    testsupport::TempDir _dir;
    std::unique_ptr<ConfigFile> _skin;
    int _files = 0;
};

} // namespace

TEST_F(MenuReader, StartButtonCountIsCappedAndNeverNegative)
{
    const struct {
        const char* value;
        // The last column is the expected count: 12 is cut to 10, -2 is raised to 0, and a null
        // value stands for a text without the key.
        size_t buttons;
    } cases[] = {{"12", 10}, {"3", 3}, {"-2", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        std::string text = "[background]\n";
        if (c.value)
            text += std::string("numstartbuttons=") + c.value + "\n";
        // Both sections are present in every case, so a count of 3 or 0 shows that numstartbuttons
        // decides the size and not the sections found.
        text += "[startbutton10]\npos=7,8\n[startbutton11]\npos=9,9\n";
        ConfigFileMenu menu(Menu(text), Skin("[theme]\n"), false);
        EXPECT_EQ(menu._startButtons.size(), c.buttons);
        // Only the capped case has an element 9. Sections count from one and the vector from zero,
        // so [startbutton10] lands at index 9, and its x of 7 tells it from the 9 of
        // [startbutton11].
        if (c.buttons == 10) {
            EXPECT_EQ(menu._startButtons[9]->_pos.x, 7) << "read from [startbutton10]";
        }
    }
}

TEST_F(MenuReader, FixedButtonsDefaultToNothingStartAndUpdateButtonsToVisible)
{
    // The two fixed buttons complement each other. The rules button leaves out alpha and priority
    // and so shows their defaults, while the quit button sets them and leaves out the picture.
    ConfigFileMenu menu(
        Menu("[background]\nnumstartbuttons=1\n[rulesbutton]\nimg=" + Picture("demo_button.png") +
             "\npos=5,6\nshadow=2,3\n[quitbutton]\npri=4\nalpha=128\nimgperpixelaccuracy=0\n"),
        Skin("[theme]\n"), false);
    const MenuScreenButton* rules = menu._rulesButton;
    EXPECT_EQ(rules->_alpha, 0);
    EXPECT_EQ(rules->_priority, 0);
    EXPECT_EQ(rules->_pos.x, 5);
    EXPECT_EQ(rules->_shadow.y, 3);
    EXPECT_TRUE(rules->_perPixelAccuracy);
    // ASSERT ends the test here, since the next line would go through a null pointer.
    ASSERT_NE(rules->_image, nullptr);
    EXPECT_EQ(rules->_image->GetW(), 120) << "a strip of four frames";
    EXPECT_EQ(menu._quitButton->_alpha, 128);
    EXPECT_EQ(menu._quitButton->_priority, 4);
    EXPECT_FALSE(menu._quitButton->_perPixelAccuracy);
    EXPECT_EQ(menu._quitButton->_image, nullptr);
    ASSERT_EQ(menu._startButtons.size(), 1u);
    // [startbutton1] has no section in the text, and neither has the update button, so 255 and 1
    // are pure defaults, against 0 and 0 for the rules button above.
    EXPECT_EQ(menu._startButtons[0]->_alpha, 255);
    EXPECT_EQ(menu._startButtons[0]->_priority, 1);
    EXPECT_EQ(menu._updateButton->_alpha, 255);
    EXPECT_EQ(menu._updateButton->_priority, 1);
    EXPECT_EQ(menu._updateAvailableText, "Update Available!");
    // A link that is not given reads as the text "0", not as an empty string.
    EXPECT_EQ(menu._promoLink, "0");
}

TEST_F(MenuReader, AnimationsCountFromOneAndAMissingScriptReadsZero)
{
    // The anim0 key is a decoy: with num=3 the reader takes anim1 to anim3, so x.cfg must not turn
    // up anywhere.
    ConfigFileMenu menu(
        Menu("[animations]\nnum=3\nanim0config=x.cfg\nanim1config=\nanim1frames=4\nanim1img=" +
             Picture("demo_frames.png") + "\nanim1loops=2\nanim2config=walk.cfg\n"),
        Skin("[theme]\n"), false);
    ASSERT_EQ(menu._anims.size(), 3u);
    // Index 0 is anim1, whose script key is present but empty and stays "". Index 2 is anim3,
    // which has no key and reads "0", so the two cases can be told apart.
    EXPECT_EQ(menu._anims[0]->_config, "");
    EXPECT_EQ(menu._anims[0]->_frames, 4);
    EXPECT_EQ(menu._anims[0]->_loops, 2);
    ASSERT_NE(menu._anims[0]->_button._image, nullptr);
    EXPECT_EQ(menu._anims[0]->_button._image->GetW(), 128) << "cut into its frames";
    EXPECT_EQ(menu._anims[1]->_config, "walk.cfg");
    EXPECT_EQ(menu._anims[2]->_config, "0");
}

TEST_F(MenuReader, TheThemeChoosesTheBackgroundAndMusicKeys)
{
    // The text holds a day and a night set of keys side by side, and the skin alone decides which
    // set is read. The day picture does not exist, so a loaded background can only have come from
    // the night key.
    const std::string text = "[background]\nimg=" + Picture("nowhere.png") +
                             "\nnight=" + Picture("demo_badge.png") +
                             "\nmusic=day.ogg\nnightmusic=night.ogg\nfadetime=250.7\n";
    {
        ConfigFileMenu plain(Menu(text), Skin("[theme]\n"), false);
        EXPECT_EQ(plain._backgroundImage, nullptr) << "the file does not load and no registry name is given";
        EXPECT_EQ(plain._musicName, "day.ogg");
        // The fraction is cut off: 250.7 gives 250.
        EXPECT_EQ(plain._fadeTime, 250);
    }
    // The theme values are key names, not files: background=night makes the reader look up "night"
    // in [background], and music=nightmusic does the same for the music.
    ConfigFileMenu themed(Menu(text), Skin("[theme]\nbackground=night\nmusic=nightmusic\n"), false);
    ASSERT_NE(themed._backgroundImage, nullptr);
    EXPECT_EQ(themed._backgroundImage->GetW(), 80);
    EXPECT_EQ(themed._musicName, "night.ogg");
}

TEST_F(MenuReader, NewsKeysNeedANewsFont)
{
    // The [news] section gives a position and a width but no font, so both stay 0 below. The
    // [multiline] keys do not depend on the font and are read all the same.
    ConfigFileMenu menu(Menu("[news]\npos=40,50\nwidth=300\nlinelength=200\n[multiline]\nsplit=3\nend=...\n"),
                        Skin("[theme]\n"), false);
    EXPECT_EQ(menu._newsFont, nullptr);
    EXPECT_EQ(menu._newsPos.x, 0);
    EXPECT_EQ(menu._newsWidth, 0);
    EXPECT_EQ(menu._wrapSplit, 3);
    EXPECT_EQ(menu._wrapEnd, "...");
}

TEST_F(MenuReader, SeparatorAndRatingTitles)
{
    testsupport::TempUserFolder user;
    // Both guards stand outside the block, so the user folder and the working directory stay in
    // place until the framework is gone.
    testsupport::ScopedChdir cwd(_dir.Path());
    {
        Framework framework;
        EXPECT_EQ(ConfigFileMenu::GetNumSeparator(), ",");
        {
            // No title0: no titles at all, even with title1.
            ConfigFileMenu none(Menu("[ratingTitles]\ntitle1=Novice\ntitlerange1=0,100\n"), Skin("[theme]\n"),
                                false);
            EXPECT_EQ(framework.GetPlayerTitle(50, 0), "");
        }
        {
            // title1 without a range is skipped; title2 is still read.
            ConfigFileMenu menu(
                Menu("[unicode]\nnumseparator=.\n[ratingTitles]\ntitle0=Novice\ntitlerange0=0,100\n"
                     "title1=Lost\ntitle2=Sleuth\ntitlerange2=100,200\n"),
                Skin("[theme]\n"), false);
            EXPECT_EQ(ConfigFileMenu::GetNumSeparator(), ".");
        }
        // The reader went out of scope above, yet its titles still answer, because they were
        // handed to the framework. 50 falls into 0 to 100 and 150 into 100 to 200.
        EXPECT_EQ(framework.GetPlayerTitle(50, 0), "Novice");
        EXPECT_EQ(framework.GetPlayerTitle(150, 0), "Sleuth");
        // The second argument moves along the titles: 150 alone gives Sleuth, and -1 steps back to
        // Novice, as the skipped "Lost" takes no place between them.
        EXPECT_EQ(framework.GetPlayerTitle(150, -1), "Novice");
        // The separator is static and outlives the reader that set it, so the comma is put back
        // for whatever runs later in this process.
        ConfigFileMenu reset(Menu("[unicode]\nnumseparator=,\n"), Skin("[theme]\n"), false);
    }
    Framework::ExitChecks();
}
