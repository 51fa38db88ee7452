// The sprite base: scene membership and priorities, visibility and dirty
// areas, hit tests, its own state machine, cues, groups, broadcasts and
// removal at the end of the cycle.

#include <stdexcept>

#include "sprites/RemoveListener.h"
#include "framework/sprites/SpriteTestSupport.h"

using spritetest::ProbeSprite;
using spritetest::RecordingCueListener;
using spritetest::SpriteTest;

namespace {

// Reads the priorities in the scene's own order, nearest first, without sorting them, so comparing
// the result also checks the order of the list.
std::vector<int> Priorities(Cast& scene)
{
    std::vector<int> result;
    for (CastMember* m : scene.GetCastMembers())
        result.push_back(m->GetPriority());
    return result;
}

} // namespace

// ---- scene membership and priority ----

TEST_F(SpriteTest, NewcomerIsNearestAmongEqualPriorities)
{
    ProbeSprite a(&_scene, 0, 0, 10, 10, 5);
    ProbeSprite b(&_scene, 0, 0, 10, 10, 3);
    ProbeSprite c(&_scene, 0, 0, 10, 10, 5);
    // Lower numbers come first, so b with 3 leads. Between the two sprites with 5, the later c
    // stands before a.
    std::vector<CastMember*> expected = {&b, &c, &a};
    std::vector<CastMember*> order(_scene.GetCastMembers().begin(), _scene.GetCastMembers().end());
    EXPECT_EQ(order, expected);

    // A priority change re-sorts the sprite and remembers the old value.
    a.SetPriority(1, false);
    EXPECT_EQ(_scene.GetCastMembers().front(), &a);
    EXPECT_EQ(a.GetPrevPri(), 5);
    EXPECT_EQ(Priorities(_scene), (std::vector<int>{1, 3, 5}));
}

TEST_F(SpriteTest, PriorityBelowOneNeedsPermission)
{
    struct Case {
        int requested;
        bool negativeAllowed;
        bool allowBelowOne;
        int expected;
    };
    // Either permission is enough by itself. Without one, 0 and -4 are both raised to 1, while a
    // value such as 7 passes unchanged.
    const Case cases[] = {
        {0, false, false, 1}, {-4, false, false, 1}, {0, true, false, 0},
        {0, false, true, 0},  {-4, true, false, -4}, {7, false, false, 7},
    };
    for (const Case& c : cases) {
        ProbeSprite s(&_scene, 0, 0, 10, 10, 5);
        s.AllowNegativePriority(c.negativeAllowed);
        s.SetPriority(c.requested, c.allowBelowOne);
        EXPECT_EQ(s.GetPriority(), c.expected) << "requested " << c.requested;
        s.SetCast(nullptr);
        // Finishes the pending removal while the sprite still exists, so each case starts with an
        // empty scene.
        _scene.EndAnimationCycle();
    }
}

TEST_F(SpriteTest, JoiningASceneShowsEvenAnEmptySprite)
{
    CastMember loose;
    // Gives this one a size, so that the missing scene is the only thing that keeps it hidden. The
    // second sprite has neither size nor scene.
    loose.SetDimensions(10, 10);
    loose.Show();
    EXPECT_FALSE(loose.IsVisible()) << "no scene, nothing to show in";

    CastMember empty;
    empty.Show();
    EXPECT_FALSE(empty.IsVisible());
    // Joining makes the sprite visible by itself, without a look at its size, although Show had no
    // effect before.
    empty.SetCast(&_scene);
    EXPECT_TRUE(empty.IsVisible());
    EXPECT_TRUE(_scene.Contains(&empty));
    empty.SetCast(nullptr);
    _scene.EndAnimationCycle();
}

TEST_F(SpriteTest, HidingAndMovingOfferTheOldAndNewAreas)
{
    ProbeSprite s(&_scene, 10, 20, 30, 40);
    // Creating the sprite may have marked areas already; clearing them makes the count of two
    // belong to Move alone.
    _scene.ClearDirtyRects(true);

    s.Move(100, 200, false);
    const std::vector<Rectangle>& areas = _scene.GetDirtyRects();
    // The old place must be repainted to remove the sprite and the new one to draw it, and they
    // are offered in that order.
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0], Rectangle(10, 20, 30, 40));
    EXPECT_EQ(areas[1], Rectangle(100, 200, 30, 40));

    _scene.ClearDirtyRects(true);
    s.Hide();
    EXPECT_FALSE(s.IsVisible());
    EXPECT_FALSE(_scene.GetDirtyRects().empty());
    _scene.ClearDirtyRects(true);
    s.Move(0, 0, false);
    EXPECT_TRUE(_scene.GetDirtyRects().empty()) << "a hidden sprite marks nothing";
}

TEST_F(SpriteTest, OffScreenCleanSpriteAsksForNoMoreRectangles)
{
    // Covers x from -500 to -481, wholly left of the area. With the dirty flag cleared, the result
    // depends on the position alone.
    ProbeSprite s(&_scene, -500, 10, 20, 20);
    Rectangle area(0, 0, 800, 600);
    s.ResetDirty();
    // The answer true tells the caller that it need not come back with further rectangles. A clean
    // sprite inside the area answers false, as checked below.
    EXPECT_TRUE(s.UpdateIfNeeded(nullptr, &area, false));
    EXPECT_FALSE(s.IsDirty());

    ProbeSprite onStage(&_scene, 10, 10, 20, 20);
    onStage.ResetDirty();
    EXPECT_FALSE(onStage.UpdateIfNeeded(nullptr, &area, false));
}

// ---- geometry and hit tests ----

TEST_F(SpriteTest, CenterAtTruncatesHalfTheSize)
{
    ProbeSprite s(&_scene, 0, 0, 21, 21);
    // Half of 21 is 10.5, cut to 10, so the corner lands at 90 on both axes.
    s.CenterAt(100, 100, false);
    EXPECT_EQ(s.GetX(), 90);
    EXPECT_EQ(s.GetY(), 90);
}

TEST_F(SpriteTest, ForceOnScreenPullsASpriteBackOverTheNearEdges)
{
    ProbeSprite s(&_scene, -10, -4, 20, 20);
    // With false nothing is moved and the answer is false, even though both edges are crossed.
    EXPECT_FALSE(s.ForceOnScreen(false));
    EXPECT_EQ(s.GetX(), -10);
    EXPECT_TRUE(s.ForceOnScreen(true));
    EXPECT_EQ(s.GetX(), 0);
    EXPECT_EQ(s.GetY(), 0);
    // The previous position is corrected as well, not just the current one.
    EXPECT_EQ(s.GetPrevX(), 0);
    EXPECT_FALSE(s.ForceOnScreen(true)) << "already on the screen";
}

TEST_F(SpriteTest, SkewedSpriteIsATrapezoid)
{
    ProbeSprite s(&_scene, 100, 50, 100, 11);
    // Fifty percent with true narrows the top row to half, centred: 50 of 100 pixels, from 125 to
    // 174. The bottom row keeps 100 to 199. The height of 11 puts the rows at 50 to 60.
    ASSERT_TRUE(s.SetSkew(50, true));
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {124, 50, false}, {125, 50, true},  {174, 50, true},  {175, 50, false}, // top row: half width
        {100, 60, true},  {199, 60, true},  {200, 60, false},                   // bottom row: full width
        {150, 49, false}, {150, 61, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;

    ASSERT_TRUE(s.SetSkew(50, false));
    EXPECT_TRUE(s.Contains(100, 50)) << "narrowing the bottom leaves the top full";
    EXPECT_FALSE(s.Contains(100, 60));
}

TEST_F(SpriteTest, SkewOutsideZeroToHundredIsRefused)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    EXPECT_FALSE(s.SetSkew(-1, true));
    // The range is checked before the fraction is cut. Otherwise 100.5 would become 100 and pass,
    // just as 99.9 is accepted below and stored as 99.
    EXPECT_FALSE(s.SetSkew(100.5, true));
    EXPECT_EQ(s.GetSkew(), 0);
    EXPECT_TRUE(s.SetSkew(99.9, false));
    EXPECT_EQ(s.GetSkew(), 99);
}

TEST_F(SpriteTest, HotRectangleLimitsThePixelTest)
{
    ProbeSprite s(&_scene, 100, 100, 50, 50);
    // The point (0, 0) is not even inside the sprite, so OnPixel does not check the box; callers
    // have to do that themselves.
    EXPECT_TRUE(s.OnPixel(0, 0)) << "without a hot area every point counts";
    // Relative to the sprite's corner: 10 + 100 gives 110, and a width of 5 makes 114 the last
    // pixel that counts.
    s.SetHotRect(10, 10, 5, 5);
    EXPECT_TRUE(s.OnPixel(110, 110));
    EXPECT_TRUE(s.OnPixel(114, 114));
    EXPECT_FALSE(s.OnPixel(115, 110));
    EXPECT_FALSE(s.OnPixel(105, 105));
    s.ClearHotRect();
    EXPECT_TRUE(s.OnPixel(105, 105));
}

TEST_F(SpriteTest, ShadowWidensTheScreenRectangle)
{
    ProbeSprite s(&_scene, 100, 100, 40, 30);
    s.SetDropShadow(4, -6, Color(0, 0, 0), 128);
    // The union of sprite and shadow. Four pixels to the right widen it from 40 to 44, and six
    // upwards move the top to 94 and raise the height from 30 to 36.
    EXPECT_EQ(*s.GetTotalScreenRect(), Rectangle(100, 94, 44, 36));
    EXPECT_EQ(*s.GetShadowRect(), Rectangle(104, 94, 40, 30));
}

// The scene's frame walk reads the area without calls where it can; it must
// be the area GetTotalScreenRect works out, whatever the scale and shadow.
TEST_F(SpriteTest, ScreenAreaIsTheTotalScreenRectangle)
{
    struct Case {
        float scale;
        float rotation;
        int shadowDx;
        int shadowDy;
    };
    // Starts with the plain sprite, then tries shadow, scale and rotation alone and in
    // combination, with offsets in both directions.
    const Case cases[] = {
        {1.0f, 0.0f, 0, 0},  {1.0f, 0.0f, 4, -6}, {1.5f, 0.0f, 0, 0},
        {0.5f, 0.0f, -3, 5}, {1.0f, 90.0f, 0, 0}, {2.0f, 45.0f, 2, 2},
    };
    for (const Case& c : cases) {
        ProbeSprite s(&_scene, 100, 100, 40, 30);
        if (c.shadowDx || c.shadowDy)
            s.SetDropShadow(c.shadowDx, c.shadowDy, Color(0, 0, 0), 128);
        s.SetScale(c.scale, 0.0f);
        s.SetRotation(c.rotation);
        // Moving last means that an area kept from before the move would differ and be found.
        s.Move(120, 90, false);
        EXPECT_EQ(s.ScreenArea(), *s.GetTotalScreenRect())
            << "scale " << c.scale << " rotation " << c.rotation << " shadow " << c.shadowDx << ","
            << c.shadowDy;
    }
}

TEST_F(SpriteTest, ShadowAlphaFollowsTheSpriteAlpha)
{
    struct Case {
        int shadowAlpha, spriteAlpha, expected;
    };
    // The product of both values is divided by 255 and cut: 200 * 128 / 255 is 100.4 and gives
    // 100. A fully opaque sprite leaves the shadow's alpha as it was set.
    const Case cases[] = {
        {128, 255, 128}, {255, 255, 255}, {128, 0, 0}, {200, 128, 100}, {128, 128, 64},
    };
    for (const Case& c : cases) {
        ProbeSprite s(&_scene, 0, 0, 10, 10);
        s.SetDropShadow(4, 4, Color(0, 0, 0), c.shadowAlpha);
        s.SetAlpha(c.spriteAlpha);
        EXPECT_EQ(s.GetEffectiveShadowAlpha(), c.expected) << c.shadowAlpha << " x " << c.spriteAlpha;
    }
}

// ---- the sprite's own state machine and cues ----

TEST_F(SpriteTest, StateChangeRunsDoStateOnceAfterItsDelay)
{
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.Animate(1);
    ASSERT_EQ(s.states, std::vector<int>{0}) << "a fresh sprite enters state 0";

    s.Animate(1000);
    // The delay counts from the last frame, so it is due at 1000 + 100. GetState changes at once,
    // while DoState waits for that frame.
    s.ChangeState(5, 100);
    EXPECT_EQ(s.GetState(), 5) << "the new state is current at once";
    s.Animate(1099);
    EXPECT_EQ(s.states.size(), 1u);
    s.Animate(1100);
    s.Animate(1200);
    EXPECT_EQ(s.states, (std::vector<int>{0, 5}));
    EXPECT_EQ(s.GetPrevState(), 0);
    // The value -1 means that no state is waiting any more.
    EXPECT_EQ(s.GetNextState(), -1);

    // A delay of 0 switches the number and schedules nothing, so code that relies on DoState must
    // pass at least 1.
    s.ChangeState(6, 0);
    s.Animate(5000);
    EXPECT_EQ(s.GetState(), 6);
    EXPECT_EQ(s.states.size(), 2u) << "a delay of 0 never runs DoState";

    s.ChangeState(7, 10);
    // Set after the change to 7, so 7 stays pending while 8 is dropped. Running state 7 at 5010
    // lifts the lock by itself, with no second call.
    s.ChangeStateLock(true);
    s.ChangeState(8, 10);
    EXPECT_EQ(s.GetState(), 7) << "locked changes are ignored";
    s.Animate(5010);
    EXPECT_EQ(s.states.back(), 7);
    s.ChangeState(9, 10);
    EXPECT_EQ(s.GetState(), 9) << "the lock ends when the pending state runs";
}

TEST_F(SpriteTest, TimeCueArrivesOnceWhenDue)
{
    RecordingCueListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.SetCueListener(&listener);
    s.Animate(1000);
    s.SetTimeCue(500);
    s.Animate(1499);
    EXPECT_EQ(listener.Count(2), 0);
    s.Animate(1500);
    s.Animate(1600);
    EXPECT_EQ(listener.Count(2), 1);
    ASSERT_EQ(listener.cues.size(), 1u);
    EXPECT_EQ(listener.cues[0].member, &s);

    // Due at 1700, so the frame at 5000 would deliver it if the cancel had not cleared it.
    s.SetTimeCue(100);
    s.CancelAllCues();
    s.Animate(5000);
    EXPECT_EQ(listener.Count(2), 1);
}

// ---- groups, broadcasts and removal ----

TEST_F(SpriteTest, GroupSafeDeleteRemovesTheWholeTreeAtCycleEnd)
{
    auto* root = new ProbeSprite(&_scene, 0, 0, 10, 10);
    auto* a = new ProbeSprite(&_scene, 0, 0, 10, 10);
    auto* b = new ProbeSprite(&_scene, 0, 0, 10, 10);
    auto* c = new ProbeSprite(&_scene, 0, 0, 10, 10);
    root->AddToGroup(a)->AddToGroup(b);
    // Makes c a member of a member, so a count of 4 is reached only if the deletion goes down
    // through the nested group.
    a->AddToGroup(c);

    EXPECT_TRUE(root->GroupSafeDelete());
    // All four leave the scene at once, but the objects live until the cycle ends.
    EXPECT_EQ(_scene.Size(), 0);
    EXPECT_EQ(ProbeSprite::Destroyed(), 0) << "nothing dies while the frame may still walk the list";
    _scene.EndAnimationCycle();
    EXPECT_EQ(ProbeSprite::Destroyed(), 4);
}

TEST_F(SpriteTest, GroupShowAndHideLeaveTheLeaderAlone)
{
    ProbeSprite leader(&_scene, 0, 0, 10, 10);
    ProbeSprite member(&_scene, 0, 0, 10, 10);
    // A null member must be tolerated; the group calls that follow walk the list without tripping
    // over it.
    leader.AddToGroup(&member)->AddToGroup(nullptr);
    leader.GroupHide();
    EXPECT_TRUE(leader.IsVisible());
    EXPECT_FALSE(member.IsVisible());
    leader.GroupShow(true);
    EXPECT_TRUE(member.IsVisible());
    leader.RemoveFromGroup(&member);
    // After RemoveFromGroup the former member is out of reach and stays as the last GroupShow left
    // it.
    leader.GroupHide();
    EXPECT_TRUE(member.IsVisible());
}

TEST_F(SpriteTest, BroadcastReachesEverySpriteOfTheScene)
{
    ProbeSprite a(&_scene, 0, 0, 10, 10);
    ProbeSprite b(&_scene, 0, 0, 10, 10);
    a.BroadcastToSiblings(&a, "event:door_open", 42);
    // The sender is among the receivers, so a handler that broadcasts again must expect to hear
    // itself.
    EXPECT_EQ(a.broadcasts, std::vector<std::string>{"event:door_open:42"});
    EXPECT_EQ(b.broadcasts, std::vector<std::string>{"event:door_open:42"});
    EXPECT_EQ(b.lastSender, &a);

    CastMember loose;
    // Without a scene there is nobody to reach; the call has to return quietly and a still holds
    // its one message.
    loose.BroadcastToSiblings(&loose, "nobody", 1);
    EXPECT_EQ(a.broadcasts.size(), 1u);
}

namespace {

// Counts and stores before it may throw, so the call that fails is still seen. The exception comes
// on the first call alone.
class CountingRemoveListener : public RemoveListener {
public:
    void Remove(CastMember* member, bool deleted) override
    {
        (void)member;
        ++calls;
        lastDeleted = deleted;
        if (throwOnce && calls == 1)
            throw std::runtime_error("listener failure");
    }
    int calls = 0;
    bool lastDeleted = false;
    bool throwOnce = false;
};

} // namespace

TEST_F(SpriteTest, RemovalIsReportedOnceAtTheEndOfTheCycle)
{
    CountingRemoveListener listener;
    ProbeSprite s(&_scene, 0, 0, 10, 10);
    s.SetRemoveListener(&listener);
    // With true the sprite leaves silently, as when it is taken out to be sorted in again, and the
    // end of the cycle reports nothing.
    _scene.Remove(&s, true);
    _scene.EndAnimationCycle();
    EXPECT_EQ(listener.calls, 0) << "a silent removal is only a re-sort";

    _scene.Add(&s);
    s.SetCast(nullptr);
    // The sprite has left already, so this second removal must not queue a second report.
    _scene.Remove(&s, false);
    EXPECT_EQ(listener.calls, 0);
    _scene.EndAnimationCycle();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_FALSE(listener.lastDeleted);
}

TEST_F(SpriteTest, ThrowingRemoveListenerDoesNotStopSelfDeletion)
{
    CountingRemoveListener listener;
    listener.throwOnce = true;
    auto* doomed = new ProbeSprite(&_scene, 0, 0, 10, 10);
    doomed->SetRemoveListener(&listener);
    // Self-deletion reports to the listener first, with deleted set to true. The exception must be
    // caught on the way, or the sprite would leak and the cycle break off.
    _scene.SafeDelete(doomed);
    _scene.EndAnimationCycle();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(listener.lastDeleted);
    EXPECT_EQ(ProbeSprite::Destroyed(), 1);

    // A sprite that stays alive forgets a listener that threw.
    CountingRemoveListener second;
    second.throwOnce = true;
    ProbeSprite kept(&_scene, 0, 0, 10, 10);
    kept.SetRemoveListener(&second);
    kept.SetCast(nullptr);
    _scene.EndAnimationCycle();
    // Joins and leaves once more. The listener would not throw this time, so if it were still set,
    // its count would rise to 2.
    kept.SetCast(&_scene);
    kept.SetCast(nullptr);
    _scene.EndAnimationCycle();
    EXPECT_EQ(second.calls, 1);
}

TEST_F(SpriteTest, SpriteDeletedByItsOwnerIsForgottenByTheScene)
{
    auto* s = new ProbeSprite(&_scene, 0, 0, 10, 10);
    s->AllowInput(true)->AllowDragging(true);
    s->MouseDown(5, 5, 1);
    ASSERT_EQ(_scene.GetDragObj(), s);
    // Deleted directly, without SafeDelete, so the destructor has to take the sprite out of the
    // list and end the drag. Otherwise the scene would keep two dangling pointers.
    delete s;
    EXPECT_EQ(_scene.Size(), 0);
    EXPECT_EQ(_scene.GetDragObj(), nullptr);

    // Deleted after leaving but before the cycle ended: the pending removal
    // must not reach it.
    auto* t = new ProbeSprite(&_scene, 0, 0, 10, 10);
    t->SetCast(nullptr);
    delete t;
    EXPECT_FALSE(_scene.RemovedMembersContains(t));
    // Walks the pending removals; an entry left for the deleted sprite would be followed here.
    _scene.EndAnimationCycle();
}

TEST_F(SpriteTest, DestroyedSceneLeavesParkedSpritesAlive)
{
    auto* scene = new Cast(nullptr, nullptr);
    // Lives on the stack, so a scene that deleted it would free memory it does not own. Its place
    // far off the stage, at -6000, is what spares it.
    ProbeSprite parked(scene, -6000, 0, 10, 10);
    // Not stored, because the scene deletes it in its own destructor; this is the one destruction
    // counted below.
    new ProbeSprite(scene, 10, 10, 10, 10);
    delete scene;
    EXPECT_EQ(ProbeSprite::Destroyed(), 1);
    // The link is cleared when the scene goes, so the sprite's own destructor does not reach back
    // into a dead scene.
    EXPECT_EQ(parked.GetCast(), nullptr);
}
