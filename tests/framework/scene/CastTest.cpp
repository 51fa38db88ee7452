// The scene: sorting by priority, the cursor slot, deferred removal and
// deletion, destruction, dirty rectangles with their keep counts and merging,
// broadcasts, hiding and pausing, the guarded frame and its rate window, and
// the fade layer's bookkeeping.

#include <algorithm>
#include <climits>

#include "foundation/TRandomMersenne.h"
#include "media/Image.h"
#include "sprites/RemoveListener.h"
#include "framework/scene/SceneTestSupport.h"

using scenetest::InputTicks;
using scenetest::SceneSprite;
using scenetest::SceneTest;

namespace {

// Returns the names in list order, so a test can compare a whole ordering in one expectation and a
// failure prints both sequences.
std::vector<std::string> Order(Cast& scene)
{
    std::vector<std::string> names;
    for (CastMember* m : scene.GetCastMembers())
        names.push_back(m->GetName());
    return names;
}

// Compares red, green and blue only; alpha is left out, so two colours that differ in nothing else
// count as the same.
bool SameColour(const Color& a, const Color& b)
{
    return a.GetR() == b.GetR() && a.GetG() == b.GetG() && a.GetB() == b.GetB();
}

// Counts the reports and keeps the deleted flag of each, in order. It never reads the member it is
// told about, so it can listen to sprites that are about to be deleted.
class CountingRemoveListener : public RemoveListener {
public:
    void Remove(CastMember*, bool deleted) override
    {
        ++removed;
        deletedFlags.push_back(deleted);
    }
    int removed = 0;
    std::vector<bool> deletedFlags;
};

// A sprite that reports type code 5, as the cursor kind does. Its type code
// answers only once it is constructed, so it joins its scene afterwards.
class CursorLike : public CastMember {
public:
    explicit CursorLike(Cast* scene) : CastMember(nullptr, 0, 0, 0)
    {
        SetDimensions(8, 8);
        SetCast(scene);
    }
    int GetClassMemberType() override { return 5; }
};

} // namespace

// ---- sorting ----

TEST_F(SceneTest, SpritesAreSortedNearestFirstAndNewcomersLeadTheirPriority)
{
    struct Case {
        std::vector<std::pair<std::string, int>> added;
        std::vector<std::string> expected;
    };
    // A lower number is nearer and comes first; among equals the latest arrival leads. In the
    // first row b (3) precedes both fives, and c was added after a, so the result is b, c, a.
    const Case cases[] = {
        {{{"a", 5}, {"b", 3}, {"c", 5}}, {"b", "c", "a"}},
        {{{"a", 1}, {"b", 2}, {"c", 3}}, {"a", "b", "c"}},
        {{{"a", 9}, {"b", 9}, {"c", 9}}, {"c", "b", "a"}},
        {{{"a", -3}, {"b", 100}, {"c", 0}}, {"a", "c", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<SceneSprite>> sprites;
        for (const auto& [name, priority] : c.added) {
            sprites.push_back(std::make_unique<SceneSprite>(nullptr, name, 0, 0, 10, 10, priority));
            // The last row needs this for its -3. The permission is given before the sprite joins
            // the scene.
            sprites.back()->AllowNegativePriority(true);
            sprites.back()->SetCast(&_scene);
        }
        EXPECT_EQ(Order(_scene), c.expected);
        for (auto& s : sprites)
            s->SetCast(nullptr);
        // Empties the scene's waiting removals while this row's sprites are still alive, so the
        // next row starts with nothing left over from them.
        _scene.EndAnimationCycle();
    }
}

TEST_F(SceneTest, ChangingPriorityResortsAndAddTwiceIsIgnored)
{
    SceneSprite a(&_scene, "a", 0, 0, 10, 10, 5);
    SceneSprite b(&_scene, "b", 0, 0, 10, 10, 3);
    // The constructor has already put the sprite in the scene, so this is a second add. Neither it
    // nor the null below changes the size of 2.
    _scene.Add(&a);
    _scene.Add(nullptr);
    EXPECT_EQ(_scene.Size(), 2);
    // The order was b (3), a (5). Moving a to 3 makes the two equal, and the re-sorted sprite
    // counts as the newcomer, so a now leads. Without a re-sort b would still be first.
    a.SetPriority(3, false);
    EXPECT_EQ(Order(_scene), (std::vector<std::string>{"a", "b"}));
    a.SetCast(nullptr);
    b.SetCast(nullptr);
}

TEST_F(SceneTest, CursorKindBecomesTheCursorAndStaysOutOfTheList)
{
    CursorLike cursor(&_scene);
    EXPECT_EQ(_scene.GetCursor(), &cursor);
    // The cursor sits in its own slot, so neither the size nor a membership check counts it.
    EXPECT_EQ(_scene.Size(), 0);
    EXPECT_FALSE(_scene.Contains(&cursor));
}

// ---- deferred removal and deletion ----

TEST_F(SceneTest, RemovedFromCastRunsOnceAtTheEndOfTheCycle)
{
    CountingRemoveListener listener;
    SceneSprite s(&_scene, "s", 0, 0, 10, 10, 5);
    s.SetRemoveListener(&listener);

    // The sprite leaves the list at once but waits in the removed list until the cycle ends.
    // Asking twice must leave a single entry, or the listener would be told twice.
    _scene.Remove(&s, false);
    _scene.Remove(&s, false);
    EXPECT_FALSE(_scene.Contains(&s));
    EXPECT_TRUE(_scene.RemovedMembersContains(&s));
    EXPECT_EQ(listener.removed, 0) << "nothing happens before the cycle ends";
    _scene.EndAnimationCycle();
    EXPECT_EQ(listener.removed, 1);
    EXPECT_FALSE(_scene.RemovedMembersContains(&s));

    // A silent removal (a re-sort) never reports.
    _scene.Add(&s);
    _scene.Remove(&s, true);
    _scene.EndAnimationCycle();
    // The count still stands at the 1 from the first removal; the silent one added nothing.
    EXPECT_EQ(listener.removed, 1);
}

TEST_F(SceneTest, SafeDeleteDefersDeletionToTheCycleEnd)
{
    CountingRemoveListener listener;
    // Allocated on the heap because the scene is the one that deletes it, at the end of the cycle.
    auto* s = new SceneSprite(&_scene, "s", 0, 0, 10, 10, 5);
    s->SetRemoveListener(&listener);
    EXPECT_TRUE(_scene.SafeDelete(s));
    EXPECT_TRUE(_scene.SafeDelete(s)) << "a second request is left to the first";
    EXPECT_EQ(SceneSprite::Destroyed(), 0);
    _scene.EndAnimationCycle();
    EXPECT_EQ(SceneSprite::Destroyed(), 1);
    // One entry shows that the listener was told once despite two requests, and its value shows
    // that the sprite was reported as deleted and not merely removed.
    EXPECT_EQ(listener.deletedFlags, (std::vector<bool>{true}));

    // A sprite in no scene is deleted at once; null is refused.
    EXPECT_TRUE(_scene.SafeDelete(new SceneSprite(nullptr, "loose", 0, 0, 1, 1, 1)));
    EXPECT_EQ(SceneSprite::Destroyed(), 2);
    EXPECT_FALSE(_scene.SafeDelete(nullptr));
}

TEST_F(SceneTest, SafeDeleteOfTheDraggedSpriteCancelsTheDrag)
{
    auto* s = new SceneSprite(&_scene, "s", 100, 100, 50, 50, 5);
    s->AllowDragging(true);
    // The sprite covers 100 to 150 on both axes, so a press at 110, 110 lands on it and starts the
    // drag.
    _scene.MouseDown(110, 110, 1);
    ASSERT_EQ(_scene.GetDragObj(), s);
    _scene.SafeDelete(s);
    // The drag ends with the request, not with the cycle. The sprite itself is still alive here,
    // which is why its log can be read on the next line.
    EXPECT_EQ(_scene.GetDragObj(), nullptr);
    EXPECT_EQ(s->log.back(), "cancel");
    _scene.MouseUp(120, 120, 1); // reaches nobody
    _scene.EndAnimationCycle();
    EXPECT_EQ(SceneSprite::Destroyed(), 1);
}

TEST_F(SceneTest, RemovalDuringTheCycleEndWaitsForTheNextOne)
{
    SceneSprite other(&_scene, "other", 0, 0, 10, 10, 5);
    // Takes another sprite out of the scene from inside the report of the first, that is, while
    // the scene is working through its waiting removals.
    struct Chain : RemoveListener {
        CastMember* next = nullptr;
        void Remove(CastMember*, bool) override
        {
            if (next)
                next->SetCast(nullptr);
        }
    } chain;
    SceneSprite first(&_scene, "first", 0, 0, 10, 10, 5);
    chain.next = &other;
    first.SetRemoveListener(&chain);
    first.SetCast(nullptr);
    _scene.EndAnimationCycle();
    // The other sprite has left the list at once, but its own report is held over: it still waits
    // after this cycle and is gone only after the second one.
    EXPECT_FALSE(_scene.Contains(&other));
    EXPECT_TRUE(_scene.RemovedMembersContains(&other));
    _scene.EndAnimationCycle();
    EXPECT_FALSE(_scene.RemovedMembersContains(&other));
}

TEST_F(SceneTest, ASpriteDeletedWhileWaitingForTheCycleEndIsNotReachedAgain)
{
    // Both leave in the same frame; the first one told (the last removed)
    // deletes the other, as an owner tidying up its group would.
    auto* second = new SceneSprite(&_scene, "second", 0, 0, 10, 10, 5);
    struct Owner : RemoveListener {
        CastMember* child = nullptr;
        void Remove(CastMember*, bool) override
        {
            // The child is still waiting in the scene's removed list at this moment, so its
            // destruction has to take it out of there; otherwise the cycle end would go on to a
            // freed sprite.
            delete child;
            child = nullptr;
        }
    } owner;
    SceneSprite first(&_scene, "first", 0, 0, 10, 10, 5);
    owner.child = second;
    first.SetRemoveListener(&owner);
    // The order of these two removals matters. The last one removed is told first, so the owner's
    // handler runs while the second sprite is still waiting to be told.
    second->SetCast(nullptr);
    first.SetCast(nullptr);
    _scene.EndAnimationCycle();
    EXPECT_EQ(SceneSprite::Destroyed(), 1);
    EXPECT_FALSE(_scene.RemovedMembersContains(second));
}

// A sprite that deletes itself on removal and leaves twice before it is
// told: once as its frame goes on, then again while the cycle's end is
// telling the sprites removed with it (an owner's handler puts it back and
// takes it out once more). It is told once and deleted once; a sanitizer
// build sees any read of it after that.
TEST_F(SceneTest, ASelfDeletingSpriteRemovedTwiceInOneCycleIsToldAndDeletedOnce)
{
    CountingRemoveListener told;
    auto* twice = new SceneSprite(&_scene, "twice", 0, 0, 10, 10, 5);
    twice->SetRemoveListener(&told);
    struct Requeue : RemoveListener {
        Cast* scene = nullptr;
        CastMember* sprite = nullptr;
        void Remove(CastMember*, bool) override
        {
            // Puts the sprite back in the scene, asks again for its deletion and takes it out once
            // more, all while its first removal is still waiting to be told.
            sprite->SetCast(scene);
            sprite->DeleteOnRemovedFromCast(true);
            sprite->SetCast(nullptr);
        }
    } requeue;
    requeue.scene = &_scene;
    requeue.sprite = twice;
    SceneSprite owner(&_scene, "owner", 0, 0, 10, 10, 5);
    owner.SetRemoveListener(&requeue);

    twice->DeleteOnRemovedFromCast(true);
    twice->SetCast(nullptr);
    owner.SetCast(nullptr); // the last removed is told first
    _scene.EndAnimationCycle();
    // By now the owner has been told first and has queued the sprite again, and the sprite has
    // then been told. Both removals have to end in one report and one deletion.
    EXPECT_EQ(SceneSprite::Destroyed(), 1);
    EXPECT_EQ(told.removed, 1);
    EXPECT_FALSE(_scene.RemovedMembersContains(twice));
    // A leftover second entry would come up in a later cycle, so two more are run and the counts
    // must not move.
    _scene.EndAnimationCycle();
    _scene.EndAnimationCycle();
    EXPECT_EQ(SceneSprite::Destroyed(), 1);
    EXPECT_EQ(told.removed, 1);
}

// The same sprite leaving two scenes within their cycles (it left one and
// was put into the other to be deleted there): whichever scene tells it
// first deletes it, and the other one no longer holds it.
TEST_F(SceneTest, ASpriteWaitingInTwoScenesIsDeletedByTheFirstAndForgottenByTheOther)
{
    // Either scene may end its cycle first, so both orders are tried.
    for (bool otherFirst : {true, false}) {
        // The counter is shared by all sprites and carries over between rounds, so it is reset for
        // each order.
        SceneSprite::Destroyed() = 0;
        Cast other(nullptr, nullptr);
        auto* sprite = new SceneSprite(&_scene, "leaving", 0, 0, 10, 10, 5);
        sprite->SetCast(nullptr);
        ASSERT_EQ(sprite->GetRemovedFrom(), &_scene);
        // Joining the second scene does not cancel the wait in the first, so after the next
        // removal the sprite waits in both, as the two assertions below establish.
        sprite->SetCast(&other);
        sprite->DeleteOnRemovedFromCast(true);
        sprite->SetCast(nullptr);
        ASSERT_TRUE(_scene.RemovedMembersContains(sprite));
        ASSERT_TRUE(other.RemovedMembersContains(sprite));
        Cast& first = otherFirst ? other : _scene;
        Cast& second = otherFirst ? _scene : other;
        first.EndAnimationCycle();
        EXPECT_EQ(SceneSprite::Destroyed(), 1) << otherFirst;
        EXPECT_FALSE(second.RemovedMembersContains(sprite)) << otherFirst;
        // The sprite no longer exists here. An entry still held by this scene would make it reach
        // freed memory or delete a second time, so the count has to stay at 1.
        second.EndAnimationCycle();
        EXPECT_EQ(SceneSprite::Destroyed(), 1) << otherFirst;
    }
}

TEST_F(SceneTest, SafeDeleteOfASpriteAlreadyLeavingDeletesItWhenItIsTold)
{
    auto* sprite = new SceneSprite(&_scene, "leaving", 0, 0, 10, 10, 5);
    sprite->SetCast(nullptr);
    // The sprite is out of the list but still waiting to be told, so it is not treated like one
    // that belongs to no scene and deleted on the spot. The request is kept until its report.
    EXPECT_TRUE(_scene.SafeDelete(sprite));
    EXPECT_EQ(SceneSprite::Destroyed(), 0);
    _scene.EndAnimationCycle();
    EXPECT_EQ(SceneSprite::Destroyed(), 1) << "the deletion asked for is not lost";
}

TEST_F(SceneTest, HiddenSpritesThatLeaveAreNotBroughtBack)
{
    auto* leaving = new SceneSprite(&_scene, "leaving", 0, 0, 10, 10, 5);
    SceneSprite staying(&_scene, "staying", 0, 0, 10, 10, 5);
    _scene.HideVisible(0);
    _scene.SafeDelete(leaving);
    _scene.EndAnimationCycle();
    // The scene noted both sprites when it hid them, and one has been deleted since. Restoring
    // must pass over that one and still show the other.
    _scene.RestoreHidden(0);
    EXPECT_TRUE(staying.IsVisible());
    EXPECT_EQ(SceneSprite::Destroyed(), 1);
}

TEST_F(SceneTest, DestroyingTheSceneDeletesItsSpritesButNotParkedOnes)
{
    auto* scene = new Cast(nullptr, nullptr);
    new SceneSprite(scene, "a", 10, 10, 5, 5, 2);
    new SceneSprite(scene, "b", 4999, 10, 5, 5, 3);
    // This one lives on the stack, so the scene must not delete it. At x -6000 it counts as
    // parked, while b at x 4999 is far out but still goes with the scene.
    SceneSprite parked(scene, "parked", -6000, 0, 5, 5, 4);
    delete scene;
    EXPECT_EQ(SceneSprite::Destroyed(), 2);
    // The link back is cleared, so the parked sprite, which outlives the scene, does not keep a
    // pointer to a destroyed one.
    EXPECT_EQ(parked.GetCast(), nullptr);
}

TEST_F(SceneTest, RemoveAllQueuesEverySpriteAndRepaintsTheirAreas)
{
    CountingRemoveListener listener;
    SceneSprite a(&_scene, "a", 0, 0, 10, 10, 5);
    SceneSprite b(&_scene, "b", 50, 50, 10, 10, 5);
    a.SetRemoveListener(&listener);
    b.SetRemoveListener(&listener);
    // Passing true drops every rectangle whatever its keep count, so areas added while the sprites
    // were set up do not count below.
    _scene.ClearDirtyRects(true);
    _scene.RemoveAll();
    EXPECT_EQ(_scene.Size(), 0);
    // One area for each sprite, available at once, whereas the listeners hear of the removal only
    // when the cycle ends.
    EXPECT_EQ(_scene.GetDirtyRects().size(), 2u);
    _scene.EndAnimationCycle();
    EXPECT_EQ(listener.removed, 2);
}

// ---- dirty rectangles ----

TEST_F(SceneTest, DirtyRectanglesLiveAsLongAsTheirKeepCount)
{
    struct Case {
        bool doubleBuffered;
        std::vector<size_t> sizesAfterEachFrame;
    };
    // A new rectangle has a keep count of 2. Double buffered, the first clear lowers it to 1 and
    // it stays, and the second lowers it to 0 and it goes, hence 1, 0, 0. Single buffered, the
    // first clear drops it.
    const Case cases[] = {{true, {1, 0, 0}}, {false, {0, 0, 0}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(_scene.AddDirtyRect(10, 10, 20, 20, false));
        EXPECT_EQ(_scene.GetDirtyRects().front().keepFrames, 2);
        for (size_t expected : c.sizesAfterEachFrame) {
            // The argument means drop everything, so it is the reverse of double buffered.
            _scene.ClearDirtyRects(!c.doubleBuffered);
            EXPECT_EQ(_scene.GetDirtyRects().size(), expected) << "double " << c.doubleBuffered;
        }
    }
}

TEST_F(SceneTest, KeptRectanglesDoNotOutliveTheirCountWhenManyJoinThem)
{
    // A rectangle kept from the last frame, then enough new ones that the
    // list has to grow under it.
    ASSERT_TRUE(_scene.AddDirtyRect(0, 0, 5, 5, false));
    // Lowers the first rectangle's count from 2 to 1, which makes it one frame older than those
    // added next.
    _scene.ClearDirtyRects(false);
    // Steps of 6 with a width of 5 leave a pixel between neighbours, so none of them touch. With
    // the older rectangle in front the list holds 101.
    for (short i = 0; i < 100; ++i)
        ASSERT_TRUE(_scene.AddDirtyRect(short(i * 6), 100, 5, 5, false));
    ASSERT_EQ(_scene.GetDirtyRects().size(), 101u);
    EXPECT_EQ(_scene.GetDirtyRects().front().keepFrames, 1);
    // The older rectangle goes from 1 to 0 and is dropped; the hundred new ones go from 2 to 1 and
    // stay, so the first of them moves to the front.
    _scene.ClearDirtyRects(false);
    ASSERT_EQ(_scene.GetDirtyRects().size(), 100u) << "the older one has had its two frames";
    EXPECT_EQ(_scene.GetDirtyRects().front(), Rectangle(0, 100, 5, 5));
    EXPECT_EQ(_scene.GetDirtyRects().front().keepFrames, 1);
    _scene.ClearDirtyRects(false);
    EXPECT_TRUE(_scene.GetDirtyRects().empty());
}

TEST_F(SceneTest, OffScreenRectanglesAreRefusedUnlessForced)
{
    const Rectangle off(900, 700, 10, 10);
    EXPECT_FALSE(_scene.AddDirtyRect(off, false));
    EXPECT_TRUE(_scene.GetDirtyRects().empty());
    EXPECT_TRUE(_scene.AddDirtyRect(off, true));
    // The form that takes coordinates follows the same rule. The single entry checked below is the
    // forced one, stored with its position and size unchanged.
    EXPECT_FALSE(_scene.AddDirtyRect(900, 900, 5, 5, false));
    ASSERT_EQ(_scene.GetDirtyRects().size(), 1u);
    EXPECT_EQ(_scene.GetDirtyRects().front(), off);
}

TEST_F(SceneTest, OverlappingAndTouchingRectanglesMergeIntoFewBoxes)
{
    struct Case {
        std::vector<Rectangle> in;
        std::vector<Rectangle> out;
    };
    const Case cases[] = {
        // Disjoint areas stay apart.
        {{{0, 0, 10, 10}, {50, 50, 10, 10}}, {{0, 0, 10, 10}, {50, 50, 10, 10}}},
        // Overlapping and edge-touching neighbours become one box.
        {{{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {{{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
        // A chain closes only after a second pass: the union of the first
        // two reaches the third.
        {{{0, 0, 10, 10}, {40, 0, 10, 10}, {8, 0, 34, 5}}, {{0, 0, 50, 10}}},
    };
    for (const Case& c : cases) {
        std::vector<Rectangle> rects = c.in;
        // Merging works in place, so the row's input is copied first. The result is compared in
        // order as well as in content.
        Cast::MergeDirtyRects(rects);
        EXPECT_EQ(rects, c.out);
    }
}

// Whatever the rectangles, the merged boxes cover each of them, no two
// reach each other, each is no larger than the rectangles it covers need,
// and they come in the order of the first rectangle each covers.
TEST_F(SceneTest, MergedBoxesCoverEveryRectangleTightlyAndApart)
{
    // A fixed seed gives the same rectangles on every run, so a failing round number can be
    // reproduced.
    TRandomMersenne random(5);
    // Draws from the span above lo and adds lo back. The span is cast to unsigned, so lo must not
    // exceed hi or it would wrap to a huge value.
    const auto pick = [&](int lo, int hi) { return lo + int(random.IRandom(0, uint32_t(hi - lo))); };
    const auto inside = [](const Rectangle& r, const Rectangle& box) {
        return r.x >= box.x && r.y >= box.y && r.x + r.w <= box.x + box.w && r.y + r.h <= box.y + box.h;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<Rectangle> in;
        for (int n = pick(1, 14); n > 0; --n)
            in.push_back(Rectangle(Sint16(pick(0, 300)), Sint16(pick(0, 200)), Sint16(pick(1, 60)),
                                   Sint16(pick(1, 60))));
        std::vector<Rectangle> out = in;
        Cast::MergeDirtyRects(out);
        // Each pair is looked at once. Two boxes that still reach each other would mean that
        // merging stopped too early.
        for (size_t i = 0; i < out.size(); ++i) {
            for (size_t j = i + 1; j < out.size(); ++j) {
                ASSERT_FALSE(out[i].QuickIntersects(out[j])) << "round " << round;
            }
        }
        // Index of the first input covered by the previous box. If box 0 covers inputs 0 and 3 and
        // box 1 covers input 1, the firsts are 0 and 1, which rise as required.
        size_t lastFirst = 0;
        for (size_t b = 0; b < out.size(); ++b) {
            bool any = false;
            size_t first = 0;
            Rectangle tight(0, 0, 0, 0);
            for (size_t k = 0; k < in.size(); ++k) {
                if (!inside(in[k], out[b]))
                    continue;
                if (!any)
                    first = k;
                // Grows into the union of the inputs inside this box. The merged box must equal it
                // exactly, so a box with any spare margin fails.
                tight = any ? tight + in[k] : in[k];
                any = true;
            }
            ASSERT_TRUE(any) << "round " << round << ": a box covers no rectangle";
            EXPECT_EQ(out[b], tight) << "round " << round << " box " << b;
            // The first box has no predecessor, and its first input may well be 0, which would
            // fail a strict comparison with the starting value.
            if (b > 0) {
                EXPECT_GT(first, lastFirst) << "round " << round << " box " << b;
            }
            lastFirst = first;
        }
        // The loop above looks from the boxes to the inputs and would not notice an input that no
        // box covers, so this one looks the other way.
        for (const Rectangle& r : in) {
            const bool covered =
                std::any_of(out.begin(), out.end(), [&](const Rectangle& box) { return inside(r, box); });
            ASSERT_TRUE(covered) << "round " << round;
        }
    }
}

TEST_F(SceneTest, SpritesUnderARepaintedAreaArePaintedOnceWithoutNewAreas)
{
    Canvas canvas(400, 400, nullptr);
    SceneSprite below(&_scene, "below", 0, 0, 100, 100, 9);
    SceneSprite apart(&_scene, "apart", 300, 300, 10, 10, 9);
    SceneSprite hidden(&_scene, "hidden", 0, 0, 100, 100, 9);
    hidden.Hide();
    // Clears the marks the sprites picked up while being set up, so the counts below come from the
    // offered area alone.
    for (CastMember* m : _scene.GetCastMembers())
        m->ResetDirty();
    _scene.ClearDirtyRects(true);

    Rectangle area(50, 50, 10, 10);
    // Only one sprite qualifies: the second lies at 300, 300, well away from the area, and the
    // third is hidden.
    EXPECT_EQ(_scene.MarkMoreDirty(&area), 1);
    EXPECT_EQ(_scene.MarkMoreDirty(&area), 0) << "already marked";
    // Offering the sprite's area again would repaint it next frame, and
    // again the frame after: the scene's list stays as it was.
    EXPECT_TRUE(_scene.GetDirtyRects().empty());

    // The canvas needs the area too, since painting is confined to it. The area spans 50 to 60, so
    // the pixel at 55, 55 is painted and the one at 5, 5 is not, although the sprite covers both.
    canvas.AddDirtyRect(area, true);
    _scene.Paint(&canvas, false, INT_MIN, INT_MAX);
    EXPECT_EQ(below.paints, 1);
    EXPECT_EQ(apart.paints, 0);
    EXPECT_EQ(hidden.paints, 0);
    EXPECT_TRUE(SameColour(canvas.GetPixel(55, 55), below.colour));
    EXPECT_FALSE(SameColour(canvas.GetPixel(5, 5), below.colour)) << "painted only inside the area";

    // The mark lasts one paint.
    _scene.Paint(&canvas, false, INT_MIN, INT_MAX);
    EXPECT_EQ(below.paints, 1);
    EXPECT_EQ(_scene.MarkMoreDirty(&area), 1);
}

TEST_F(SceneTest, PaintGoesFarToNearWithinThePriorityRange)
{
    Canvas canvas(100, 100, nullptr);
    canvas.AddDirtyRect(Rectangle(0, 0, 100, 100), true);
    SceneSprite far(&_scene, "far", 0, 0, 60, 60, 9, Color(255, 0, 0));
    SceneSprite near(&_scene, "near", 30, 30, 60, 60, 2, Color(0, 0, 255));
    struct Case {
        int minPriority, maxPriority;
        Color atOverlap;
    };
    // The sprites overlap from 30 to 60, so 45, 45 lies in both. With the full range the near one
    // is painted last and shows blue; from 5 up only the far one (9) is painted, red; up to 5 only
    // the near one (2), blue.
    const Case cases[] = {
        {INT_MIN, INT_MAX, Color(0, 0, 255)},
        {5, INT_MAX, Color(255, 0, 0)},
        {INT_MIN, 5, Color(0, 0, 255)},
    };
    for (const Case& c : cases) {
        // Wipes the previous row's result, which could otherwise pass for this one's.
        canvas.Clear(Color(0, 0, 0));
        _scene.Paint(&canvas, true, c.minPriority, c.maxPriority);
        EXPECT_TRUE(SameColour(canvas.GetPixel(45, 45), c.atOverlap))
            << c.minPriority << ".." << c.maxPriority;
    }
}

// ---- broadcasts ----

TEST_F(SceneTest, BroadcastReachesTheListAsItStoodNearestFirst)
{
    SceneSprite far(&_scene, "far", 0, 0, 10, 10, 9);
    SceneSprite near(&_scene, "near", 0, 0, 10, 10, 1);
    std::unique_ptr<SceneSprite> late;
    std::vector<std::string> order;
    // The newcomer has priority 5, between the two receivers, so a walk over the live list could
    // still come to it. It gets nothing because the receivers are fixed when the broadcast starts.
    near.onBroadcast = [&] {
        order.push_back("near");
        late = std::make_unique<SceneSprite>(&_scene, "late", 0, 0, 10, 10, 5);
    };
    far.onBroadcast = [&] { order.push_back("far"); };
    // The near sprite is handed in as the first argument and still receives the message itself.
    _scene.BroadcastToMembers(&near, "hello", 42);
    EXPECT_EQ(order, (std::vector<std::string>{"near", "far"}));
    EXPECT_EQ(far.broadcasts, (std::vector<std::string>{"hello:42"}));
    EXPECT_TRUE(late->broadcasts.empty()) << "added during the broadcast";
    late->SetCast(nullptr);
}

TEST_F(SceneTest, BroadcastSkipsASpriteDeletedByAnEarlierReceiver)
{
    auto* victim = new SceneSprite(&_scene, "victim", 0, 0, 10, 10, 9);
    SceneSprite killer(&_scene, "killer", 0, 0, 10, 10, 1);
    // The killer has priority 1 and is reached first, while the victim at 9 is still due its turn.
    // The broadcast has to notice that it is gone before calling it.
    killer.onBroadcast = [&] {
        victim->SetCast(nullptr);
        delete victim;
    };
    _scene.BroadcastToMembers(&killer, "go", 1);
    EXPECT_EQ(SceneSprite::Destroyed(), 1);
}

// ---- hiding and pausing ----

TEST_F(SceneTest, HideVisibleAndRestoreHiddenTouchOnlyWhatWasVisible)
{
    SceneSprite shown(&_scene, "shown", 0, 0, 10, 10, 5);
    SceneSprite already(&_scene, "already", 0, 0, 10, 10, 5);
    already.Hide();
    // Only sprites visible at this moment are noted for restoring, so the one hidden beforehand
    // stays hidden afterwards.
    _scene.HideVisible(0);
    EXPECT_FALSE(shown.IsVisible());
    _scene.RestoreHidden(0);
    EXPECT_TRUE(shown.IsVisible());
    EXPECT_FALSE(already.IsVisible());
}

TEST_F(SceneTest, PauseHidesOnlyPausableSpritesThatAskForIt)
{
    SceneSprite hides(&_scene, "hides", 0, 0, 10, 10, 5);
    SceneSprite stays(&_scene, "stays", 0, 0, 10, 10, 5);
    hides.SetPauseable(true);
    hides.HideOnPause(true);
    stays.SetPauseable(true);
    // Hiding takes both settings: the second sprite is pausable but never asked to be hidden, so
    // it stays in view. Resuming brings back what the pause hid.
    _scene.OnPause();
    EXPECT_FALSE(hides.IsVisible());
    EXPECT_TRUE(stays.IsVisible());
    _scene.OnResume();
    EXPECT_TRUE(hides.IsVisible());
}

// ---- the frame ----

TEST_F(SceneTest, PausedFramesSkipPausableSprites)
{
    SceneSprite pausable(&_scene, "p", 0, 0, 10, 10, 5);
    SceneSprite always(&_scene, "a", 0, 0, 10, 10, 5);
    pausable.SetPauseable(true);
    always.SetPauseable(false);
    // The second argument says that the frame is paused; the sprite that is not pausable is still
    // animated.
    _scene.Animate(100, true, 0);
    EXPECT_EQ(pausable.animations, 0);
    EXPECT_EQ(always.animations, 1);
}

TEST_F(SceneTest, AThrowingSpriteDoesNotStopTheOthersWhenGuarded)
{
    SceneSprite broken(&_scene, "broken", 0, 0, 10, 10, 1);
    SceneSprite fine(&_scene, "fine", 0, 0, 10, 10, 9);
    SceneSprite alsoFine(&_scene, "alsoFine", 0, 0, 10, 10, 0);
    broken.throwInAnimate = true;
    // Sprites run farthest first: fine (9), then broken (1), then alsoFine (0). The first has run
    // before the exception, so it is the last that shows the frame carried on, and the exception
    // must not leave this call.
    _scene.Animate(100, false, 0);
    EXPECT_EQ(fine.animations, 1);
    EXPECT_EQ(alsoFine.animations, 1) << "animated after the broken one (farthest first)";
}

TEST_F(SceneTest, AnimateSkipsSpritesDeletedDuringTheStep)
{
    auto* victim = new SceneSprite(&_scene, "victim", 0, 0, 10, 10, 1);
    struct Killer : SceneSprite {
        using SceneSprite::SceneSprite;
        CastMember* victim = nullptr;
        void Animate(unsigned int now) override
        {
            if (victim) {
                victim->SetCast(nullptr);
                delete victim;
                // Cleared so that a later step does not delete the same sprite again.
                victim = nullptr;
            }
            SceneSprite::Animate(now);
        }
    } killer(&_scene, "killer", 0, 0, 10, 10, 9);
    killer.victim = victim;
    _scene.Animate(100, false, 0); // the killer is farther, so it runs first
    EXPECT_EQ(SceneSprite::Destroyed(), 1);
}

TEST_F(SceneTest, VelocityTicksFollowTheClockAtTheSetRate)
{
    _scene.SetTicksPerSecond(100.0);
    _scene.Animate(1000, false, 0); // first frame: from 0 to 1000 ms
    EXPECT_EQ(_scene.GetTicksThisFrame(), 100);
    struct Step {
        unsigned int now;
        int ticks;
    };
    // At 100 ticks a second, 1016 ms is 101.6 ticks, 1032 is 103.2 and 1048 is 104.8. Rounded they
    // are 102, 103 and 105, so after the first 100 the frames get 2, 1 and 2. The remainder
    // carries over, and a repeated time gives 0.
    const Step steps[] = {{1016, 2}, {1032, 1}, {1048, 2}, {1048, 0}, {2048, 100}};
    for (const Step& s : steps) {
        _scene.Animate(s.now, false, 0);
        EXPECT_EQ(_scene.GetTicksThisFrame(), s.ticks) << "at " << s.now;
    }
}

TEST_F(SceneTest, FrameRateIsReportedWhenA500msWindowCloses)
{
    int reported = 0;
    int frames = 0;
    // The limit of 40 ends the loop if no rate is ever reported.
    for (int i = 0; i < 40 && reported == 0; ++i) {
        reported = _scene.Animate(static_cast<unsigned>(i * 20), false, 0);
        ++frames;
        // Moves the test clock on by the same 20 ms as the time passed to the frame, so the two
        // advance together.
        InputTicks() += 20;
    }
    // 26 frames 20 ms apart pass the window of 500 ms; the rate counts the
    // frames of the window twice (per second).
    EXPECT_EQ(frames, 27);
    EXPECT_EQ(reported, 54);
    // A new window has only just begun, so there is no rate to report.
    EXPECT_EQ(_scene.Animate(600, false, 0), 0);
}

// ---- fade layer bookkeeping ----

TEST_F(SceneTest, SceneAlphaBelowOpaqueFadesAndRequestsOneRepaint)
{
    Canvas layer(32, 32, nullptr);
    _scene.SetFadeCanvas(&layer);
    _host.repaints = 0;
    struct Step {
        int alpha;
        bool faded;
        int repaints;
    };
    // Going to 200 starts the fade and asks for a repaint; 100 is still the same fade and asks for
    // none. Reaching 255 ends it with the second repaint, and 300 is held to 255, so nothing
    // changes.
    const Step steps[] = {{200, true, 1}, {100, true, 1}, {255, false, 2}, {300, false, 2}};
    for (const Step& s : steps) {
        _scene.AdjustAlpha(s.alpha);
        EXPECT_EQ(_scene.IsFaded(), s.faded) << s.alpha;
        EXPECT_EQ(_host.repaints, s.repaints) << s.alpha;
        EXPECT_LE(_scene.GetSceneAlpha(), 255);
    }
    // The layer is a local canvas and the scene outlives it, so the scene has to let go of it
    // first.
    _scene.SetFadeCanvas(nullptr);
}

TEST_F(SceneTest, EachFadeStartsFromItsOwnAlphaWhateverTheDetailBefore)
{
    // A high-detail fade that ended black must not leave the layer dark for a
    // later low-detail fade, whose pixelation does the fading.
    Canvas layer(32, 32, nullptr);
    layer.SetAlpha(0);
    _scene.SetFadeCanvas(&layer);
    _host.highDetail = true;
    _scene.AdjustAlpha(0);
    // In high detail the layer's alpha is 255 minus the scene's: a scene at 0 gives 255 here, and
    // one at 100 gives 155 further down.
    EXPECT_EQ(layer.GetAlpha(), 255);
    _scene.AdjustAlpha(255);
    _host.highDetail = false;
    // In low detail the layer stays at 0 whatever the scene's alpha, even though the fade just
    // before left it at 255.
    for (int alpha : {200, 0, 128}) {
        _scene.AdjustAlpha(alpha);
        EXPECT_EQ(layer.GetAlpha(), 0) << alpha;
    }
    _host.highDetail = true;
    _scene.AdjustAlpha(100);
    EXPECT_EQ(layer.GetAlpha(), 155);
    _scene.AdjustAlpha(255);
    _scene.SetFadeCanvas(nullptr);
}

// ---- background ----

namespace {

// An 800 by 600 picture whose rows are coloured by their y (red = y / 3), so
// a pixel tells which row of the background it shows.
Canvas* RowCodedPicture()
{
    // The caller owns the canvas. The last band starts at y 597 and gets red 199, so the row code
    // fits in one colour byte.
    auto* canvas = new Canvas(800, 600, nullptr);
    for (int y = 0; y < 600; y += 3)
        canvas->FillRect(Rectangle(0, Sint16(y), 800, 3), Color(Uint8(y / 3), 0, 0));
    return canvas;
}

// Gives the first row of the three-row band, so rows 30 to 32 all read as 30 and the expected rows
// are multiples of 3. A pixel without red reads as 0, which is why fill colours are compared as
// colours.
int RowShownAt(Canvas& canvas, int x, int y)
{
    return canvas.GetPixel(x, y).GetR() * 3;
}

} // namespace

TEST_F(SceneTest, BackgroundIsDrawnLowerByItsOffsetOverTheOffsetColour)
{
    std::unique_ptr<Canvas> picture(RowCodedPicture());
    Image image(picture.get());
    Canvas target(800, 600, nullptr);
    _scene.SetBackground(&image);
    Rectangle all(0, 0, 800, 600);
    struct Case {
        int offset;
        int y;
        int row; // -1: the offset colour
    };
    const Case cases[] = {{0, 30, 30}, {50, 30, -1}, {50, 80, 30}, {50, 599, 549}};
    for (const Case& c : cases) {
        Color fill(0, 200, 0);
        _scene.SetBackgroundOffset(c.offset, fill);
        // Blue is neither the fill nor a colour of the picture, so a pixel that was not painted
        // cannot pass for the fill.
        target.Clear(Color(0, 0, 255));
        _scene.PaintBackground(&target, &all);
        if (c.row < 0)
            EXPECT_TRUE(SameColour(target.GetPixel(10, c.y), fill)) << c.offset << " @" << c.y;
        else
            EXPECT_EQ(RowShownAt(target, 10, c.y), c.row) << c.offset << " @" << c.y;
    }
    // The image is local, so the scene must drop it before the test ends. The cast gives the null
    // a type, which picks the overload for images.
    _scene.SetBackground(static_cast<Image*>(nullptr));
}

TEST_F(SceneTest, PaintBackgroundStaysInsideTheDirtyRectangle)
{
    std::unique_ptr<Canvas> picture(RowCodedPicture());
    Image image(picture.get());
    Canvas target(800, 600, nullptr);
    target.Clear(Color(0, 0, 255));
    _scene.SetBackground(&image);
    Rectangle dirty(100, 100, 50, 50);
    _scene.PaintBackground(&target, &dirty);
    // The area covers 100 to 150 on both axes. The point at 120, 120 is inside and shows the
    // picture; x 90 lies to its left and y 160 below it, so both keep the blue.
    EXPECT_EQ(RowShownAt(target, 120, 120), 120);
    EXPECT_TRUE(SameColour(target.GetPixel(90, 120), Color(0, 0, 255)));
    EXPECT_TRUE(SameColour(target.GetPixel(120, 160), Color(0, 0, 255)));
    EXPECT_EQ(target.GetClipRect(), Rectangle(0, 0, 800, 600)) << "the clip is restored";
    _scene.SetBackground(static_cast<Image*>(nullptr));
}

TEST_F(SceneTest, ScrollingBackgroundMovesDownOnePixelEveryNMilliseconds)
{
    std::unique_ptr<Canvas> picture(RowCodedPicture());
    Image image(picture.get());
    Canvas target(800, 600, nullptr);
    _scene.SetBackground(&image);
    _host.scrollBackground = 2; // a period of 1200 ms
    Rectangle all(0, 0, 800, 600);
    struct Case {
        Uint32 intoPeriod;
        int y;
        int row;
    };
    // 600 rows in 1200 ms is one row every 2 ms, so 300 ms moves the picture down 150. Then y 150
    // shows row 0, y 450 shows row 300, and y 0 wraps round to row 450. After 1200 ms it is back
    // where it began.
    const Case cases[] = {{0, 30, 30}, {300, 150, 0}, {300, 450, 300}, {300, 0, 450}, {1200, 30, 30}};
    for (const Case& c : cases) {
        InputTicks() = 120000 + c.intoPeriod; // 120000 is a whole number of periods
        _scene.PaintBackground(&target, &all);
        EXPECT_EQ(RowShownAt(target, 10, c.y), c.row) << c.intoPeriod << " ms @" << c.y;
    }
    _scene.SetBackground(static_cast<Image*>(nullptr));
}

TEST_F(SceneTest, ReplacingTheBackgroundAsksForFullRepaints)
{
    std::unique_ptr<Canvas> picture(RowCodedPicture());
    Image image(picture.get());
    _host.repaints = 0;
    _scene.SetBackground(&image);
    // There was no background before, so only the new one asks for a repaint.
    EXPECT_EQ(_host.repaints, 1);
    // Setting the same image again is not skipped: it counts as removing the old one and adding a
    // new one, which takes the count from 1 to 3.
    _scene.SetBackground(&image);
    EXPECT_EQ(_host.repaints, 3) << "one for the old, one for the new";
    _scene.SetBackground(static_cast<Image*>(nullptr));
    EXPECT_EQ(_scene.GetBackground(), nullptr);
}
