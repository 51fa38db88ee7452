// The framework object: registration, image-loading hooks, random helpers,
// start-up and shutdown, and its services.
#include "app/Framework.h"
#include "framework/app/FrameworkTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <set>
#include <string>

#include "scene/AnimationManager.h"
#include "media/Audio.h"
#include "media/Canvas.h"
#include "media/Channel.h"
#include "media/Mixer.h"
#include "media/Music.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFileGame.h"
#include "media/Font.h"
#include "media/ImageResources.h"
#include "media/MediaHooks.h"
#include "media/SDL_VideoWrapper.h"
#include "media/Sound.h"
#include "app/Thread.h"
#include "shell/WebUpdater.h"
#include "platform/Platform.h"

// Bounds are passed high first here and low first further down, and both ends count as results.
// With 2000 draws over five values, a set missing 1 or 5 means an end is excluded, not bad luck.
TEST(FrameworkRandom, RandIntCoversBothBoundsInEitherOrder)
{
    Framework::SetSeed(12345u);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Framework::RandInt(5, 1);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 5);
        seen.insert(v);
        // Equal bounds leave one possible value, so the range width must come out as 1 and not 0.
        ASSERT_EQ(Framework::RandInt(3, 3), 3);
        int n = Framework::RandInt(-2, 2);
        ASSERT_GE(n, -2);
        ASSERT_LE(n, 2);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    // The whole int range neither overflows nor leaves it.
    for (int i = 0; i < 200; ++i) {
        long long v = Framework::RandInt(INT_MIN, INT_MAX);
        ASSERT_GE(v, INT_MIN);
        ASSERT_LE(v, INT_MAX);
    }
}

TEST(FrameworkRandom, RandIntScalesTheRuntimeGeneratorsDraw)
{
    // Configuration ranges must come out the same for the same seed, and
    // follow lo + (hi - lo + 1) * r / 2^31.
    std::srand(99u);
    // Both raw draws are taken before the reseed, in the order in which the two RandInt calls
    // below use them up. One extra draw inside RandInt would break the second comparison.
    int r1 = std::rand();
    int r2 = std::rand();
    Framework::SetSeed(99u);
    // Ten values start at 10: a draw of 2^30 gives 10 + int(5.0) = 15, and the largest draw, 2^31
    // - 1, gives 10 + int(9.99...) = 19. Dividing by 2^31 keeps the upper bound reachable but
    // never exceeded.
    EXPECT_EQ(Framework::RandInt(10, 19), 10 + int(10.0 * r1 / 2147483648.0));
    EXPECT_EQ(Framework::RandInt(0, 999), int(1000.0 * r2 / 2147483648.0));
}

TEST(FrameworkRandom, RandFloatRunsFromTheSmallerBoundToJustAboveTheLarger)
{
    Framework::SetSeed(7u);
    // Each tracker starts at the far side of the range, so the first draw replaces both.
    float lowest = 10.0f, highest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        float v = Framework::RandFloat(2.0f, 1.0f);
        ASSERT_GE(v, 1.0f);
        // The limit sits slightly above 2, because the result may pass the larger bound by a
        // rounding step.
        ASSERT_LT(v, 2.000001f + 1e-6f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // About 50 of 5000 even draws fall in the lowest hundredth of the range, and as many in the
    // highest, so both ends must show up.
    EXPECT_LT(lowest, 1.01f);
    EXPECT_GT(highest, 1.99f);
}

TEST(FrameworkRandom, RandInt32DrawsFromTheTwisterWithOrderedBounds)
{
    Framework::SeedRandom32(5489u);
    std::set<unsigned> seen;
    for (int i = 0; i < 2000; ++i) {
        unsigned v = Framework::RandInt32(10, 2);
        ASSERT_GE(v, 2u);
        ASSERT_LE(v, 10u);
        seen.insert(v);
        ASSERT_LE(Framework::RandInt32(0, 2147483647u), 2147483647u);
    }
    // 2 to 10 with both ends included is nine values.
    EXPECT_EQ(seen.size(), 9u);

    // Reseeding repeats the sequence (player ids come from here).
    Framework::SeedRandom32(42u);
    unsigned a = Framework::RandInt32(0, 2147483647u);
    Framework::SeedRandom32(42u);
    EXPECT_EQ(Framework::RandInt32(0, 2147483647u), a);
}

namespace {

class FrameworkObject : public ::testing::Test {
protected:
    // Built before each test body and destroyed after it, since gtest makes a new fixture object
    // per test. Settings written by one test therefore do not reach the next.
    testsupport::TempUserFolder _user;
};

} // namespace

TEST_F(FrameworkObject, GetAppIsTheLiveFrameworkOnly)
{
    EXPECT_EQ(Framework::GetApp(), nullptr);
    // Made on the heap so that its life can end in the middle of the test and the accessors can be
    // asked again afterwards.
    Framework* app = new Framework();
    EXPECT_EQ(Framework::GetApp(), app);
    EXPECT_EQ(Application::GetApplication(), app);
    // Image loading reaches the live framework's URI hook through media.
    EXPECT_EQ(MediaHooks::GetUriImageSource(), static_cast<UriImageSource*>(app));
    delete app;
    EXPECT_EQ(Framework::GetApp(), nullptr);
    EXPECT_EQ(Application::GetApplication(), nullptr);
    EXPECT_EQ(MediaHooks::GetUriImageSource(), nullptr);
}

TEST_F(FrameworkObject, TheStretchSettingReachesTheVideoLayer)
{
    // The stretch switch is static and outlives every framework made here, so the value found is
    // put back at the end for the tests that follow.
    const int before = SDL_VideoWrapper::_forceStretch;
    for (int stretch : {0, 1}) {
        SCOPED_TRACE(stretch);
        // The file has to be in place before the constructor runs, because the setting is expected
        // to be applied by construction alone. Trying 0 and then 1 makes sure that at least one
        // round has to change the switch.
        testsupport::WriteFile(platform::GetApplicationSupportFolder() + "game.cfg",
                               "[game]\nstretchwidescreen=" + std::to_string(stretch) + "\n");
        Framework app;
        EXPECT_EQ(SDL_VideoWrapper::_forceStretch, stretch);
    }
    SDL_VideoWrapper::ForceStretch(before);
}

TEST_F(FrameworkObject, StartClearsUnfinishedSavesFromTheUserFolder)
{
    const std::string folder = platform::GetApplicationSupportFolder();
    // A settings name with a further random-looking suffix stands for a save that was cut short.
    // The plain keep.cfg beside it shows that the clean-up goes by the name and does not empty the
    // folder.
    testsupport::WriteFile(folder + "game.cfg.Q7x2Lm", "half a save");
    testsupport::WriteFile(folder + "keep.cfg", "kept");
    Framework app;
    EXPECT_FALSE(testsupport::Exists(folder + "game.cfg.Q7x2Lm"));
    EXPECT_TRUE(testsupport::Exists(folder + "keep.cfg"));
}

TEST_F(FrameworkObject, AnUnwritableUserFolderIsSaidOnStderrOnce)
{
    // Nothing can be created under /proc, not even by root.
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv changes
    // the same variable.
    const std::string kept = old ? old : "";
    setenv("XDG_DATA_HOME", "/proc/self/unwritable", 1);
    ::testing::internal::CaptureStderr();
    {
        // The inner block ends the framework before the capture is read, so messages from both
        // construction and destruction are counted.
        Framework app;
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (old)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    const std::string words = "cannot be written: settings and progress will not be kept";
    const size_t at = said.find(words);
    EXPECT_NE(at, std::string::npos) << said;
    // The search resumes one character after the first hit, so a second copy of the message would
    // be found. If there was no first hit, npos + 1 wraps to 0 and this check passes, leaving the
    // failure to the line above.
    EXPECT_EQ(said.find(words, at + 1), std::string::npos) << said;
}

TEST_F(FrameworkObject, OnlyNamesWithASchemeAreForTheLoadHook)
{
    Framework app;
    // What decides is the separator "://" itself: with nothing before it the name still qualifies,
    // while "j2k:/" with a single slash does not.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"j2k://images/scene.jp2", true}, {"http://example.invalid/x.png", true}, {"://", true},
        {"images/scene.png", false},      {"j2k:/images/scene.jp2", false},       {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app.IsValidForLoadURI(c.name), c.valid);
        // The framework itself decodes nothing: image loading falls back.
        EXPECT_EQ(app.LoadURIAsSDLSurface(c.name), nullptr);
    }
}

// ---- start-up and shutdown ------------------------------------------------------------

namespace {

using frameworktest::FrameworkFixture;
using testsupport::ReadFile;
using testsupport::WriteFile;

class FrameworkStartUp : public FrameworkFixture {};

// A body that runs until it is let go, then ends by itself.
class HeldThread : public Thread {
public:
    // The flag must be raised before the wait. OnExecute loops until it sees the flag, so waiting
    // first would never return.
    ~HeldThread() override
    {
        released = true;
        WaitForThread();
    }
    int OnExecute() override
    {
        while (!released)
            SDL_Delay(1);
        // Set after the loop as the last step, so a true value means the body ran to its end and
        // was not merely released.
        finished = true;
        return 0;
    }
    // Both flags are atomic because the test and the thread use them at the same time, and static
    // so that they can still be read once the thread object is gone. Being static they also keep
    // their values, so a test must reset them before it starts a thread.
    static std::atomic<bool> released;
    static std::atomic<bool> finished;
};
std::atomic<bool> HeldThread::released{false};
std::atomic<bool> HeldThread::finished{false};

} // namespace

TEST_F(FrameworkStartUp, OnInitOpensScreenAudioChannelsAndFontsAndShutdownReleasesThem)
{
    WriteSettings("appwidth=640\nappheight=480\nfullscreen=0\n");
    Framework* app = Start(false);
    AnimationManager* primary = app->GetAnimationManager();
    ASSERT_NE(primary, nullptr);

    // The window comes from the settings, and waits for the shell to let input in.
    SDL_Surface* screen = SDL_GetVideoSurface();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->w, 640);
    EXPECT_EQ(screen->h, 480);
    EXPECT_EQ(screen->flags & SDL_FULLSCREEN, 0u);
    EXPECT_FALSE(primary->MasterInput());
    EXPECT_NE(app->GetSWPixelFormat(), nullptr);

    // Asking whether audio is open also completes an opening still under way on its thread. The
    // channel count below relies on that having happened.
    EXPECT_TRUE(Audio::IsOpen());
    EXPECT_EQ(Audio::GetFrequency(), 22050);
    EXPECT_EQ(Audio::GetChannels(), 2);
    EXPECT_EQ(Audio::GetFormat(), AUDIO_S16SYS);
    EXPECT_EQ(Channel::ChannelCount(), 16);

    // cfg/fonts.cfg: the default font and every registered font.
    EXPECT_TRUE(TTF_WasInit());
    EXPECT_EQ(app->GetDefaultFontName(), "fonts/arial.ttf");
    EXPECT_EQ(app->GetDefaultFontSize(), 16);
    EXPECT_EQ(app->GetDefaultSmallFontSize(), 12);
    ASSERT_NE(ConfigFile::GetRegisteredFont("title"), nullptr);
    EXPECT_TRUE(ConfigFile::GetRegisteredFont("title")->IsValid());
    for (int i = 1; i <= 9; ++i)
        EXPECT_NE(app->GetFrameworkFont(i), nullptr) << i;
    EXPECT_NE(ImageResources::Instance(), nullptr);

    // A change made during the run reaches the user's game.cfg at exit.
    app->GetGameConfig()->SetMusicVolume(11, false);
    delete app;
    // The fixture's pointer still names the framework just deleted, so it is cleared before the
    // fixture can use it again.
    _app = nullptr;

    EXPECT_EQ(Framework::GetApp(), nullptr);
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(Channel::ChannelCount(), 0);
    EXPECT_FALSE(TTF_WasInit());
    EXPECT_EQ(ConfigFile::GetRegisteredFont("title"), nullptr);
    EXPECT_EQ(ImageResources::Instance(), nullptr);
    // SDL_WasInit returns the mask of the asked subsystems that are running, so 0 means video was
    // shut down.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // Read only after the delete, since the changed volume is written out during shutdown.
    EXPECT_NE(ReadFile(SettingsPath()).find("musicvol=11"), std::string::npos);
}

namespace {

// A framework whose start shows two pictures first, one of them missing.
class FrameworkShowingPictures : public Framework {
public:
    // Being virtual, this override is reached only by a call made after the base constructor has
    // finished. The last name, "0", is what a text entry missing from a configuration file reads
    // as, and it must not be treated as a picture.
    std::vector<std::string> PicturesShownFirst() override
    {
        return {"images/splash_stage.png", "images/splash_star.png", "images/no_such_picture.png", "0"};
    }
};

} // namespace

TEST_F(FrameworkStartUp, ThePicturesShownFirstAreDecodedAheadAndTakenOnce)
{
    Framework* app = Start<FrameworkShowingPictures>(false);
    const std::string stage = "images/splash_stage.png";
    // As the splash loads it: in the screen's format.
    SDL_PixelFormat* screen = Canvas::GetDefaultPixelFormat();
    ASSERT_NE(screen, nullptr);
    // The name ends in a blank, yet it must match the picture decoded under the clean name: the
    // next check finds that entry gone.
    SDL_Surface* fromFile = Canvas::LoadImgCompatibleToSurface("images/splash_stage.png ", screen);
    ASSERT_NE(fromFile, nullptr) << "the first load takes the decoded picture";
    EXPECT_FALSE(app->IsValidForLoadURI(stage)) << "taken once";
    EXPECT_EQ(app->LoadURIAsSDLSurface(stage), nullptr);
    // Loaded again, from the file: the same picture.
    SDL_Surface* again = Canvas::LoadImgCompatibleToSurface(stage, screen);
    ASSERT_NE(again, nullptr);
    // Size, depth and pitch are asserted before the pixels are compared, because memcmp reads
    // pitch * height bytes from both surfaces and would run past a smaller one.
    ASSERT_EQ(fromFile->w, again->w);
    ASSERT_EQ(fromFile->h, again->h);
    ASSERT_EQ(fromFile->format->BitsPerPixel, again->format->BitsPerPixel);
    ASSERT_EQ(fromFile->pitch, again->pitch);
    EXPECT_EQ(std::memcmp(fromFile->pixels, again->pixels, size_t(fromFile->pitch) * size_t(fromFile->h)), 0);
    SDL_FreeSurface(fromFile);
    SDL_FreeSurface(again);
    // A picture with an alpha channel keeps it, whatever the screen's format.
    SDL_Surface* star = Canvas::LoadImgToSurface("images/splash_star.png");
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(app->IsValidForLoadURI("images/splash_star.png"));
    EXPECT_NE(star->format->Amask, 0u);
    SDL_FreeSurface(star);
    // A picture that does not decode leaves its load to the usual way.
    EXPECT_TRUE(app->IsValidForLoadURI("images/no_such_picture.png"));
    // A failed decode still holds an entry until it is asked for. The first request returns null
    // and removes it, so the name then counts as unknown, like one already taken.
    EXPECT_EQ(app->LoadURIAsSDLSurface("images/no_such_picture.png"), nullptr);
    EXPECT_FALSE(app->IsValidForLoadURI("images/no_such_picture.png"));
    EXPECT_FALSE(app->IsValidForLoadURI("0"));
}

TEST_F(FrameworkStartUp, APictureDecodedAheadThatNoLoadTookGoesWithTheFramework)
{
    Framework* app = Start<FrameworkShowingPictures>(false);
    // Shows that the picture is still held, so the delete below really has something to release.
    EXPECT_TRUE(app->IsValidForLoadURI("images/splash_stage.png"));
    // The sanitizer build sees a leak or a thread left running here.
    delete app;
    _app = nullptr;
}

TEST_F(FrameworkStartUp, FirstRunTakesTheShippedSettingsAndLaterRunsKeepTheUsers)
{
    // The shipped defaults start windowed.
    ASSERT_FALSE(testsupport::Exists(SettingsPath()));
    Framework* app = Start(false);
    EXPECT_TRUE(testsupport::Exists(SettingsPath()));
    EXPECT_FALSE(app->GetGameConfig()->GetFullScreen());
    EXPECT_EQ(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN, 0u);
    // ... and never check for updates at start-up.
    EXPECT_FALSE(app->GetGameConfig()->GetAllowWebUpdater());
    EXPECT_EQ(app->GetWebUpdater(), nullptr);
    delete app;
    _app = nullptr;

    // The helper puts the [game] heading in front of the given lines, as the comparison at the end
    // of this test shows.
    WriteSettings("musicvol=3\n");
    app = new Framework();
    // Handed to the fixture because this framework was made directly and not through Start.
    // Construction alone is enough to read the settings.
    _app = app;
    EXPECT_EQ(app->GetGameConfig()->GetMusicVolume(), 3);
    // The whole text is compared: an existing file must not be filled up with the shipped
    // defaults.
    EXPECT_EQ(ReadFile(SettingsPath()), "[game]\nmusicvol=3\n");
}

// Zero, a missing entry and a negative number all fall back to 16, and only a positive count is
// taken as it stands.
TEST_F(FrameworkStartUp, MixerChannelsComeFromTheSettingsOrSixteen)
{
    const struct {
        const char* settings;
        int channels;
    } cases[] = {
        {"audiochannels=0\n", 16},
        {"", 16},
        {"audiochannels=8\n", 8},
        {"audiochannels=-3\n", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(std::string("fullscreen=0\n") + c.settings);
        Framework* app = Start(false);
        EXPECT_EQ(Channel::ChannelCount(), c.channels);
        delete app;
        _app = nullptr;
    }
}

TEST_F(FrameworkStartUp, TheUpdateCheckForcesAWindowAndHonoursTheChannelsSwitch)
{
    // The shipped cfg/vendor.cfg says canConnect=0: no request at all.
    WriteSettings("allowwebupdater=1\nfullscreen=1\n");
    Framework* app = Start(false);
    // The settings ask for full screen, but allowing the update check is enough to force a window,
    // even though no updater is created in the end.
    EXPECT_EQ(SDL_GetVideoSurface()->flags & SDL_FULLSCREEN, 0u);
    EXPECT_EQ(app->GetWebUpdater(), nullptr);
}

TEST_F(FrameworkStartUp, OnExitWaitsForTheShellsLoadingThreads)
{
    Framework* app = Start();
    // Reset before the thread starts, or a value left from an earlier run would let it finish at
    // once and the wait would prove nothing.
    HeldThread::released = false;
    HeldThread::finished = false;
    HeldThread* loader = new HeldThread();
    loader->Start();
    // From here on the loader belongs to the script's side of the test. OnExit drops it, so only
    // the static flags are read afterwards, never the pointer.
    _script->SetMenuLoader(loader);
    // The loader is let go only once the exit has begun to wait for it.
    _script->onWait = [] { HeldThread::released = true; };
    app->OnExit();
    EXPECT_EQ(_script->waits, 1);
    EXPECT_TRUE(HeldThread::finished);
    EXPECT_FALSE(_script->HasMenuLoader());
}

namespace {

// A folder of hand-made configuration files in place of the resources.
class FrameworkFonts : public FrameworkFixture {
protected:
    std::string WorkingFolder() override
    {
        // Each call makes a new directory and removes the one held before.
        _folder.reset(new testsupport::TempDir());
        // Only the empty cfg folder is made, so a test that never calls WriteFonts starts without
        // a fonts.cfg.
        mkdir((_folder->Path() + "/cfg").c_str(), 0755);
        return _folder->Path();
    }
    // Needs WorkingFolder to have run first, since _folder is null until then. The text must be
    // written before Start, which reads the file.
    void WriteFonts(const std::string& text) { WriteFile(_folder->Path() + "/cfg/fonts.cfg", text); }
    static std::string FontFile() { return testsupport::ResourcesDir() + "/fonts/DejaVuSans.ttf"; }

    std::unique_ptr<testsupport::TempDir> _folder;
};

} // namespace

TEST_F(FrameworkFonts, RegisteredFontsTakeSizeAndStyleWithDefaults)
{
    // Each value under [registeredfonts] names a font and also the section that describes it.
    // [title] gives neither size nor style and so tests the defaults, while [note] gives both.
    WriteFonts("[font]\nname=" + FontFile() + "\nsize=20\nsmallsize=10\ndialogsize=14\n" +
               "[registeredfonts]\na=title\nb=note\n" + "[title]\nfont=" + FontFile() + "\n" +
               "[note]\nfont=" + FontFile() + "\nfontsize=9\nfontstyle=1\n");
    Framework* app = Start(false);
    Font* title = ConfigFile::GetRegisteredFont("title");
    Font* note = ConfigFile::GetRegisteredFont("note");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(TTF_GetFontStyle(title->GetRawFont()), TTF_STYLE_NORMAL);
    EXPECT_EQ(TTF_GetFontStyle(note->GetRawFont()), TTF_STYLE_BOLD);
    // Size 16 by default: a 9-point font is clearly smaller.
    EXPECT_GT(title->GetH(), note->GetH());
    EXPECT_EQ(app->GetDefaultFontSize(), 20);
    EXPECT_EQ(app->GetDefaultSmallFontSize(), 10);
    EXPECT_EQ(app->GetDefaultDialogSize(), 14);
    EXPECT_EQ(TTF_GetFontStyle(app->GetFrameworkFont(9)->GetRawFont()), TTF_STYLE_BOLD);
    EXPECT_EQ(TTF_GetFontStyle(app->GetFrameworkFont(7)->GetRawFont()), TTF_STYLE_ITALIC);
}

TEST_F(FrameworkFonts, AMissingFontsFileReadsAsZeros)
{
    Framework* app = Start(false);
    // A missing text entry reads as "0" and a missing number as 0. The start must get through with
    // these values instead of failing.
    EXPECT_EQ(app->GetDefaultFontName(), "0");
    EXPECT_EQ(app->GetDefaultFontSize(), 0);
    EXPECT_EQ(ConfigFile::GetRegisteredFont("title"), nullptr);
}

TEST_F(FrameworkFonts, ARegisteredFontWithoutItsFileStopsTheProgram)
{
    WriteFonts("[registeredfonts]\na=title\n[title]\nfontsize=20\n");
    // The font step is called directly on a framework that was only constructed, so the failure
    // can come from nothing but this file. EXPECT_DEATH runs the call in a child process, and the
    // test itself goes on.
    ConfigFile fonts("cfg/fonts.cfg");
    Framework app;
    EXPECT_DEATH(
        app.CreateRegisteredFonts(&fonts),
        "Framework.cpp:[0-9]+: Assertion `fontName != W.*' failed: configuration file cfg/fonts.cfg, "
        "\\[title\\] font");
}

TEST_F(FrameworkStartUp, FixedAnswersOfTheFramework)
{
    // Constructed but not started: these answers must hold before there is a window, an audio
    // device or a primary manager.
    Framework app;
    EXPECT_EQ(app.GetGameName(), "None");
    EXPECT_EQ(app.GetNumAudioChannels(), 16);
    EXPECT_FALSE(app.MultiplayerGame());
    EXPECT_EQ(app.GetAppWidth(), 800);
    EXPECT_EQ(app.GetAppHeight(), 600);
    EXPECT_EQ(app.GetAppBytesPerPixel(), 32);
    EXPECT_EQ(app.GetAudioBufferSize(), 256);
    EXPECT_EQ(app.GetPlayerRating(), 1500);
    EXPECT_GE(app.GetSessionId(), 0);
    // No primary manager before start-up.
    EXPECT_EQ(app.GetAnimationManager(), nullptr);
    EXPECT_EQ(app.GetSWPixelFormat(), nullptr);
}

// ---- services ------------------------------------------------------------------------------

namespace {

class FrameworkServices : public FrameworkFixture {};

} // namespace

TEST_F(FrameworkServices, MovingAverageNeedsTwentySamples)
{
    Framework app;
    for (int i = 0; i < 19; ++i)
        app.SetFPS(60);
    // With 19 samples the average is still 0, while GetFPS already reports the latest one. The
    // twentieth sample makes the average available.
    EXPECT_EQ(app.GetMovingAverageFPS(), 0);
    EXPECT_EQ(app.GetFPS(), 60);
    app.SetFPS(60);
    EXPECT_EQ(app.GetMovingAverageFPS(), 60);
    app.SetFPS(40);
    // The latest twenty samples are nineteen of 60 and one of 40: (1140 + 40) / 20 = 59.
    EXPECT_EQ(app.GetMovingAverageFPS(), 59);
    EXPECT_EQ(app.GetFPS(), 40);
}

TEST_F(FrameworkServices, VolumesReachTheMixerOnceTheDeviceHasOpened)
{
    // The start's volumes come while the device is still opening on its
    // thread: they are set when it has opened, and later ones at once.
    Framework* app = Start(false);
    ASSERT_TRUE(mixer::Opening());
    app->SetVolumeSounds(40);
    app->SetVolumeMusic(20);
    // The volume is remembered at once, even though the mixer cannot take it yet.
    EXPECT_EQ(Sound::GetSystemVolume(), 40);
    EXPECT_TRUE(mixer::Opening()) << "a volume does not wait for the device";
    // This question waits for the device and finishes the opening, which also hands the remembered
    // volumes to the mixer.
    ASSERT_TRUE(Audio::IsOpen());
    EXPECT_FALSE(mixer::Opening());
    // A volume of -1 only queries. Channels 0 and 15 are the first and last of the sixteen, so a
    // volume set on one channel alone would be noticed.
    EXPECT_EQ(Mix_Volume(0, -1), 40);
    EXPECT_EQ(Mix_Volume(15, -1), 40);
    EXPECT_EQ(Mix_VolumeMusic(-1), 20);

    app->SetVolumeSounds(70);
    app->SetVolumeMusic(30);
    EXPECT_EQ(Mix_Volume(15, -1), 70);
    EXPECT_EQ(Mix_VolumeMusic(-1), 30);
}

TEST_F(FrameworkStartUp, TheDeviceBeginsOpeningWithTheFirstPictureOrAfterTwentyBlackPasses)
{
    // Nothing is drawn here, so the screen stays black: the opening begins
    // after twenty passes. Until then nothing plays, and asking so waits for
    // nothing.
    Framework* app = Start(false);
    ASSERT_FALSE(app->GetAnimationManager()->PictureShown());
    // None of these twenty passes may begin the opening. The one after the loop, the twenty-first,
    // does.
    for (int pass = 0; pass < 20; ++pass) {
        app->DoIt();
        ASSERT_FALSE(mixer::Begun()) << pass;
        EXPECT_FALSE(Music::IsPlaying());
    }
    app->DoIt();
    EXPECT_TRUE(mixer::Begun());
    // A call from another thread waits for the device, and leaves the
    // follow-up to the next pass here, which makes the channels.
    EXPECT_EQ(testsupport::MixerFrequencyFromAnotherThread(), 22050);
    // The device already reports its frequency, but the opening counts as unfinished until a pass
    // on this thread has done the follow-up.
    EXPECT_TRUE(mixer::Opening());
    app->DoIt();
    EXPECT_FALSE(mixer::Opening());
    EXPECT_EQ(Channel::ChannelCount(), 16);
    EXPECT_TRUE(Audio::IsOpen());
}

TEST_F(FrameworkServices, ToggleDropShadowsReturnsThePreviousSwitch)
{
    Framework* app = Start(false);
    Application::AllowDropShadows(true);
    // Without this pass the repaint still owed from the start would be pending, and the checks
    // below could not tell whether the toggle asked for one.
    app->DoIt(); // the first frame paints everything once
    ASSERT_FALSE(app->GetAnimationManager()->RepaintAllPending());
    // Setting the value already in force returns it and asks for no repaint. Only a real change,
    // as in the next call, marks everything for repainting.
    EXPECT_TRUE(app->ToggleDropShadows(true));
    EXPECT_FALSE(app->GetAnimationManager()->RepaintAllPending());
    EXPECT_TRUE(app->ToggleDropShadows(false));
    EXPECT_FALSE(Application::DropShadowsAllowed());
    EXPECT_TRUE(app->GetAnimationManager()->RepaintAllPending());
    EXPECT_FALSE(app->ToggleDropShadows(true));
    EXPECT_TRUE(Application::DropShadowsAllowed());
}

TEST_F(FrameworkServices, SavedGamesPathIsTheUserFolderCutToTheBuffer)
{
    Framework app;
    std::string folder = platform::GetApplicationSupportFolder();
    ASSERT_EQ(folder.back(), '/');
    // The platform's folder ends in a slash and the path handed out does not.
    folder.pop_back();
    char buffer[4096];
    app.GetSavedGamesPath(buffer, sizeof buffer, "ignored");
    EXPECT_EQ(std::string(buffer), folder);
    char small[8];
    // Filled with a visible character so that a missing terminator would show. Eight bytes hold
    // seven characters of the path and the closing zero.
    std::memset(small, 'x', sizeof small);
    app.GetSavedGamesPath(small, sizeof small, "");
    EXPECT_EQ(std::string(small), folder.substr(0, 7));
}

TEST_F(FrameworkServices, LoadMenuResourcesNarrowsTheThreadFlagBySettings)
{
    // The thread flag reaches the script only when the caller asks for it and the setting allows
    // it; either one can turn it off.
    const struct {
        const char* settings;
        bool asked;
        bool passed;
    } cases[] = {
        {"allowloadingthread=0\n", true, false},
        {"allowloadingthread=1\n", true, true},
        {"allowloadingthread=1\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        WriteSettings(std::string("fullscreen=0\n") + c.settings);
        Framework* app = Start();
        EXPECT_TRUE(app->LoadMenuResources(c.asked));
        ASSERT_EQ(_script->menuLoads.size(), 1u);
        EXPECT_EQ(_script->menuLoads[0], c.passed);
        // The fixture is taken down and set up by hand so that each case gets a new framework and
        // script, and exactly one recorded load. The last SetUp is matched by the TearDown that
        // gtest runs itself.
        TearDown();
        SetUp();
    }
    Framework app2;
    EXPECT_FALSE(app2.LoadMenuResources(true)); // no script
    EXPECT_FALSE(app2.LoadGameResources(true));
    EXPECT_FALSE(app2.LoadOtherResources(100, true));
}

TEST_F(FrameworkServices, PlayerTitlesByRatingRange)
{
    Framework app;
    EXPECT_EQ(app.GetTitleIndexWithRating(1500, 0), -1);
    EXPECT_EQ(app.GetPlayerTitle(1500, 0), "");
    app.AddPlayerTitle("Novice", FrPoint(0, 1000));
    app.AddPlayerTitle("Adept", FrPoint(1000, 2000));
    app.AddPlayerTitle("Master", FrPoint(2000, 9999));
    // A range includes its lower end and excludes its upper: 999 is index 0, 1000 is index 1, and
    // 9999 matches nothing. The offset is then added to the index found, so 1500 with offset 1
    // gives 1 + 1 = 2, and with offset 2 gives 3, past the last title, hence -1.
    const struct {
        int rating;
        int offset;
        int index;
    } cases[] = {
        {0, 0, 0},     {999, 0, 0},   {1000, 0, 1},  {1500, 1, 2},
        {1500, 2, -1}, {500, -1, -1}, {9999, 0, -1}, {-1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rating << " " << c.offset);
        EXPECT_EQ(app.GetTitleIndexWithRating(c.rating, c.offset), c.index);
    }
    EXPECT_EQ(app.GetPlayerTitle(1500, 1), "Master");
    EXPECT_EQ(app.GetPlayerTitleRange(1500, 0).GetX(), 1000);
    EXPECT_EQ(app.GetPlayerTitleRange(50000, 0).GetX(), -1);
    // The title is picked by a rating inside its range, so 1500 renames the entry that also covers
    // 1999.
    app.SetPlayerTitle(1500, "Expert");
    EXPECT_EQ(app.GetPlayerTitle(1999, 0), "Expert");
    app.SetPlayerTitleRange(3, FrPoint(0, 1)); // beyond the end: ignored
    // Unlike SetPlayerTitle, this call takes an index. Cutting the first range to 0-500 leaves a
    // gap up to 1000, and 700 falls into it.
    app.SetPlayerTitleRange(0, FrPoint(0, 500));
    EXPECT_EQ(app.GetTitleIndexWithRating(700, 0), -1);
}

TEST_F(FrameworkServices, RichSavedGameHeader)
{
    Framework app;
    app.WriteRichSavedGame("slot1", "sav", "", 0, "{01234567-89AB-CDEF-0123-456789ABCDEF}", "");
    const std::string bytes = ReadFile(platform::GetApplicationSupportFolder() + "slot1.sav");
    ASSERT_EQ(bytes.size(), 4136u);
    // Written through a temporary file that is renamed over the target.
    EXPECT_FALSE(testsupport::Exists(platform::GetApplicationSupportFolder() + "slot1.sav.tmp"));
    EXPECT_EQ(bytes.substr(0, 4), "RGMH");
    EXPECT_EQ(bytes[4], 1);
    // The size is stored low byte first: 4136 is 0x1028, so byte 8 holds 0x28 and byte 9 holds
    // 0x10. The casts keep a signed char from spreading its sign into the sum.
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8), 4136);
    // The first three groups of the id are stored with their bytes reversed, so 01234567 becomes
    // 67 45 23 01, and the last two groups keep their written order.
    const unsigned char guid[16] = {0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD,
                                    0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(std::memcmp(bytes.data() + 24, guid, 16), 0);
    // The game's name, as GetGameName gives it, follows the id directly at 24 + 16 = 40. The path
    // begins at 1064, which leaves 1024 bytes for the name and its closing zero.
    EXPECT_EQ(std::string(bytes.data() + 40), "None");
    EXPECT_EQ(std::string(bytes.data() + 1064), platform::GetApplicationSupportFolder() + "slot1.sav");

    // A malformed id writes zeros; a name that is a path writes nothing.
    app.WriteRichSavedGame("slot2", "sav", "", 0, "{0123-bad}", "");
    const std::string zeros = ReadFile(platform::GetApplicationSupportFolder() + "slot2.sav");
    ASSERT_EQ(zeros.size(), 4136u);
    EXPECT_EQ(zeros.substr(24, 16), std::string(16, '\0'));
    app.WriteRichSavedGame("../evil", "sav", "", 0, "", "");
    EXPECT_FALSE(testsupport::Exists(platform::GetApplicationSupportFolder() + "../evil.sav"));
}

TEST_F(FrameworkServices, AWebRequestNeverLeavesTheMachineAndIsReplacedAndReleased)
{
    Framework app;
    app.CreateNewWebUpdater(0, "", "", "");
    WebUpdater* first = app.GetWebUpdater();
    ASSERT_NE(first, nullptr);
    // With three arguments the texts become the first and third parameters, and the second stays
    // empty. This call replaces the earlier request, so the pointer in first must not be used
    // after it.
    app.CreateNewWebUpdater(1, "from", "to");
    WebUpdater* second = app.GetWebUpdater();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->_mode, 1);
    EXPECT_EQ(second->_param1, "from");
    EXPECT_EQ(second->_param2, "");
    EXPECT_EQ(second->_param3, "to");
    // The results are read only after the request's thread has ended, so they can no longer change
    // underneath the checks.
    while (second->IsRunning())
        SDL_Delay(1);
    EXPECT_FALSE(second->_serverReached);
    EXPECT_EQ(second->GetUpdaterResponse(), "");
}
