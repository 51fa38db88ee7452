// The base of the game screens: activation changes only on a change of the
// flag, the screen sprite stands in the controller's scene exactly while
// active, hiding goes only through GroupShow, and emptying the hosted scene
// is harmless when there is nothing in it.

#include <gtest/gtest.h>

#include "screens/CMTarsiScreen.h"
#include "game/controller/ControllerTestSupport.h"
#include "scene/Cast.h"
#include "sprites/CastMemberImage.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

// Tallies the activation hook's calls in each direction and then passes them on, so the tests can
// count them while the base class still does its own work.
class CountingScreen : public CMTarsiScreen {
public:
    explicit CountingScreen(TheScript* owner) : CMTarsiScreen(owner) {}
    void OnActivateScreen(bool on) override
    {
        // Both counters are int members, so the conditional yields the variable itself and the
        // increment lands in the chosen one.
        ++(on ? activations : deactivations);
        CMTarsiScreen::OnActivateScreen(on);
    }
    int activations = 0;
    int deactivations = 0;
};

class ScreenFixture : public ControllerFixture {
protected:
    void TearDown() override
    {
        // A false result means the deletion was not taken on elsewhere, so the fixture deletes the
        // screen itself; after a true one a second delete would be wrong.
        if (_screen && !_screen->GroupSafeDelete())
            delete _screen;
        _screen = nullptr;
        ControllerFixture::TearDown();
    }
    // Call this once per test, because TearDown disposes only of the screen last stored in
    // _screen.
    CountingScreen* MakeScreen()
    {
        ScriptDouble* script = Start("fullscreen=0\n");
        _screen = new CountingScreen(script);
        return _screen;
    }
    CountingScreen* _screen = nullptr; // deleted through its scene, or directly
};

TEST_F(ScreenFixture, OnlyAChangeOfTheFlagActivatesOrDeactivates)
{
    CountingScreen* screen = MakeScreen();
    EXPECT_FALSE(screen->IsScreenActive());
    EXPECT_EQ(screen->GetScreenHost(), _script);
    screen->ActivateScreen(true);
    screen->ActivateScreen(true);
    EXPECT_EQ(screen->activations, 1);
    EXPECT_TRUE(screen->IsScreenActive());
    EXPECT_EQ(screen->GetCast(), _script->GetCast());
    EXPECT_TRUE(screen->IsVisible());

    screen->ActivateScreen(false);
    screen->ActivateScreen(false);
    EXPECT_EQ(screen->deactivations, 1);
    EXPECT_EQ(screen->GetCast(), nullptr);
    // Turning the flag on again after it was off counts once more, from 1 to 2: the test is
    // against the present flag, not against a first use.
    screen->ActivateScreen(true);
    EXPECT_EQ(screen->activations, 2);
}

TEST_F(ScreenFixture, AScreenHostsAnEmptySceneWithoutBackgroundAtPriorityOneThousand)
{
    CountingScreen* screen = MakeScreen();
    ASSERT_NE(screen->GetScreenCast(), nullptr);
    EXPECT_EQ(screen->GetScreenCast()->GetBackground(), nullptr);
    EXPECT_EQ(screen->GetW(), 800);
    EXPECT_EQ(screen->GetH(), 600);
    EXPECT_EQ(screen->GetPriority(), 1000);
}

TEST_F(ScreenFixture, GroupHideHidesNothingAndGroupShowShowsOrHidesTheScreen)
{
    CountingScreen* screen = MakeScreen();
    screen->ActivateScreen(true);
    screen->GroupHide();
    EXPECT_TRUE(screen->IsVisible());
    screen->GroupShow(false);
    EXPECT_FALSE(screen->IsVisible());
    screen->GroupShow(true);
    EXPECT_TRUE(screen->IsVisible());
    // Group members are not taken: the screen's group stays empty.
    CastMemberImage* other = new CastMemberImage(_script->GetCast(), "img_red_star", 0, 0, 50, false);
    screen->AddToGroup(other);
    screen->GroupShow(false);
    EXPECT_TRUE(other->IsVisible());
    // The screen's group never took this sprite, so the test removes it through the script's
    // scene, where it was created.
    _script->GetCast()->SafeDelete(other);
}

TEST_F(ScreenFixture, PreparingForDestroyEmptiesTheHostedSceneAndMayRunTwice)
{
    CountingScreen* screen = MakeScreen();
    Cast* hosted = screen->GetScreenCast();
    EXPECT_EQ(screen->PrepareForDestroy(), 1);
    // Constructing a sprite with the hosted scene is enough to enter it there, which is why the
    // size is 3 without any call to add them.
    for (int i = 0; i < 3; ++i)
        new CastMemberImage(hosted, "img_red_star", 10 * i, 0, 10 + i, false);
    EXPECT_EQ(hosted->GetCastMembers().size(), 3u);
    EXPECT_EQ(screen->PrepareForDestroy(), 1);
    // No animation cycle runs in between, so the members must be gone by the time
    // PrepareForDestroy returns.
    EXPECT_TRUE(hosted->GetCastMembers().empty());
    EXPECT_EQ(screen->PrepareForDestroy(), 1);
}

} // namespace
