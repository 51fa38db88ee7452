// The font and sound side of configuration files: [sounds] sections with
// plain, DELAY_ and GROUP_ entries, fonts made from sections, the map of
// registered fonts, and the demo game's own fonts.cfg and sounds.cfg.

#include "framework/media/MediaTestEnv.h"

#include <filesystem>

#include "foundation/ConfigFile.h"
#include "media/Font.h"

namespace fs = std::filesystem;

namespace {

class ConfigFileSoundsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switch is static and the tests write their files as plain text, so it is turned off
        // before any file is read and back on in TearDown.
        ConfigFile::TurnEncryption(false);
        const std::string res = testsupport::ResourcesDir();
        fs::create_directories(_dir.File("sounds"));
        fs::create_directories(_dir.File("cfg"));
        fs::create_directories(_dir.File("fonts"));
        fs::copy_file(res + "/sounds/click.ogg", _dir.File("sounds/click.ogg"));
        fs::copy_file(res + "/sounds/long.ogg", _dir.File("sounds/long.ogg"));
        fs::copy_file(res + "/sounds/step1.ogg", _dir.File("sounds/step1.ogg"));
        // There is a step1 and a step3 but no step2, so the group entry has a gap to get across.
        fs::copy_file(res + "/sounds/step1.ogg", _dir.File("sounds/step3.ogg"));
        fs::copy_file(res + "/fonts/LiberationSans-Regular.ttf", _dir.File("fonts/sans.ttf"));
        _cwd.reset(new testsupport::ScopedChdir(_dir.Path()));
    }
    void TearDown() override
    {
        _cwd.reset();
        ConfigFile::TurnEncryption(true);
    }
    // Each call overwrites the same file. The sounds are registered while the object is built and
    // go away with it, so the caller must keep the result for as long as it uses them.
    std::unique_ptr<ConfigFile> Read(const std::string& text, bool raw = false)
    {
        testsupport::WriteFile(_dir.File("cfg/test.cfg"), text);
        return std::unique_ptr<ConfigFile>(
            new ConfigFile("cfg/test.cfg", false, false, false, false, false, raw));
    }

    testsupport::TempDir _dir;
    std::unique_ptr<testsupport::ScopedChdir> _cwd; // owned
};

TEST_F(ConfigFileSoundsTest, SoundsSectionRegistersPlainDelayedAndGroupEntries)
{
    // The log is shared with earlier tests; remembering its length lets the check below look only
    // at what was added since.
    std::string before = mediatest::ReadLog();
    auto file = Read("[base]\nsoundvolume=100\n"
                     "[sounds]\n"
                     "AU_CLICK=sounds/click.ogg,90\n"
                     "DELAY_AU_LONG=sounds/long.ogg\n"
                     "GROUP_AU_STEP=sounds/step\n"
                     "AU_GONE=sounds/gone.ogg\n"
                     "GROUP_AU_NONE=sounds/none\n");

    Sound* click = Sound::GetSound("AU_CLICK");
    ASSERT_NE(nullptr, click);
    EXPECT_TRUE(click->IsValid()) << "plain entries load at once";
    EXPECT_EQ(90, click->GetVolume());

    Sound* lazy = Sound::GetSound("AU_LONG");
    ASSERT_NE(nullptr, lazy);
    // The prefix steers the loading and is cut from the name, so the sound is found as AU_LONG
    // only.
    EXPECT_EQ(nullptr, Sound::GetSound("DELAY_AU_LONG"));
    EXPECT_FALSE(lazy->IsValid()) << "DELAY_ entries load on first use";
    // The first use loads the file, and the volume then comes from the [base] section because the
    // entry gives none of its own.
    EXPECT_TRUE(Sound::Init("AU_LONG"));
    EXPECT_EQ(100, lazy->GetVolume()) << "the file's [base] soundvolume";

    ASSERT_NE(nullptr, Sound::GetSound("AU_STEP1"));
    // A group entry adds the number to both the path and the name: sounds/step with 3 gives
    // sounds/step3.ogg and AU_STEP3. The missing number 2 does not end the search.
    ASSERT_NE(nullptr, Sound::GetSound("AU_STEP3"));
    EXPECT_EQ("sounds/step3.ogg", Sound::GetSound("AU_STEP3")->GetFileName());
    EXPECT_FALSE(Sound::GetSound("AU_STEP1")->IsValid());
    EXPECT_EQ(nullptr, Sound::GetSound("AU_STEP2"));
    // An entry whose file is missing registers nothing and leaves a line in the log; the entries
    // around it still count.
    EXPECT_EQ(nullptr, Sound::GetSound("AU_GONE"));

    std::string log = mediatest::ReadLog().substr(before.size());
    EXPECT_NE(std::string::npos, log.find("Missing Sound file sounds/gone.ogg"));
    EXPECT_NE(std::string::npos, log.find("Missing 'Group' Sound file(s) sounds/none"));

    // Deleting the file object removes its sounds, so the pointers fetched above must not be used
    // after this line.
    file.reset();
    EXPECT_EQ(nullptr, Sound::GetSound("AU_CLICK"));
    EXPECT_EQ(nullptr, Sound::GetSound("AU_STEP1"));
}

TEST_F(ConfigFileSoundsTest, VolumeDefaultsTo128AndUserFilesLoadNoSounds)
{
    auto file = Read("[sounds]\nAU_PLAIN=sounds/click.ogg\n");
    ASSERT_NE(nullptr, Sound::GetSound("AU_PLAIN"));
    EXPECT_EQ(128, Sound::GetSound("AU_PLAIN")->GetVolume());
    // The first file is let go before the next one is read, so no sound of the first can answer
    // for the second.
    file.reset();

    auto user = Read("[sounds]\nAU_USER=sounds/click.ogg\n", true);
    EXPECT_EQ(nullptr, Sound::GetSound("AU_USER"));
}

TEST_F(ConfigFileSoundsTest, FontsComeFromTheRegistryOrFromTheSection)
{
    // The first section names both a registered font and a font file, so it shows which of the two
    // wins; [nofont] has a size but no file.
    auto file = Read("[dlg]\nRegisteredFont=dialog\nfont=fonts/sans.ttf\n"
                     "[plain]\nfont=fonts/sans.ttf\n"
                     "[sized]\nfont=fonts/sans.ttf\nfontsize=30\nfontstyle=1\n"
                     "[nofont]\nfontsize=20\n");
    auto* dialog = new Font("fonts/sans.ttf", 14);
    // The map owns the font from here on, so the test does not delete it.
    ConfigFile::RegisterFont(dialog, "dialog");

    EXPECT_EQ(dialog, file->GetFont("dlg"));
    EXPECT_EQ(dialog, file->RegisteredFont("dlg"));
    EXPECT_FALSE(ConfigFile::SafeFontDelete(dialog)) << "a registered font stays alive";
    EXPECT_EQ(dialog, ConfigFile::GetRegisteredFont("dialog"));

    Font* plain = file->GetFont("plain");
    ASSERT_NE(nullptr, plain);
    EXPECT_NE(dialog, plain);
    // A font's height in pixels is not its point size, so the default size is checked against a
    // second font opened with 16 points.
    Font sixteen("fonts/sans.ttf", 16);
    EXPECT_EQ(sixteen.GetH(), plain->GetH()) << "16 points by default";
    EXPECT_EQ(TTF_STYLE_NORMAL, TTF_GetFontStyle(plain->GetRawFont()));
    EXPECT_EQ(nullptr, file->RegisteredFont("plain"));
    // GetFont may return a shared font or a new one. SafeFontDelete tells them apart: it deletes
    // this one and returns true, while it refused the registered one.
    EXPECT_TRUE(ConfigFile::SafeFontDelete(plain));

    std::unique_ptr<Font> sized(file->NewFont("sized"));
    ASSERT_NE(nullptr, sized);
    EXPECT_GT(sized->GetH(), sixteen.GetH());
    // The section's fontstyle value of 1 is SDL_ttf's bold bit.
    EXPECT_EQ(TTF_STYLE_BOLD, TTF_GetFontStyle(sized->GetRawFont()));

    EXPECT_EQ(nullptr, file->GetFont("nofont"));
    EXPECT_EQ(nullptr, file->GetFont("absent"));
    // The map is static, so a font left in it would still be registered in the next test.
    ConfigFile::DestroyRegisteredFonts();
}

TEST_F(ConfigFileSoundsTest, TheRegisteredFontMapOwnsEachFontOnce)
{
    auto* shared = new Font("fonts/sans.ttf", 12);
    ConfigFile::RegisterFont(shared, "a");
    // The same pointer under a second name is the case in which deleting entry by entry would free
    // the font twice.
    ConfigFile::RegisterFont(shared, "b");
    ConfigFile::RegisterFont(new Font("fonts/sans.ttf", 20), "c");
    ConfigFile::RegisterFont(new Font("fonts/sans.ttf", 22), "c"); // replaces and frees the first
    Font probe("fonts/sans.ttf", 22);
    EXPECT_EQ(probe.GetH(), ConfigFile::GetRegisteredFont("c")->GetH());

    auto* kept = new Font("fonts/sans.ttf", 10);
    ConfigFile::RegisterFont(kept, "kept");
    // Taking a font out of the map does not delete it; ownership goes back to the caller, who can
    // then delete it below.
    ConfigFile::RemoveRegisteredFont("kept");
    EXPECT_EQ(nullptr, ConfigFile::GetRegisteredFont("kept"));
    EXPECT_TRUE(kept->IsValid());
    EXPECT_TRUE(ConfigFile::SafeFontDelete(kept));

    // A font under two names is deleted once.
    ConfigFile::DestroyRegisteredFonts();
    EXPECT_EQ(nullptr, ConfigFile::_registeredFonts);
    EXPECT_EQ(nullptr, ConfigFile::GetRegisteredFont("a"));
    // A second call finds no map and must do nothing.
    ConfigFile::DestroyRegisteredFonts();
}

// The demo game's data: every sound entry finds its file, every registered
// font opens.
TEST(DemoDataTest, SoundsAndFontsOfTheResourcesFolderAreComplete)
{
    ConfigFile::TurnEncryption(false);
    std::string before = mediatest::ReadLog();
    {
        // The inner block ends the life of this object before the log is read, so messages from
        // its removal are covered as well.
        ConfigFile sounds("cfg/sounds.cfg");
        ASSERT_EQ(0, sounds.NumErrors());
        for (const char* name : {"AU_CLICK", "AU_DIALOG_SELECT", "AU_MATCH", "AU_HINT", "AU_MUSIC",
                                 "AU_STEP1", "AU_STEP2", "AU_STEP4", "AU_GEMLAND1", "AU_GEMLAND3"})
            EXPECT_NE(nullptr, Sound::GetSound(name)) << name;
        // The group has no third file, which shows that the sounds after the gap are still
        // registered.
        EXPECT_EQ(nullptr, Sound::GetSound("AU_STEP3"));
        EXPECT_TRUE(Sound::GetSound("AU_CLICK")->IsValid());
        EXPECT_FALSE(Sound::GetSound("AU_MUSIC")->IsValid()) << "a DELAY_ entry waits for its first play";
        EXPECT_GE(Sound::Play("AU_MATCH"), 0);
        // Ends the sound and hands out its cue while the registered sounds still exist; they go at
        // the end of the block.
        Channel::StopAll();
        Channel::CheckSoundEndCues();
    }
    // Searching the new part of the log covers every entry of the file, not only the names listed
    // above.
    EXPECT_EQ(std::string::npos, mediatest::ReadLog().substr(before.size()).find("Missing"));

    ConfigFile fonts("cfg/fonts.cfg");
    ASSERT_EQ(0, fonts.NumErrors());
    std::string defaultFont = fonts.Value("font", "name");
    EXPECT_EQ("fonts/arial.ttf", defaultFont);
    EXPECT_TRUE(
        Font(defaultFont, static_cast<int>(static_cast<double>(fonts.Value("font", "size")))).IsValid());
    std::vector<std::string> keys = fonts.GetKeysInSection("registeredfonts");
    EXPECT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        // The value of each key is the name of another section, and that section holds the font's
        // file, size and style.
        std::string section = fonts.Value("registeredfonts", key);
        std::unique_ptr<Font> font(fonts.NewFont(section));
        ASSERT_NE(nullptr, font) << section;
        EXPECT_TRUE(font->IsValid()) << section;
    }
    ConfigFile::TurnEncryption(true);
}

} // namespace
