// The game's application object: the whole start-up, main loop and exit, and
// where it narrows the framework (focus, audio, buffer size, image URIs).
#include "controller/TheGame.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "scene/AnimationManager.h"
#include "media/Audio.h"
#include "sprites/CastMemberCursor.h"
#include "foundation/ConfigFile.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/Debug.h"
#include "media/Music.h"
#include "platform/Platform.h"
#include "scene/GameTime.h"
#include "shell/AppScript.h"
#include "sprites/CastMemberButton.h"
#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "dialogs/QuitDialog.h"
#include "scene/Cast.h"

namespace {

// Ends the loop after three frames the way the window's close box does, or
// with Alt-F4.
class Game : public TheGame {
public:
    // The flag picks the way out: true sends the Alt-F4 key press, false the window's close event.
    explicit Game(bool altF4) : _altF4(altF4) {}
    void DoIt() override
    {
        // The real frame runs first, so the size is read after the game has drawn at least once
        // and the quit event waits in the queue for the loop's next look.
        TheGame::DoIt();
        SDL_Surface* screen = SDL_GetVideoSurface();
        // SDL returns null here while no video mode is set; width and height then stay 0 and the
        // size checks fail instead of the test crashing.
        if (screen) {
            width = screen->w;
            height = screen->h;
        }
        // Equality makes this push exactly one event. The test expects frames to be 3 at the end,
        // so no further frame may run once the event is read.
        if (++frames == 3) {
            SDL_Event e = {};
            if (_altF4) {
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = SDLK_F4;
                e.key.keysym.mod = KMOD_LALT;
            } else {
                e.type = SDL_QUIT;
            }
            SDL_PushEvent(&e);
        }
    }
    int frames = 0;
    int width = 0;
    int height = 0;

private:
    bool _altF4;
};

// The temporary user folder is declared before the directory guard and, as a member, outlives
// TearDown, so the game can still write its settings while it is being deleted.
class TheGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dummy drivers must be chosen before a game starts up SDL, so the tests need neither
        // a display nor a sound device.
        testsupport::UseDummyDrivers();
        _cwd.reset(new testsupport::ScopedChdir(testsupport::ResourcesDir()));
    }
    void TearDown() override
    {
        // The game goes first, while the resources folder is still the current directory. Tests
        // that make and delete their own game leave _game null, and deleting null does nothing.
        delete _game;
        _game = nullptr;
        _cwd.reset();
    }
    TheGame* StartGame()
    {
        _game = new TheGame();
        // An ASSERT can't be used in a function that returns a value, so a failed start is
        // reported here and the game is returned all the same.
        EXPECT_TRUE(_game->OnInit(0, nullptr));
        return _game;
    }

    testsupport::TempUserFolder _user;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    TheGame* _game = nullptr; // owned
};

} // namespace

// Goes through start, loop and exit twice in one process, so it also shows that a second game can
// start after the first has been torn down.
TEST_F(TheGameTest, RunsFromStartToAnOrderlyExitThroughTheMainLoop)
{
    for (bool altF4 : {false, true}) {
        SCOPED_TRACE(altF4 ? "Alt-F4" : "close box");
        // The flag is static and outlives the game, so its value is kept and put back at the end
        // of each round.
        const bool allowed = Debug::_AllowDebugDotText;
        Debug::_AllowDebugDotText = true;
        Game* game = new Game(altF4);
        // The constructor registers the game as the application. That is how Application::Execute,
        // which is given no game, finds it.
        EXPECT_EQ(Framework::GetApp(), game);
        EXPECT_EQ(Application::Execute(0, nullptr), 0);
        EXPECT_EQ(game->frames, 3);
        EXPECT_EQ(game->width, 800);
        EXPECT_EQ(game->height, 600);
        EXPECT_EQ(Audio::GetFrequency(), 22050);
        ASSERT_NE(game->GetCursor(), nullptr);
        EXPECT_EQ(game->GetCursor()->GetName(), "cursor");
        EXPECT_NE(game->GetScript(), nullptr);
        EXPECT_EQ(game->GetAnimationManager()->GetScript(), game->GetScript());
        EXPECT_NE(ConfigFile::GetRegisteredFont("dialog"), nullptr);
        // The game has no framework fonts.
        EXPECT_EQ(game->GetFrameworkFont(1), nullptr);
        EXPECT_EQ(Debug::GetProductNameShort(), "ZLMKSTRV");
        // The game must be gone before ExitChecks, which reports objects still alive; the log is
        // searched below for that complaint.
        delete game;
        EXPECT_EQ(Framework::GetApp(), nullptr);
        // The path is fetched before ExitChecks and the file read after it, since the object
        // totals have to be in the text that is searched.
        const std::string log = Debug::GetLogPath();
        Framework::ExitChecks();
        Debug::_AllowDebugDotText = allowed;

        const std::string text = testsupport::ReadFile(log);
        EXPECT_NE(text.find("Exiting with code 0"), std::string::npos);
        // What ended the run is in the log.
        EXPECT_NE(text.find(altF4 ? "Quit with code 0" : "Quit event"), std::string::npos) << text;
        EXPECT_NE(text.find("Total objects used"), std::string::npos);
        EXPECT_EQ(text.find("Object Not Cleaned UP"), std::string::npos) << text;
        EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
        // The user's settings exist for the next run.
        EXPECT_TRUE(testsupport::Exists(platform::GetApplicationSupportFolder() + "game.cfg"));
    }
}

// Two flags are told apart: PauseMode says that the game stands still, PauseButtonPressed that the
// player asked for it. Losing focus sets just the first, and regaining it resumes the game only
// when the second is not set.
TEST_F(TheGameTest, LosingTheKeyboardPausesTheGameUnlessThePlayerPausedIt)
{
    TheGame* game = StartGame();
    AnimationManager* primary = game->GetAnimationManager();
    Music* music = Music::LoadMusic("music/main_menu.ogg");
    ASSERT_TRUE(Music::Play(music, -1));

    game->OnInputBlur();
    EXPECT_TRUE(primary->PauseMode());
    EXPECT_FALSE(primary->PauseButtonPressed());
    EXPECT_TRUE(Music::IsPaused());
    game->OnInputFocus();
    EXPECT_FALSE(primary->PauseMode());
    EXPECT_FALSE(Music::IsPaused());

    // The player's own pause outlasts a focus change, music included.
    game->PauseGame(true, true);
    game->OnInputBlur();
    game->OnInputFocus();
    EXPECT_TRUE(primary->PauseMode());
    EXPECT_TRUE(primary->PauseButtonPressed());
    EXPECT_TRUE(Music::IsPaused());
    game->UnPauseGame(true);
    EXPECT_FALSE(Music::IsPaused());

    // Stopped before the object is deleted, so the player is not left with music that no longer
    // exists.
    Music::Stop();
    delete music;
}

// The setting is rewritten between calls on one running game, so a size remembered from an earlier
// call would fail. A missing key and -1 both give 1536, a fraction is cut off (512.9 gives 512),
// and a small value such as 64 is taken as it is.
TEST_F(TheGameTest, TheAudioBufferComesFromTheSettingsEachTime)
{
    TheGame* game = StartGame();
    const struct {
        const char* value; // null: key missing
        int size;
    } cases[] = {
        {nullptr, 1536}, {"-1", 1536}, {"2048", 2048}, {"512.9", 512}, {"64", 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        if (c.value)
            game->GetGameConfig()->Write("game", "audiobuffersize", std::string(c.value));
        else
            game->GetGameConfig()->DeleteKey("game", "audiobuffersize");
        EXPECT_EQ(game->GetAudioBufferSize(), c.size);
    }
    EXPECT_EQ(game->GetCPUThreshold(), 800);
    EXPECT_FALSE(game->MultiplayerGame());
    // The controller loads the game's resources once and says so.
    EXPECT_TRUE(game->LoadGameResources(true));
}

// The scheme alone separates the two kinds of address. A j2k picture that can't be found still
// yields a 128 by 96 surface, which the caller has to free, whereas an address of another scheme
// yields null.
TEST_F(TheGameTest, SearchScenePicturesAreDecodedHereAndMissingOnesShowTheIndicator)
{
    TheGame* game = StartGame();
    EXPECT_TRUE(game->IsValidForLoadURI("j2k://images/scene.jp2"));
    EXPECT_FALSE(game->IsValidForLoadURI("images/scene.png"));

    SDL_Surface* missing = game->LoadURIAsSDLSurface("j2k://images/nowhere.jp2?x=1");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->w, 128);
    EXPECT_EQ(missing->h, 96);
    SDL_FreeSurface(missing);

    // Any other scheme is left to the file loader.
    EXPECT_EQ(game->LoadURIAsSDLSurface("http://example.invalid/a.png"), nullptr);
}

namespace {

// Plays the shell on a clock that advances 50 ms a frame: once the menu
// idles it clicks Quit through the event queue, as a player would, and then
// answers the quit question with its Quit button.
class QuittingGame : public TheGame {
public:
    // Sends motion, press and release in that order, so the menu has the pointer over the button
    // before the press arrives.
    static void Click(int x, int y)
    {
        SDL_Event move = {};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = static_cast<Uint16>(x);
        move.motion.y = static_cast<Uint16>(y);
        SDL_PushEvent(&move);
        Button(SDL_MOUSEBUTTONDOWN, x, y);
        Button(SDL_MOUSEBUTTONUP, x, y);
    }
    static void Button(Uint8 type, int x, int y)
    {
        SDL_Event e = {};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
        SDL_PushEvent(&e);
    }
    void DoIt() override
    {
        // The clock moves before the frame runs, so each frame sees 50 ms gone by, however fast
        // the test really runs.
        ticks += 50;
        TheGame::DoIt();
        ++frames;
        AppScript* script = dynamic_cast<AppScript*>(GetScript());
        // Waits until the menu is showing and no change of state is pending (-1). The script is
        // checked for null first, since the cast gives null when there is no AppScript.
        if (!clicked && script && script->GetState() == AppScript::SHELL_MENU_NEWS &&
            script->GetNextState() == -1 && script->GetQuitButton()) {
            CastMember* button = script->GetQuitButton();
            menuHadBackdrop = script->GetCast() && script->GetCast()->GetBackground();
            // The point lies 72 to the right and 38 below the button's position: a button at (600,
            // 500) is clicked at (672, 538).
            Click(button->GetX() + 17 + 55, button->GetY() + 18 + 20);
            clicked = true;
            clickedAt = frames;
        }
        // The question is at rest well within a second; its Quit is item 1.
        CastMemberDialog* question = script && script->GetCast() ? script->GetCast()->GetDialog() : nullptr;
        // More than 20 frames at 50 ms makes at least 1050 ms since the click. The cast gives null
        // both for no dialog and for a different one, so just the quit question gets through.
        if (clicked && !answered && frames > clickedAt + 20 && dynamic_cast<QuitDialog*>(question)) {
            // Its Quit button's report, as the button's click makes it.
            answered = question->GetItemByID(QuitDialog::kOkButton) != nullptr;
            // Reached once: answered turns true only when the button is found, and until then the
            // next frame tries again.
            if (answered)
                question->DialogButtonClicked(question->GetID(), QuitDialog::kOkButton, 1);
        }
        if (frames > 4000) { // a safety net: the test fails, it does not hang
            SDL_Event e = {};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
        }
        if (script)
            lastState = script->GetState();
    }
    // Static because the tick source is a lambda without captures and can't reach a game object.
    static Uint32 ticks;
    int frames = 0;
    int clickedAt = 0;
    bool clicked = false;
    bool answered = false;
    bool menuHadBackdrop = false;
    int lastState = -1;
};

Uint32 QuittingGame::ticks = 0;

} // namespace

// The four checks after the run name the stage that failed: menu not reached, no backdrop,
// question not answered, or ended by the frame limit instead of by the answer.
TEST_F(TheGameTest, AHeadlessRunReachesTheMenuAndQuitsWithCodeZeroByTheQuitQuestion)
{
    QuittingGame::ticks = 200000;
    // The clock and the sleeper are replaced before the game is made, so its start-up already runs
    // on the test's time. The empty sleeper lets frames follow each other without real waiting.
    GameTime::SetTickSource([] { return QuittingGame::ticks; });
    GameTime::SetSleeper([](uint32_t) {});
    QuittingGame* game = new QuittingGame();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_TRUE(game->clicked) << "the menu was reached";
    EXPECT_TRUE(game->menuHadBackdrop) << "the shipped theme names the menu's picture key";
    EXPECT_TRUE(game->answered) << "the menu's Quit asks first";
    EXPECT_LT(game->frames, 4000);
    delete game;
    Framework::ExitChecks();
    // Both hooks are static and would outlive this test, so they are taken out again after the
    // last code that may ask for the time.
    GameTime::SetTickSource(nullptr);
    GameTime::SetSleeper(nullptr);
}
