// Scene input dispatch: presses nearest first, drags and releases that stay
// with the sprite that took the press, enter and leave, hovers, keys, the
// two dialog slots with the 350 ms press block, the (10000, 10000) cancel,
// and drop receivers.

#include "framework/scene/SceneTestSupport.h"

using scenetest::BoxReceiver;
using scenetest::InputTicks;
using scenetest::RecordingAttachListener;
using scenetest::SceneSprite;
using scenetest::SceneTest;
using scenetest::TestDialog;

namespace {

using Log = std::vector<std::string>;

// Each entry ends in + or - after the scene's `taken` flag, so one log shows both the order of the
// calls and whether a sprite had taken the event. Keys leave no entry; the catcher only answers
// them with `takeKeys`.
class RecordingCatcher : public InputCatcher {
public:
    void CatchMouseDown(int, int, int, bool taken) override { log.push_back(taken ? "down+" : "down-"); }
    void CatchMouseUp(int, int, int, bool taken) override { log.push_back(taken ? "up+" : "up-"); }
    bool CatchKeyDown(SDLKey, SDLMod, unsigned short, bool) override { return takeKeys; }
    // A receiver that was asked and declined gives "nodrop refused"; a drop for which no receiver
    // was asked gives plain "nodrop".
    void CatchNoReceiver(CastMember*, bool isDrop, bool refused) override
    {
        log.push_back(std::string(isDrop ? "nodrop" : "noclick") + (refused ? " refused" : ""));
    }
    Log log;
    bool takeKeys = false;
};

} // namespace

// ---- presses, drags and releases ----

TEST_F(SceneTest, PressGoesToTheNearestSpriteThatTakesIt)
{
    SceneSprite far(&_scene, "far", 50, 50, 100, 100, 5);
    SceneSprite near(&_scene, "near", 0, 0, 100, 100, 1);
    // A lower priority is nearer. The hidden and the deaf sprite stand at 0 and cover the first
    // three test points, so either would win those presses if the scene did not pass over it.
    SceneSprite hidden(&_scene, "hidden", 0, 0, 300, 300, 0);
    SceneSprite deaf(&_scene, "deaf", 0, 0, 300, 300, 0);
    SceneSprite refuses(&_scene, "refuses", 200, 0, 50, 50, 0);
    hidden.Hide();
    deaf.AllowInput(false);
    refuses.refusePress = true;
    SceneSprite under(&_scene, "under", 200, 0, 50, 50, 9);

    struct Case {
        int x, y;
        SceneSprite* expected;
    };
    // (75, 75) lies in both far and near, and priority 1 beats 5. (120, 120) is outside near's 100
    // by 100 box, so far takes it. At (220, 20) the refusing sprite at priority 0 is asked before
    // under at 9. (10, 400) is below every box.
    const Case cases[] = {{75, 75, &near}, {120, 120, &far}, {220, 20, &under}, {10, 400, nullptr}};
    int refusalsAsked = 0;
    for (const Case& c : cases) {
        // Emptied for each point, so that the front entry below belongs to this press and not to
        // an earlier one.
        for (SceneSprite* s : {&far, &near, &hidden, &deaf, &refuses, &under})
            s->log.clear();
        _scene.MouseDown(c.x, c.y, 1);
        _scene.MouseUp(c.x, c.y, 1);
        EXPECT_EQ(_scene.PressSeen(), c.expected != nullptr) << c.x << "," << c.y;
        for (SceneSprite* s : {&far, &near, &under}) {
            const bool pressed = !s->log.empty() && s->log.front() == "down";
            EXPECT_EQ(pressed, s == c.expected) << s->GetName() << " at " << c.x << "," << c.y;
        }
        EXPECT_TRUE(hidden.log.empty());
        EXPECT_TRUE(deaf.log.empty());
        // Adds up the whole log, so a release handed to the sprite that refused the press would
        // raise the count as well. Only the point (220, 20) lies in its box.
        refusalsAsked += static_cast<int>(refuses.log.size());
    }
    EXPECT_EQ(refusalsAsked, 1) << "asked once, refused, passed on";
}

// Follows one gesture from press to release and then sends a drag and a release with no gesture
// behind them. No receiver is registered, so the drop must end as "refused" for the sprite and
// "nodrop" for the catcher.
TEST_F(SceneTest, DragStaysWithItsSpriteUntilTheRelease)
{
    RecordingCatcher catcher;
    _scene.SetInputCatcher(&catcher);
    SceneSprite other(&_scene, "other", 300, 300, 100, 100, 1);
    SceneSprite dragged(&_scene, "dragged", 0, 0, 50, 50, 5);
    dragged.AllowDragging(true);

    _scene.MouseDown(10, 10, 1);
    EXPECT_EQ(_scene.GetDragObj(), &dragged);
    EXPECT_EQ(dragged.GetPriority(), 0) << "a dragged sprite comes to the front";
    _scene.MouseDrag(200, 200);
    _scene.MouseDrag(350, 350);    // over the other sprite
    // This press leaves no trace in either log: the catcher's has a single "down+", and the other
    // sprite, which lies under the pointer, stays empty.
    _scene.MouseDown(350, 350, 1); // ignored while dragging
    _scene.MouseUp(350, 350, 1);
    EXPECT_EQ(dragged.log, (Log{"down", "drag", "drag", "up", "refused"}));
    EXPECT_TRUE(other.log.empty());
    EXPECT_EQ(_scene.GetDragObj(), nullptr);

    _scene.MouseDrag(10, 10);
    EXPECT_FALSE(_scene.DragSeen()) << "no gesture left";
    _scene.MouseUp(10, 10, 1);
    EXPECT_FALSE(_scene.ReleaseSeen());
    // The drop is settled before the catcher hears of the release, hence "nodrop" ahead of "up+".
    // The closing "up-" is the stray release: the catcher is told of it even though no sprite took
    // it.
    EXPECT_EQ(catcher.log, (Log{"down+", "nodrop", "up+", "up-"}));
    // The catcher is a local of this test while the scene belongs to the fixture and outlives it,
    // so the scene must let go of the pointer first.
    _scene.SetInputCatcher(nullptr);
}

// A pressed or dragged sprite that leaves its scene and is deleted at the
// cycle's end (as a screen that deletes itself on removal is) before the
// release comes: the release finds no sprite to give itself to.
TEST_F(SceneTest, AReleaseAfterThePressedSpriteWasDeletedOnItsRemovalGoesNowhere)
{
    // Exactly one of dragging and tracking is allowed in each pass, so the two pointers the scene
    // may keep to a pressed sprite are tried separately.
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "dragged" : "pressed");
        // Allocated with new and never deleted here: DeleteOnRemovedFromCast leaves the deletion
        // to the scene.
        auto* pressed = new SceneSprite(&_scene, "pressed", 0, 0, 50, 50, 5);
        pressed->AllowDragging(drag);
        pressed->AllowTracking(!drag);
        _scene.MouseDown(10, 10, 1);
        ASSERT_EQ(drag ? _scene.GetDragObj() : _scene.GetTrackObj(), pressed);
        const int destroyed = SceneSprite::Destroyed();
        pressed->DeleteOnRemovedFromCast(true);
        // Leaving the scene takes two steps: SetCast(nullptr) takes the sprite out, and the end of
        // the cycle deletes it. The count of destroyed sprites is compared with its earlier value
        // because it runs on across passes.
        pressed->SetCast(nullptr);
        _scene.EndAnimationCycle();
        ASSERT_EQ(SceneSprite::Destroyed(), destroyed + 1);
        EXPECT_EQ(_scene.GetDragObj(), nullptr);
        EXPECT_EQ(_scene.GetTrackObj(), nullptr);
        // Nothing is checked after these two calls; they are the test. Both would go through a
        // pointer to the deleted sprite if the scene still held one.
        _scene.MouseDrag(20, 20);
        _scene.MouseUp(20, 20, 1);
    }
}

TEST_F(SceneTest, PressAndReleaseInPlaceClicks)
{
    SceneSprite button(&_scene, "button", 0, 0, 50, 50, 5);
    button.AllowClicks(true);
    _scene.MouseDown(10, 10, 1);
    InputTicks() += 100;
    // Released two pixels right of the press, one below it and 100 ms later: small movement within
    // the button still makes a click, which follows the "up".
    _scene.MouseUp(12, 11, 1);
    EXPECT_EQ(button.log, (Log{"down", "up", "click"}));
}

TEST_F(SceneTest, DropGoesToTheFirstReceiverAtTheCentreOrAQuarterPoint)
{
    // A 40 by 40 sprite dropped with its corner at (100, 100): centre
    // (120, 120), quarter points (110|130, 110|130).
    struct Case {
        Rectangle box;
        bool accepts;
        bool restricted;
        const char* expected;
        const char* caught; // what the catcher hears, if anything
    };
    // The box 115 to 125 holds the centre 120 but neither 110 nor 130, so the first case can
    // succeed only through the centre. The box 128 to 133 holds 130 in both directions and nothing
    // else, so the second needs the last quarter point.
    const Case cases[] = {
        {{115, 115, 10, 10}, true, false, "dropped", ""},                // the centre
        {{128, 128, 5, 5}, true, false, "dropped", ""},                  // only the last quarter point
        {{115, 115, 10, 10}, false, false, "refused", "nodrop refused"}, // asked, refuses
        {{115, 115, 10, 10}, true, true, "refused", "nodrop"},           // restricted: not asked
        {{0, 0, 20, 20}, true, false, "refused", "nodrop"},              // elsewhere
    };
    for (const Case& c : cases) {
        RecordingCatcher catcher;
        _scene.SetInputCatcher(&catcher);
        BoxReceiver receiver(c.box, c.accepts);
        _scene.AddReceiver(&receiver);
        // Adding the same receiver twice must not change the outcome: a refused drop still gives
        // the catcher one "nodrop refused", not two.
        _scene.AddReceiver(&receiver);
        if (c.restricted)
            _scene.SetRestrictionOn(&receiver);
        SceneSprite dragged(&_scene, "dragged", 0, 0, 40, 40, 5);
        dragged.AllowDragging(true);
        _scene.MouseDown(5, 5, 1);
        // The sprite was taken at (5, 5) from its corner and keeps that offset, so a pointer at
        // (105, 105) puts the corner at (100, 100), the position the cases are worked out for.
        _scene.MouseDrag(105, 105);
        _scene.MouseUp(105, 105, 1);
        EXPECT_EQ(dragged.log.back(), c.expected) << c.box.x << "," << c.box.y;
        EXPECT_EQ(receiver.asked > 0, !c.restricted && c.box.x > 100);
        // A drop that is accepted never reaches CatchNoReceiver, so an empty `caught` means only
        // the press and the release are heard.
        const Log expectedCatch = *c.caught ? Log{"down+", c.caught, "up+"} : Log{"down+", "up+"};
        EXPECT_EQ(catcher.log, expectedCatch);
        // The receiver, the catcher and the sprite live for one pass, the scene for all of them.
        // Everything registered is taken back before they are destroyed, which also keeps a
        // restriction from reaching the next case.
        _scene.RemoveAllReceivers();
        _scene.RemoveAllRestricted();
        _scene.SetInputCatcher(nullptr);
        dragged.SetCast(nullptr);
        _scene.EndAnimationCycle();
    }
}

// ---- enter, leave and hover ----

TEST_F(SceneTest, PointerEntersAndLeavesSprites)
{
    SceneSprite a(&_scene, "a", 0, 0, 100, 100, 5);
    SceneSprite b(&_scene, "b", 200, 0, 100, 100, 5);
    SceneSprite shy(&_scene, "shy", 400, 0, 100, 100, 5);
    shy.refuseEntry = true;

    struct Step {
        int x;
        Log a, b;
        CastMember* over;
    };
    // The steps depend on their order, since each starts from the sprite the last one left as
    // "over". In the final step the pointer comes from shy at 450 to the gap at 150, yet it is b
    // that hears "leave", because shy was never entered.
    const Step steps[] = {
        {50, {"enter"}, {}, &a},         {60, {}, {}, &a},  // still over a: nothing is sent
        {250, {"leave"}, {"enter"}, &b}, {450, {}, {}, &b}, // shy refuses the entry: b is still "over"
        {150, {}, {"leave"}, nullptr},                      // background
    };
    for (const Step& s : steps) {
        a.log.clear();
        b.log.clear();
        _scene.MouseMove(s.x, 50);
        EXPECT_EQ(a.log, s.a) << "x " << s.x;
        EXPECT_EQ(b.log, s.b) << "x " << s.x;
        EXPECT_EQ(_scene.GetMouseOverObj(), s.over) << "x " << s.x;
    }
    EXPECT_FALSE(_scene.MoveSeen()) << "the background took nothing";
}

TEST_F(SceneTest, MotionWithoutInputFocusIsIgnored)
{
    SceneSprite a(&_scene, "a", 0, 0, 100, 100, 5);
    // The pointer is well inside the sprite, so the missing focus is the only thing that can keep
    // the log empty for both the move and the hover.
    _host.focus = false;
    _scene.MouseMove(50, 50);
    _scene.MouseHover(50, 50);
    EXPECT_TRUE(a.log.empty());
}

TEST_F(SceneTest, HoverLastsUntilThePointerLeavesItsSprite)
{
    SceneSprite a(&_scene, "a", 0, 0, 100, 100, 5);
    SceneSprite b(&_scene, "b", 200, 0, 100, 100, 5);
    _scene.MouseHover(50, 50);
    EXPECT_EQ(_scene.GetHoverObj(), &a);
    // The return value says whether the hover goes on, not whether it ended. The last argument is
    // true for pointer motion and false for any other event.
    EXPECT_TRUE(_scene.MouseHoverEnded(60, 50, true)) << "moved within the sprite";
    EXPECT_EQ(a.log, Log{"hover"});
    EXPECT_FALSE(_scene.MouseHoverEnded(250, 50, true)) << "moved onto another sprite";
    EXPECT_EQ(a.log, (Log{"hover", "hoverEnd"}));
    EXPECT_EQ(_scene.GetHoverObj(), nullptr);

    // Any other event ends it too; without a hover nothing goes on.
    _scene.MouseHover(250, 50);
    // The pointer has not moved since the hover began, so the false argument alone ends it.
    EXPECT_FALSE(_scene.MouseHoverEnded(250, 50, false));
    EXPECT_EQ(b.log, (Log{"hover", "hoverEnd"}));
    EXPECT_FALSE(_scene.MouseHoverEnded(250, 50, true));
}

// ---- keys ----

TEST_F(SceneTest, KeysGoToTheNearestSpriteThatAllowsAndTakesThem)
{
    RecordingCatcher catcher;
    SceneSprite near(&_scene, "near", 0, 0, 10, 10, 1);
    SceneSprite far(&_scene, "far", 0, 0, 10, 10, 9);
    SceneSprite closed(&_scene, "closed", 0, 0, 10, 10, 0);
    near.AllowKeystrokes(true);
    far.AllowKeystrokes(true);
    far.takeKeys = true;
    // No catcher is set yet, so the true can only come from far, which is asked after near has
    // declined.
    EXPECT_TRUE(_scene.KeyDown(SDLK_a, KMOD_NONE, 'a', true));
    EXPECT_EQ(near.log, Log{"key"}) << "asked first, declined";
    EXPECT_TRUE(closed.log.empty()) << "keystrokes not allowed";

    far.takeKeys = false;
    EXPECT_FALSE(_scene.KeyDown(SDLK_a, KMOD_NONE, 'a', true));
    _scene.SetInputCatcher(&catcher);
    // With both sprites declining, the catcher is the last to be asked and its answer becomes the
    // result of KeyDown.
    catcher.takeKeys = true;
    EXPECT_TRUE(_scene.KeyDown(SDLK_a, KMOD_NONE, 'a', true)) << "the catcher's answer";
    _scene.SetInputCatcher(nullptr);
}

// ---- dialogs ----

TEST_F(SceneTest, PressesAreBlockedFor350msAfterADialogIsAttached)
{
    // The block covers waits below 350 ms: 349 is still blocked, 350 is not.
    struct Case {
        Uint32 after;
        bool dispatched;
    };
    const Case cases[] = {{0, false}, {200, false}, {349, false}, {350, true}, {400, true}};
    for (const Case& c : cases) {
        SceneSprite sprite(&_scene, "sprite", 0, 0, 100, 100, 5);
        TestDialog dialog(&_scene, 7, 500, 500, 50, 50);
        // A modal dialog would take the press even after the block had run out. Being modeless,
        // and placed at (500, 500) away from the press, the dialog leaves the time since its
        // attachment as the only thing that decides.
        dialog.SetModeless(true);
        ASSERT_TRUE(dialog.AttachDialog(false));
        InputTicks() += c.after;
        _scene.MouseDown(10, 10, 1);
        _scene.MouseUp(10, 10, 1);
        EXPECT_EQ(!sprite.log.empty(), c.dispatched) << c.after << " ms";
        EXPECT_TRUE(_scene.PressSeen()) << "a blocked press still counts as seen";
        _scene.AttachDialog(nullptr, false, false);
        dialog.SetCast(nullptr);
        sprite.SetCast(nullptr);
        _scene.EndAnimationCycle();
    }
}

TEST_F(SceneTest, ThePressBlockHoldsAcrossTheWrapOfTheTickCount)
{
    // SDL's tick count wraps after 49.7 days; an attachment just before the
    // wrap must block for 350 ms, not forever and not never.
    struct Case {
        Uint32 after;
        bool dispatched;
    };
    // The attachment at 0xFFFFFF00 is 256 ms before the wrap. After 300 ms the count reads 44, and
    // the unsigned difference 44 - 0xFFFFFF00 is still 300. Comparing with an end time would go
    // wrong: 350 ms on is 94, which the count at 100 ms, 0xFFFFFF64, already exceeds, so the press
    // would pass.
    const Case cases[] = {{100, false}, {300, false}, {400, true}};
    for (const Case& c : cases) {
        SceneSprite sprite(&_scene, "sprite", 0, 0, 100, 100, 5);
        TestDialog dialog(&_scene, 7, 500, 500, 50, 50);
        dialog.SetModeless(true);
        InputTicks() = 0xFFFFFF00u;
        ASSERT_TRUE(dialog.AttachDialog(false));
        InputTicks() += c.after;
        _scene.MouseDown(10, 10, 1);
        _scene.MouseUp(10, 10, 1);
        EXPECT_EQ(!sprite.log.empty(), c.dispatched) << c.after << " ms";
        _scene.AttachDialog(nullptr, false, false);
        dialog.SetCast(nullptr);
        sprite.SetCast(nullptr);
        _scene.EndAnimationCycle();
    }
    // InputTicks() returns a reference to a counter that lives outside this test, so it is set
    // back to a value far from the wrap.
    InputTicks() = 100000;
}

TEST_F(SceneTest, AttachingADialogCancelsGesturesWithoutClickOrDrop)
{
    // Covers the whole area in which the sprites stand, so a gesture ended there as an ordinary
    // drop would find a receiver to ask.
    BoxReceiver receiver(Rectangle(0, 0, 800, 600), true);
    _scene.AddReceiver(&receiver);
    SceneSprite dragged(&_scene, "dragged", 0, 0, 50, 50, 5);
    SceneSprite tracked(&_scene, "tracked", 100, 0, 50, 50, 5);
    SceneSprite under(&_scene, "under", 300, 0, 50, 50, 5);
    dragged.AllowDragging(true);
    tracked.AllowClicks(true);

    struct Case {
        SceneSprite* pressed;
        int x;
    };
    for (const Case& c : {Case{&dragged, 10}, Case{&tracked, 110}}) {
        // Puts the pointer over a third sprite first. Attaching must then cancel the gesture and
        // also send "leave" to the sprite that was entered; the logs are emptied afterwards to
        // keep the "enter" out.
        _scene.MouseMove(310, 10);
        c.pressed->log.clear();
        under.log.clear();
        _scene.MouseDown(c.x, 10, 1);
        TestDialog dialog(&_scene, 3, 500, 500, 50, 50);
        ASSERT_TRUE(dialog.AttachDialog(false));
        EXPECT_EQ(c.pressed->log, (Log{"down", "cancel"})) << c.pressed->GetName();
        EXPECT_EQ(under.log, Log{"leave"});
        EXPECT_EQ(_scene.GetDragObj(), nullptr);
        EXPECT_EQ(_scene.GetTrackObj(), nullptr);
        EXPECT_EQ(receiver.asked, 0) << "a cancel is no drop";
        _scene.AttachDialog(nullptr, false, false);
        dialog.SetCast(nullptr);
        _scene.EndAnimationCycle();
    }
    _scene.RemoveAllReceivers();
}

TEST_F(SceneTest, AModalDialogTakesEveryPressAModelessOneLetsThemThrough)
{
    SceneSprite behind(&_scene, "behind", 0, 0, 800, 600, 9);
    TestDialog dialog(&_scene, 4, 100, 100, 100, 100);
    ASSERT_TRUE(dialog.AttachDialog(false));
    EXPECT_TRUE(_scene.ModalDialogUp());
    // Passes the 350 ms block, so that what follows shows the dialog's modality and not the block.
    InputTicks() += 400;

    _scene.MouseDown(10, 10, 1); // outside
    _scene.MouseUp(10, 10, 1);
    _scene.MouseDown(150, 150, 1); // inside
    _scene.MouseUp(150, 150, 1);
    // The press outside is reported as "outside", but its release adds nothing. The sprite behind
    // covers all the points and still hears none of them.
    EXPECT_EQ(dialog.log, (Log{"outside", "down", "up"}));
    EXPECT_TRUE(behind.log.empty());

    // The dialog stays attached; the scene goes by its present modality, so the change takes
    // effect on the next press without attaching again.
    dialog.SetModeless(true);
    EXPECT_FALSE(_scene.ModalDialogUp());
    dialog.log.clear();
    _scene.MouseDown(150, 150, 1); // the dialog is the nearest sprite there
    _scene.MouseUp(150, 150, 1);
    _scene.MouseDown(10, 10, 1);
    _scene.MouseUp(10, 10, 1);
    EXPECT_EQ(dialog.log, (Log{"down", "up"}));
    EXPECT_EQ(behind.log.front(), "down");
    _scene.AttachDialog(nullptr, false, false);
}

// There is one slot for an attached dialog and one for a dialog stacked on it. The argument of
// TestDialog's AttachDialog picks the stacked one, and a null dialog given to the scene detaches.
TEST_F(SceneTest, SlotsRefuseWhatTheyCannotHold)
{
    TestDialog first(&_scene, 1, 0, 0, 10, 10);
    TestDialog second(&_scene, 2, 0, 0, 10, 10);
    TestDialog third(&_scene, 3, 0, 0, 10, 10);
    EXPECT_FALSE(second.AttachDialog(true)) << "nothing to stack on";
    EXPECT_FALSE(_scene.AttachDialog(nullptr, false, false)) << "nothing to detach";
    EXPECT_TRUE(first.AttachDialog(false));
    EXPECT_FALSE(second.AttachDialog(false)) << "a modal dialog is up";
    EXPECT_TRUE(second.AttachDialog(true));
    EXPECT_FALSE(third.AttachDialog(true)) << "one stacked dialog at a time";
    // With both slots filled, GetDialog names the stacked dialog, while GetAttachedDialog further
    // down names the one in the lower slot.
    EXPECT_EQ(_scene.GetDialog(), &second);

    // A modeless attached dialog gives way to the next one.
    _scene.AttachDialog(nullptr, false, false);
    // Each call empties one slot, the stacked one first, so two are needed before first can be
    // attached again.
    _scene.AttachDialog(nullptr, false, false);
    first.SetModeless(true);
    EXPECT_TRUE(first.AttachDialog(false));
    EXPECT_TRUE(third.AttachDialog(false));
    EXPECT_EQ(_scene.GetAttachedDialog(), &third);
    _scene.AttachDialog(nullptr, false, false);
}

TEST_F(SceneTest, StackedDialogTakesInputAndItsDetachmentReannouncesTheOneBeneath)
{
    RecordingAttachListener listener;
    _scene.SetDialogAttachListener(&listener);
    TestDialog base(&_scene, 10, 0, 0, 400, 400);
    TestDialog top(&_scene, 20, 100, 100, 50, 50);
    top.SetPriority(-1, true);
    ASSERT_TRUE(base.AttachDialog(false));
    ASSERT_TRUE(top.AttachDialog(true));
    EXPECT_EQ(base.log, Log{"dirty"});
    InputTicks() += 400;

    _scene.MouseDown(20, 20, 1); // on the base, but outside the top dialog
    _scene.MouseUp(20, 20, 1);
    EXPECT_EQ(top.log, Log{"outside"});
    EXPECT_EQ(base.log, Log{"dirty"}) << "the dialog beneath hears nothing";

    // True here means that a dialog is still up, not merely that one was detached: the call for
    // the last dialog, below, returns false although it detaches it.
    EXPECT_TRUE(_scene.AttachDialog(nullptr, false, false));
    EXPECT_EQ(_scene.GetDialog(), &base);
    EXPECT_EQ(top.log.back(), "detach");
    const Uint32 attachTime = _scene.GetDialogAttachTime();
    EXPECT_EQ(attachTime, InputTicks()) << "presses are blocked again";

    EXPECT_FALSE(_scene.AttachDialog(nullptr, false, false)) << "the last one returns false";
    EXPECT_EQ(_scene.GetDialogAttachTime(), 0u) << "and does not restart the block";
    // The second "attached 10" comes from detaching the stacked dialog: the one beneath is
    // announced as if newly attached, and the same step restarts the press block.
    EXPECT_EQ(listener.log, (Log{"attached 10", "attached 20 stacked", "detached 20 stacked", "attached 10",
                                 "detached 10"}));
    _scene.SetDialogAttachListener(nullptr);
}

TEST_F(SceneTest, ReleaseSkipsParkedAndClosingDialogsAndEmptiesTheirSlots)
{
    struct Case {
        bool park;
        bool closing;
        bool delivered;
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        TestDialog dialog(&_scene, 5, 100, 100, 100, 100);
        // Gives DetachDialog a fade to run, so that the release in the third case meets a dialog
        // that is still closing.
        dialog.SetFadeOutTime(500);
        ASSERT_TRUE(dialog.AttachDialog(false));
        InputTicks() += 400;
        _scene.MouseDown(150, 150, 1);
        // The dialog is parked or closed between press and release. The press has already been
        // logged, so a last entry other than "up" shows that only the release was withheld.
        if (c.park)
            dialog.Move(-6000, 100, false);
        if (c.closing)
            dialog.DetachDialog();
        _scene.MouseUp(150, 150, 1);
        EXPECT_EQ(dialog.log.back() == "up", c.delivered);
        EXPECT_EQ(_scene.GetAttachedDialog() == &dialog, c.delivered);
        _scene.ForceDialogsDispose(false);
        dialog.SetCast(nullptr);
        _scene.EndAnimationCycle();
    }
}

TEST_F(SceneTest, ParkedDialogsLeaveTheirSlotsWhenModalityIsAsked)
{
    TestDialog dialog(&_scene, 5, 100, 100, 100, 100);
    ASSERT_TRUE(dialog.AttachDialog(false));
    dialog.Move(-6000, 0, false);
    // The order matters: asking for modality is what clears the parked dialog out of its slot, and
    // the GetDialog check after it sees the result.
    EXPECT_FALSE(_scene.ModalDialogUp());
    EXPECT_EQ(_scene.GetDialog(), nullptr);
}

TEST_F(SceneTest, ForceDialogsDisposeDetachesEveryDialogSprite)
{
    TestDialog a(&_scene, 1, 0, 0, 10, 10);
    TestDialog b(&_scene, 2, 0, 0, 10, 10);
    ASSERT_TRUE(a.AttachDialog(false));
    ASSERT_TRUE(b.AttachDialog(true));
    EXPECT_TRUE(_scene.ForceDialogsDispose(false));
    EXPECT_EQ(_scene.GetDialog(), nullptr);
    EXPECT_EQ(a.log.back(), "detach");
    EXPECT_EQ(b.log.back(), "detach");
    a.SetCast(nullptr);
    b.SetCast(nullptr);
    // Both dialogs have left the scene by now, so there is nothing to detach and the answer is
    // false.
    EXPECT_FALSE(_scene.ForceDialogsDispose(true));
}

TEST_F(SceneTest, ADialogDeletedInItsSlotLeavesNoDanglingPointer)
{
    auto* dialog = new TestDialog(&_scene, 9, 0, 0, 10, 10);
    ASSERT_TRUE(dialog->AttachDialog(false));
    // Passes the dialog to the scene for deletion, which has happened once the cycle ends. The
    // dialog is never detached by hand, so its slot has to be emptied along the way.
    _scene.SafeDelete(dialog);
    _scene.EndAnimationCycle();
    EXPECT_EQ(_scene.GetDialog(), nullptr);
    EXPECT_FALSE(_scene.ModalDialogUp());
}

TEST_F(SceneTest, AnAttachListenerThatDiesFirstIsNoLongerCalled)
{
    auto* listener = new RecordingAttachListener;
    _scene.SetDialogAttachListener(listener);
    delete listener;
    // Reaching the deleted listener here would be a use after free (seen
    // under the address sanitizer); the scene must have forgotten it.
    TestDialog dialog(&_scene, 4, 0, 0, 10, 10);
    EXPECT_TRUE(dialog.AttachDialog(false));
    // Attaching and detaching both notify a listener, as the stacked dialog test shows, so these
    // two calls cover both ways to the deleted one.
    _scene.AttachDialog(nullptr, false, false);
    EXPECT_EQ(_scene.GetDialog(), nullptr);
}
