// The animation manager's side of input: the mouse queue delivered once per
// frame, the warp after a forced pointer move, the hover after a quiet
// second, the key path through scene and script, and the coordinates and
// start-up delay of a hosted manager.

#include <gtest/gtest.h>

#include "framework/scene/ManagerTestSupport.h"

using namespace managertest;

namespace {

// Sends mouse and key events into the manager and checks which sprite or script receives them, and
// when. Mouse calls only fill a queue that the next frame empties into the scene, whereas a key is
// handled within the call, first by the scene and then by the script. Small scripts and sprites
// stand at the receiving end to record keys, refuse them, warp the pointer or pose as a scaled
// host. A script lives on the test's stack, so each test that sets one takes it off the manager
// again before returning.
class KeyScript : public Script {
public:
    explicit KeyScript(GameTime* clock) : Script(clock) {}
    bool KeyDown(SDLKey key, SDLMod, unsigned short character, bool alphanumeric) override
    {
        keys.push_back(int(key));
        lastCharacter = character;
        lastAlphanumeric = alphanumeric;
        // Taking every key makes the manager's own KeyDown return true whenever this script was
        // asked.
        return true;
    }
    std::vector<int> keys;
    unsigned short lastCharacter = 0;
    bool lastAlphanumeric = false;
};

class KeySprite : public BoxSprite {
public:
    using BoxSprite::BoxSprite;
    // Takes only the A key, so any other key shows the way on to the script.
    bool KeyDown(SDLKey key, SDLMod, unsigned short, bool) override { return key == SDLK_a; }
};

// Moves the pointer once, in its first frame.
class WarpingScript : public Script {
public:
    WarpingScript(GameTime* clock, AnimationManager* target, int warpX, int warpY)
        : Script(clock), manager(target), x(warpX), y(warpY)
    {}
    void DoScript(uint32_t now) override
    {
        Script::DoScript(now);
        // Warping in every frame would renew the hold on presses, and the test could not see it
        // run out.
        if (!done)
            manager->MouseWarped(x, y);
        done = true;
    }
    AnimationManager* manager;
    int x;
    int y;
    bool done = false;
};

// A host sprite shown at scaled x 100, y 40 with scale 2.
class HostSprite : public BoxSprite {
public:
    using BoxSprite::BoxSprite;
    // Fixed values keep the expected translation independent of how a real sprite works out its
    // scaled position.
    int GetScaledX() override { return 100; }
    int GetScaledY() override { return 40; }
    float GetScaleX() override { return 2.0f; }
    float GetScaleY() override { return 2.0f; }
};

} // namespace

TEST_F(ManagerTest, QueuedMouseEventsReachTheSceneInOrderInTheNextFrame)
{
    BoxSprite sprite(Scene(), 0, 0, 100, 100, 5, Color(1, 2, 3));
    Frame(10000);
    // Drops what the first frame logged, so that only entries caused by the queued events are
    // compared.
    Log().clear();
    EXPECT_TRUE(_manager->MouseMove(10, 10));
    // Still inside the 100 by 100 sprite, so this motion adds no second enter.
    _manager->MouseMove(20, 20);
    _manager->MouseMove(200, 120);
    // The press is back inside the sprite without a motion before it, and no new enter is expected
    // for it.
    _manager->MouseDown(30, 30, 1);
    EXPECT_EQ(_manager->QueuedEvents(), 4);
    EXPECT_TRUE(Log().empty());
    Log().clear();
    _manager->DoIt();
    EXPECT_EQ(_manager->QueuedEvents(), 0);
    // Enter at the first motion, leave at the third, then the press.
    const std::vector<std::string> expected = {"enter", "leave", "press"};
    std::vector<std::string> input;
    // The frame also animates the sprite, and those entries say nothing about the order of input.
    for (const std::string& s : Log())
        if (s != "animate")
            input.push_back(s);
    EXPECT_EQ(input, expected);
    EXPECT_EQ(sprite.presses.back(), std::make_pair(30, 30));
    // The press at 30 sets the last position too, replacing the 200 of the last motion.
    EXPECT_EQ(_manager->GetLastMouseX(), 30);
}

TEST_F(ManagerTest, WithMasterInputOffNothingIsQueued)
{
    _manager->SetMasterInput(false);
    // The calls still answer true with input off, so the return value does not tell whether an
    // event was queued.
    EXPECT_TRUE(_manager->MouseDown(5, 5, 1));
    EXPECT_TRUE(_manager->MouseUp(5, 5, 1));
    EXPECT_TRUE(_manager->MouseDrag(5, 5));
    EXPECT_TRUE(_manager->MouseMove(5, 5));
    EXPECT_EQ(_manager->QueuedEvents(), 0);
}

TEST_F(ManagerTest, AWarpedPointerHoldsPressesForTwoFramesButNotMotions)
{
    // The program moves the pointer from its script, as the shell does.
    WarpingScript script(_manager->GetGameTime(), _manager, 150, 100);
    BoxSprite corner(Scene(), 0, 0, 20, 20, 5, Color(1, 2, 3));
    BoxSprite target(Scene(), 140, 90, 20, 20, 5, Color(1, 2, 3));
    Frame(10000);
    _manager->SetScript(&script);
    for (int frame = 0; frame < 2; ++frame) {
        // SDL still reports the old position for a while.
        _manager->MouseMove(10, 10);
        _manager->MouseDown(10, 10, 1);
        // The script warps within the first of these frames, and that frame's press is already
        // redirected, though it was queued before the warp.
        Frame(10016 + Uint32(frame) * 16);
    }
    EXPECT_EQ(_manager->GetLastJoystickX(), 150);
    // Motions keep the reported position (10, 10); only presses are moved to the warp point.
    EXPECT_EQ(corner.motions.front(), std::make_pair(10, 10));
    EXPECT_TRUE(corner.presses.empty());
    // Both presses were made at (10, 10) but land at (150, 100), inside the target's 140 to 160 by
    // 90 to 110.
    ASSERT_EQ(target.presses.size(), 2u);
    EXPECT_EQ(target.presses.back(), std::make_pair(150, 100));
    // In the third frame the hold is over, and a press at the same place reaches the corner
    // sprite.
    _manager->MouseDown(10, 10, 1);
    Frame(10048);
    EXPECT_EQ(corner.presses.size(), 1u);
    _manager->SetScript(nullptr);
}

TEST_F(ManagerTest, AQuietPointerHoversOnceAndMotionElsewhereEndsIt)
{
    BoxSprite a(Scene(), 0, 0, 50, 50, 5, Color(1, 2, 3));
    BoxSprite b(Scene(), 100, 0, 50, 50, 5, Color(1, 2, 3));
    _manager->MouseMove(10, 10);
    Frame(10000);
    // The quiet time is counted on the input clock, apart from the game time given to Frame: here
    // it gains 999 ms while the frames are only 16 ms apart.
    InputTicks() += 999;
    Frame(10016);
    EXPECT_EQ(a.hovers, 0) << "999 ms is not yet a hover";
    InputTicks() += 1;
    Frame(10032);
    EXPECT_EQ(a.hovers, 1);
    // Five more quiet seconds bring no second hover, since one is already active.
    InputTicks() += 5000;
    Frame(10064);
    EXPECT_EQ(a.hovers, 1);
    // Motion still over the hovered sprite keeps the hover.
    _manager->MouseMove(20, 20);
    Frame(10080);
    EXPECT_TRUE(_manager->Hovering());
    EXPECT_EQ(a.hoverEnds, 0);
    // This point lies over b, outside a, so the hover of a ends.
    _manager->MouseMove(110, 10);
    Frame(10096);
    EXPECT_FALSE(_manager->Hovering());
    EXPECT_EQ(a.hoverEnds, 1);
}

TEST(AnimationManagerKeys, AlphaNumericAndTranslatedCharacters)
{
    struct Row {
        SDLKey key;
        // An int, because combining SDLMod values with | yields an int in C++; the calls cast it
        // back.
        int modifiers;
        unsigned short unicode;
        bool alphanumeric;
        unsigned short character;
    };
    const Row rows[] = {
        {SDLK_5, KMOD_NONE, '5', true, '5'},
        {SDLK_5, KMOD_LSHIFT, '%', false, '%'},
        {SDLK_5, KMOD_LSHIFT | KMOD_RSHIFT, '%', false, '%'},
        {SDLK_5, KMOD_LCTRL, '5', true, '5'},
        {SDLK_5, KMOD_LSHIFT | KMOD_NUM, '%', true, '%'},
        {SDLK_a, KMOD_LSHIFT, 'A', true, 'A'},
        {SDLK_SPACE, KMOD_NONE, ' ', true, ' '},
        {SDLK_UNDERSCORE, KMOD_NONE, '_', true, '_'},
        {SDLK_MINUS, KMOD_NONE, '-', false, '-'},
        {SDLK_e, KMOD_NONE, 233, true, 127},
        {SDLK_RETURN, KMOD_NONE, 13, false, 13},
    };
    // Shift takes the alphanumeric mark from the 5 key, but Num Lock together with shift leaves it
    // on, while the character stays '%' in both cases. The code 233 counts as alphanumeric and yet
    // is translated to 127.
    for (const Row& r : rows) {
        EXPECT_EQ(AnimationManager::AlphaNumeric(r.key, SDLMod(r.modifiers), r.unicode), r.alphanumeric)
            << "key " << int(r.key) << " mod " << r.modifiers;
        EXPECT_EQ(AnimationManager::TranslateKey(r.key, SDLMod(r.modifiers), r.unicode), r.character);
    }
}

TEST_F(ManagerTest, AKeyTheSceneTakesNeverReachesTheScript)
{
    KeyScript script(_manager->GetGameTime());
    KeySprite sprite(Scene(), 0, 0, 10, 10, 5, Color(1, 2, 3));
    sprite.AllowKeystrokes(true);
    _manager->SetScript(&script);
    EXPECT_TRUE(_manager->KeyDown(SDLK_a, KMOD_NONE, 'a'));
    EXPECT_TRUE(script.keys.empty());
    EXPECT_TRUE(_manager->KeyDown(SDLK_5, KMOD_LSHIFT, '%'));
    EXPECT_EQ(script.keys, (std::vector<int>{SDLK_5}));
    EXPECT_EQ(script.lastCharacter, '%');
    EXPECT_FALSE(script.lastAlphanumeric);
    // Without master input the scene is skipped, the script still hears it.
    _manager->SetMasterInput(false);
    // The sprite would take this key, but with master input off it is not asked, so the script's
    // count grows from 1 to 2.
    _manager->KeyDown(SDLK_a, KMOD_NONE, 'a');
    EXPECT_EQ(script.keys.size(), 2u);
    _manager->SetScript(nullptr);
    // With the scene skipped and no script set, nobody takes the key and the call returns false.
    EXPECT_FALSE(_manager->KeyDown(SDLK_b, KMOD_NONE, 'b'));
}

TEST_F(ManagerTest, AHostedManagerTranslatesPointsAndWaitsForItsHostsFourthFrame)
{
    HostSprite host(Scene(), 100, 40, 50, 50, 5, Color(1, 2, 3));
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 60, 60, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    AnimationManager hosted(nullptr, surface, false, false);
    hosted.SetHostMember(&host);
    // The host's scaled position is taken off, then the rest is divided by its scale: (300 - 100)
    // / 2 = 100 across and (140 - 40) / 2 = 50 down.
    EXPECT_EQ(hosted.TranslateX(300), 100);
    EXPECT_EQ(hosted.TranslateY(140), 50);
    // The primary manager has no host, so its points pass unchanged.
    EXPECT_EQ(_manager->TranslateX(300), 300);

    BoxSprite inside(hosted.GetCast(), 90, 40, 20, 20, 5, Color(1, 2, 3));
    for (int i = 0; i < 3; ++i) {
        // The host's own manager must run its frame first, because the hosted one waits on the
        // frames of its host.
        Frame(10000 + Uint32(i) * 16);
        hosted.DoIt();
        hosted.Render();
    }
    EXPECT_FALSE(hosted.AllowedToRun());
    // The calls made while waiting are not counted as frames, and they do not animate the sprites
    // either.
    EXPECT_EQ(hosted.GetFrameCounter(), 0);
    EXPECT_TRUE(inside.animateTimes.empty());
    Frame(10048);
    EXPECT_TRUE(hosted.AllowedToRun());
    // Given in outer coordinates; it arrives as (100, 50), within the inside sprite's 90 to 110 by
    // 40 to 60.
    hosted.MouseDown(300, 140, 1);
    hosted.DoIt();
    hosted.Render();
    EXPECT_EQ(hosted.GetFrameCounter(), 1);
    ASSERT_EQ(inside.presses.size(), 1u);
    EXPECT_EQ(inside.presses.front(), std::make_pair(100, 50));
}
