// Sprite input and gestures, as the scene offers them: clicks within 10
// pixels and 1000 ms (on a controlled wall clock), tracked presses, drags,
// drops on receivers, snap-back and glide-back, and the (10000, 10000)
// cancel.

#include "sprites/DraggingListener.h"
#include "scene/Receiver.h"
#include "framework/sprites/SpriteTestSupport.h"

using spritetest::InputTicks;
using spritetest::ProbeSprite;
using spritetest::RecordingCueListener;
using spritetest::SpriteTest;

namespace {

// Stands in for a drop target. Its box decides containment and a flag fixed at construction
// decides each answer, so a test picks acceptance or refusal before the gesture starts. The scene
// is given the address of a local object, so a test that registers one removes it again before it
// goes out of scope.
class FakeReceiver : public Receiver {
public:
    FakeReceiver(Rectangle box, bool accepting) : area(box), accepts(accepting) {}
    bool ReceiverContains(int x, int y) override
    {
        // The cast narrows the point to 16 bits. The cancel point of 10000 still fits, since the
        // limit is 32767, so it stays far outside an 800 by 600 box instead of wrapping into it.
        return area.Contains(static_cast<Sint16>(x), static_cast<Sint16>(y));
    }
    bool AcceptMember(CastMember* member, bool isDrop) override
    {
        (void)member;
        // Counts questions asked with either value of isDrop, so a test that drags before it drops
        // checks for at least one question, not for an exact number.
        ++asked;
        lastWasDrop = isDrop;
        return accepts;
    }
    void MemberArrived(CastMember* member) override
    {
        (void)member;
        ++arrivals;
    }
    Rectangle area;
    bool accepts;
    int asked = 0;
    int arrivals = 0;
    bool lastWasDrop = false;
};

// Keeps one refused flag per finished drag. Comparing the vector with a single false therefore
// checks two things at once: the drag ended exactly once, and the drop was accepted.
class RecordingDraggingListener : public DraggingListener {
public:
    void DragStarted(CastMember*) override { ++started; }
    void DragEnded(CastMember*, bool refused) override { ended.push_back(refused); }
    void DraggedMemberMoved(CastMember*) override { ++moved; }
    int started = 0;
    int moved = 0;
    std::vector<bool> ended;
};

} // namespace

// ---- clicks and tracked presses ----

TEST_F(SpriteTest, ClickNeedsTenPixelsAndOneSecondUnlessTracked)
{
    struct Case {
        const char* name;
        bool clicks;
        bool tracking;
        int dx;
        Uint32 ms;
        int expectedClicks;
    };
    // Both limits are inclusive: 10 pixels and 1000 ms still click, while 11 pixels or 1001 ms do
    // not. The tracked case goes beyond both limits (40 pixels, 5000 ms) and still clicks, because
    // x = 190 lies on a sprite that spans 100 to 199.
    const Case cases[] = {
        {"close and quick", true, false, 9, 900, 1},
        {"on the limits", true, false, 10, 1000, 1},
        {"too far", true, false, 11, 900, 0},
        {"too slow", true, false, 0, 1001, 0},
        {"tracked, far and slow but on the sprite", false, true, 40, 5000, 1},
        {"neither clicks nor tracking", false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ProbeSprite s(&_scene, 100, 100, 100, 100);
        s.AllowInput(true)->AllowClicks(c.clicks)->AllowTracking(c.tracking);
        ASSERT_TRUE(s.MouseDown(150, 150, 1)) << c.name;
        // Moves the wall clock on between press and release. It is not set back between cases, so
        // what counts is the time since the press and not the absolute reading.
        InputTicks() += c.ms;
        // The release is taken even when it makes no click, so the return value and mouseUps stay
        // the same in all six cases and the click count alone tells them apart.
        EXPECT_TRUE(s.MouseUp(150 + c.dx, 150, 1)) << c.name;
        EXPECT_EQ(s.clicks, c.expectedClicks) << c.name;
        EXPECT_EQ(s.mouseUps, 1) << c.name;
        EXPECT_EQ(s.GetX(), 100) << c.name;
    }
}

TEST_F(SpriteTest, TrackedPressFollowsThePointerInAndOut)
{
    ProbeSprite s(&_scene, 100, 100, 100, 100);
    s.AllowInput(true);
    // The base pixel test covers everything; the hot area stands for the
    // drawing kinds' test of their picture.
    s.SetHotRect(0, 0, 100, 100);

    ASSERT_TRUE(s.MouseDown(150, 150, 1));
    // AllowTracking is not called here, so this also shows that a sprite which accepts input
    // tracks its press by default.
    EXPECT_EQ(_scene.GetTrackObj(), &s);
    // The hot area covers 100 to 199 on the stage. The first drag leaves it (event 2), the second
    // is still outside and adds nothing, and the third comes back in (event 1).
    s.MouseDrag(300, 300);
    s.MouseDrag(310, 300);
    s.MouseDrag(150, 150);
    s.MouseUp(150, 150, 1);
    EXPECT_EQ(s.trackEvents, (std::vector<int>{2, 1})) << "exit once, enter once";
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(_scene.GetTrackObj(), nullptr);

    // Released outside the sprite: no click.
    s.MouseDown(150, 150, 1);
    // The count stays at the 1 left by the first press, so a click made by this release or by the
    // cancel below would show up as 2.
    s.MouseDrag(300, 300);
    s.MouseUp(300, 300, 1);
    EXPECT_EQ(s.clicks, 1);

    // Cancelled on the sprite: no click either.
    s.MouseDown(150, 150, 1);
    s.CancelTracking();
    EXPECT_EQ(s.clicks, 1);
    EXPECT_FALSE(s.IsTracking());
}

TEST_F(SpriteTest, PressAdjustmentIsUndoneByTheRelease)
{
    ProbeSprite s(&_scene, 100, 100, 100, 100);
    s.AllowInput(true)->AllowClicks(true);
    // The press shifts the sprite by this offset, from y = 100 to 95, and the release takes it
    // back. Without the second half each click would leave the sprite 5 pixels higher.
    s.SetMouseDownAdjustment(0, -5);
    s.MouseDown(150, 150, 1);
    EXPECT_EQ(s.GetY(), 95);
    s.MouseUp(150, 150, 1);
    EXPECT_EQ(s.GetY(), 100);
    EXPECT_EQ(s.clicks, 1);
}

TEST_F(SpriteTest, ClickDoesNotChangeTheSpritesDepth)
{
    ProbeSprite s(&_scene, 100, 100, 100, 100, 1);
    // Changing from 1 to 10 leaves 1 as the remembered previous priority. A release that restored
    // the old value, as the end of a drag does, would give 1 here and fail the last check.
    s.SetPriority(10, false);
    s.AllowInput(true)->AllowClicks(true);
    s.MouseDown(150, 150, 1);
    s.MouseUp(150, 150, 1);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.GetPriority(), 10);
}

TEST_F(SpriteTest, InputIsDeclinedWithoutSideEffects)
{
    struct Case {
        const char* name;
        bool visible;
        bool input;
        int x, y;
    };
    // Each case has one reason to decline. The first two press at 150, inside the hot area of 100
    // to 159, so the flag alone refuses them. The third presses at 190, which is on the sprite but
    // off its hot area.
    const Case cases[] = {
        {"hidden", false, true, 150, 150},
        {"input not allowed", true, false, 150, 150},
        {"outside the hot area", true, true, 190, 190},
    };
    for (const Case& c : cases) {
        ProbeSprite s(&_scene, 100, 100, 100, 100);
        s.SetHotRect(0, 0, 60, 60);
        // Dragging is allowed so that a press taken by mistake would leave traces: a drag object
        // in the scene and priority 0 instead of the default 5.
        s.AllowInput(c.input)->AllowDragging(true);
        if (!c.visible)
            s.Hide();
        EXPECT_FALSE(s.MouseDown(c.x, c.y, 1)) << c.name;
        EXPECT_EQ(_scene.GetDragObj(), nullptr) << c.name;
        EXPECT_EQ(s.GetPriority(), 5) << c.name;
    }
}

TEST_F(SpriteTest, EnteringNeedsThePixel)
{
    ProbeSprite s(&_scene, 100, 100, 100, 100);
    // The hot area covers 100 to 109 on the stage, so 150 is inside the sprite's box but not on a
    // pixel that counts, while 105 is.
    s.SetHotRect(0, 0, 10, 10);
    EXPECT_FALSE(s.MouseMove(150, 150, true));
    EXPECT_TRUE(s.MouseMove(105, 105, true));
    EXPECT_TRUE(s.MouseMove(150, 150, false)) << "leaving is always taken";
}

// ---- drags and drops ----

TEST_F(SpriteTest, DragFollowsThePointerAtTheGrabOffset)
{
    // Declared before the sprite, so it is destroyed after it. The test ends in the middle of a
    // drag, and the sprite still has this listener's address when it goes.
    RecordingDraggingListener listener;
    ProbeSprite s(&_scene, 100, 100, 50, 50, 5);
    s.AllowInput(true)->AllowDragging(true);
    s.SetDraggingListener(&listener);

    // The press lands 10 pixels right of and 20 below the sprite's corner. That offset is kept for
    // the whole drag, so a pointer at (300, 300) puts the sprite at (290, 280) and it does not
    // jump to the pointer.
    ASSERT_TRUE(s.MouseDown(110, 120, 1));
    EXPECT_EQ(_scene.GetDragObj(), &s);
    EXPECT_TRUE(s.IsDragging());
    // Lower numbers are nearer the viewer, so priority 0 also brings the sprite to the front of
    // the scene's list, as the next check shows.
    EXPECT_EQ(s.GetPriority(), 0) << "a dragged sprite is raised above everything";
    EXPECT_EQ(_scene.GetCastMembers().front(), &s);
    EXPECT_EQ(listener.started, 1);

    s.MouseDrag(300, 300);
    EXPECT_EQ(s.GetX(), 290);
    EXPECT_EQ(s.GetY(), 280);
    EXPECT_GE(listener.moved, 1);
}

TEST_F(SpriteTest, AcceptedDropCuesAndReturnsThePriorityOnlyWhenFar)
{
    struct Case {
        int distance;
        int expectedPriority;
    };
    // The limit is 30 pixels from where the drag began. A drop 31 pixels away gets its priority of
    // 5 back, while one at exactly 30 keeps the raised value of 0.
    const Case cases[] = {{200, 5}, {31, 5}, {30, 0}, {20, 0}};
    for (const Case& c : cases) {
        // Covers the whole stage, so the release point is over the receiver at each of the
        // distances.
        FakeReceiver receiver(Rectangle(0, 0, 800, 600), true);
        _scene.AddReceiver(&receiver);
        RecordingCueListener cues;
        RecordingDraggingListener dragging;
        ProbeSprite s(&_scene, 100, 100, 50, 50, 5);
        s.AllowInput(true)->AllowDragging(true);
        s.SetCueListener(&cues);
        s.SetDraggingListener(&dragging);

        s.MouseDown(110, 120, 1);
        s.MouseDrag(110 + c.distance, 120);
        s.MouseUp(110 + c.distance, 120, 1);

        // Cue 10 goes with an accepted drop; the tests below expect none of it after a refusal or
        // a cancel.
        EXPECT_EQ(cues.Count(10), 1) << c.distance;
        EXPECT_TRUE(receiver.lastWasDrop);
        EXPECT_EQ(s.GetReceiver(), &receiver);
        EXPECT_EQ(s.GetX(), 100 + c.distance) << "an accepted sprite stays where it was dropped";
        EXPECT_EQ(s.GetPriority(), c.expectedPriority) << c.distance;
        EXPECT_EQ(dragging.ended, std::vector<bool>{false});
        EXPECT_EQ(_scene.GetDragObj(), nullptr);
        // The receiver dies with this pass of the loop but the scene lives on, so leaving it
        // registered would give the next pass a dangling pointer.
        _scene.RemoveReceiver(&receiver);
    }
}

TEST_F(SpriteTest, RefusedDropSnapsBackNearbyAndGlidesBackFromAfar)
{
    struct Case {
        int distance;
        bool glides;
    };
    // The same 30 pixel limit decides the way home: up to and including 30 the sprite is put back
    // at once, beyond that it glides.
    const Case cases[] = {{20, false}, {30, false}, {200, true}};
    for (const Case& c : cases) {
        FakeReceiver refusing(Rectangle(0, 0, 800, 600), false);
        _scene.AddReceiver(&refusing);
        RecordingCueListener cues;
        RecordingDraggingListener dragging;
        ProbeSprite s(&_scene, 100, 100, 50, 50, 5);
        s.AllowInput(true)->AllowDragging(true);
        s.SetCueListener(&cues);
        s.SetDraggingListener(&dragging);
        // Sets the sprite's frame clock, so that the glide starting at the release is timed from
        // 1000.
        s.Animate(1000);

        s.MouseDown(110, 120, 1);
        s.MouseDrag(110 + c.distance, 120);
        s.MouseUp(110 + c.distance, 120, 1);
        EXPECT_GE(refusing.asked, 1);
        EXPECT_EQ(cues.Count(10), 0);
        EXPECT_EQ(dragging.ended, std::vector<bool>{true});

        if (!c.glides) {
            // No frame has run since the release, so the snap back and the return of the priority
            // must happen inside MouseUp itself.
            EXPECT_EQ(s.GetX(), 100) << c.distance;
            EXPECT_EQ(s.GetPriority(), 5) << c.distance;
            EXPECT_FALSE(s.IsMoving());
        } else {
            EXPECT_TRUE(s.IsMoving());
            EXPECT_EQ(s.GetPriority(), 0) << "raised while it glides home";
            // Halfway through the 300 ms the test asks for a place strictly between 300 and 100,
            // which leaves the exact pace of the glide open.
            s.Animate(1150);
            EXPECT_GT(s.GetX(), 100);
            EXPECT_LT(s.GetX(), 300);
            s.Animate(1300);
            EXPECT_EQ(s.GetX(), 100);
            EXPECT_EQ(s.GetY(), 100);
            // The sprite is home at 1300, but the move is closed in the frame after the arrival,
            // and the priority comes back with that.
            s.Animate(1316);
            EXPECT_FALSE(s.IsMoving());
            EXPECT_EQ(s.GetPriority(), 5) << "the priority returns when the glide ends";
        }
        _scene.RemoveReceiver(&refusing);
    }
}

TEST_F(SpriteTest, DropWithoutAnyReceiverGoesBack)
{
    ProbeSprite s(&_scene, 100, 100, 50, 50, 5);
    s.AllowInput(true)->AllowDragging(true);
    s.MouseDown(110, 120, 1);
    // Moved 15 pixels, which is within the snap limit, so no frame is needed before the position
    // is checked.
    s.MouseDrag(125, 120);
    s.MouseUp(125, 120, 1);
    EXPECT_EQ(s.GetX(), 100);
    EXPECT_EQ(s.GetReceiver(), nullptr);
}

TEST_F(SpriteTest, ReleaseAtTenThousandCancelsWithoutClickOrDrop)
{
    FakeReceiver receiver(Rectangle(0, 0, 800, 600), true);
    _scene.AddReceiver(&receiver);
    RecordingCueListener cues;
    ProbeSprite s(&_scene, 100, 100, 50, 50, 5);
    s.AllowInput(true)->AllowDragging(true)->AllowClicks(true);
    s.SetCueListener(&cues);
    s.Animate(1000);

    s.MouseDown(110, 120, 1);
    s.MouseDrag(310, 120);
    // The pair (10000, 10000) is a signal, not a place. The way back is measured from the last
    // drag position, 310 - 110 = 200 pixels, which is why the sprite glides.
    s.MouseUp(10000, 10000, 1);
    EXPECT_EQ(receiver.asked, 0) << "a cancelled drag offers nothing to the receivers";
    EXPECT_EQ(cues.Count(10), 0);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_TRUE(s.IsMoving()) << "it glides back from 200 pixels";
    EXPECT_EQ(_scene.GetDragObj(), nullptr);
    s.Animate(1300);
    EXPECT_EQ(s.GetX(), 100);

    // Nearby, the cancel puts it back at once.
    s.Animate(1400);
    s.MouseDown(110, 120, 1);
    s.MouseDrag(115, 120);
    s.CancelDragging();
    EXPECT_EQ(s.GetX(), 100);
    EXPECT_EQ(s.GetPriority(), 5);
    _scene.RemoveReceiver(&receiver);
}

TEST_F(SpriteTest, MoveAfterAClickOnAReceiverAnnouncesTheArrival)
{
    // A kind that takes a click stores the receiver; a later move reports to
    // it when it arrives.
    FakeReceiver receiver(Rectangle(0, 0, 800, 600), true);
    _scene.AddReceiver(&receiver);
    ProbeSprite s(&_scene, 100, 100, 50, 50, 5);
    s.AllowInput(true)->AllowClicks(true);
    s.MouseDown(110, 120, 1);
    s.MouseUp(110, 120, 1);
    // The receiver covers the click point, and it is the click that stores it, as dragging is not
    // allowed here.
    ASSERT_EQ(s.GetReceiver(), &receiver);
    EXPECT_FALSE(receiver.lastWasDrop);
    // Gives the move a starting time of 0. It then arrives at 100 ms, and the frame at 116 ends it
    // and reports to the stored receiver.
    s.Animate(0);
    s.MoveTo(400, 100, 100, false, 0.0f);
    s.Animate(100);
    s.Animate(116);
    EXPECT_EQ(receiver.arrivals, 1);
    _scene.RemoveReceiver(&receiver);
}

TEST_F(SpriteTest, SafeDeleteOfADraggedSpriteCancelsTheDrag)
{
    // Must come from the heap, because the scene itself deletes the sprite at the end of the
    // cycle.
    auto* s = new ProbeSprite(&_scene, 100, 100, 50, 50, 5);
    s->AllowInput(true)->AllowDragging(true);
    s->MouseDown(110, 120, 1);
    s->MouseDrag(120, 120);
    ASSERT_EQ(_scene.GetDragObj(), s);
    // Leaving the scene and dropping the drag happen at once, while the destruction waits for
    // EndAnimationCycle. The two Destroyed checks pin that order.
    _scene.SafeDelete(s);
    EXPECT_EQ(_scene.GetDragObj(), nullptr);
    EXPECT_FALSE(_scene.Contains(s));
    EXPECT_EQ(ProbeSprite::Destroyed(), 0);
    _scene.EndAnimationCycle();
    EXPECT_EQ(ProbeSprite::Destroyed(), 1);
}

// ---- tooltips ----

TEST_F(SpriteTest, SpriteWithoutTooltipConfigShowsNoBalloon)
{
    ProbeSprite s(&_scene, 100, 100, 50, 50);
    EXPECT_FALSE(s.SetTooltipCfg(std::string()));
    s.OnMouseHover(110, 110);
    s.OnMouseHoverEnded();
    // The sprite is the one member of the scene; a balloon joining it on hover would make this 2.
    EXPECT_EQ(_scene.Size(), 1);
    EXPECT_EQ(s.GetTooltipCfg(), nullptr);
}
