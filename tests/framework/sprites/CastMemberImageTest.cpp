// The image sprite: frame loops and their timing, frame sequences, timed
// cycles with cue 12, mirroring, per-pixel hit tests, painting (skew, drop
// shadow, additive blending), binding and clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "sprites/CastMemberImage.h"
#include "media/Image.h"
#include "framework/sprites/SpriteKindTestSupport.h"

using namespace kindtest;

namespace {

// Counts completed loop passes.
class LoopProbe : public CastMemberImage {
public:
    LoopProbe(Cast* scene, ImageResource* sheet) : CastMemberImage(scene, 0, 0, 5, sheet, 0, 0) {}
    void OnLooped() override { ++looped; }
    int looped = 0;
};

// Drops its frame sequence when a pass ends, as a kind that plays a sequence
// once and then its plain frames might.
class SequenceDropper : public CastMemberImage {
public:
    SequenceDropper(Cast* scene, ImageResource* sheet) : CastMemberImage(scene, 0, 0, 5, sheet, 0, 0) {}
    // The cast makes the null an int pointer, so the array form is the one called. It runs from
    // inside the loop's own pass end, so the sequence disappears while the loop is still moving
    // on.
    void OnLooped() override { NewFrameSequence(static_cast<int*>(nullptr), 0, false); }
};

// Animates from..to in 10 ms steps and records every frame change.
std::vector<std::pair<unsigned, int>> RecordFrames(CastMemberImage* sprite, unsigned from, unsigned to)
{
    // The frame shown at the start is not recorded, and each time is that of the 10 ms step in
    // which the change was seen. A step onto the same frame leaves no entry, so repeats in a
    // sequence show up as longer gaps between entries.
    std::vector<std::pair<unsigned, int>> changes;
    int last = sprite->GetFrame();
    for (unsigned t = from; t <= to; t += 10) {
        sprite->Animate(t);
        if (sprite->GetFrame() != last) {
            last = sprite->GetFrame();
            changes.emplace_back(t, last);
        }
    }
    return changes;
}

using Changes = std::vector<std::pair<unsigned, int>>;

// Owns three sheets for the tests and keeps a list of the sprites made on them. The sprites are
// dropped before the sheets go, because they still point to them. A test that makes a sheet of its
// own has to drop its sprites and take them off the list before it deletes that sheet, or the
// tear-down would drop them a second time.
class ImageSpriteTest : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        _strip4 = MakeSheet(4, 1, 20, 10, false);
        _grid4x2 = MakeSheet(4, 2, 20, 10, false);
        _strip8 = MakeSheet(8, 1, 10, 10, false);
    }
    void TearDown() override
    {
        // The sprites go first, then the sheets they show, and the base class comes last, the
        // reverse of SetUp.
        for (CastMember* sprite : _sprites)
            Drop(sprite);
        delete _strip4;
        delete _grid4x2;
        delete _strip8;
        KindTest::TearDown();
    }
    // Gives back the pointer with its own type, so a test can make a probe, register it and still
    // reach its extra members in one statement.
    template <typename T> T* Keep(T* sprite)
    {
        _sprites.push_back(sprite);
        return sprite;
    }
    CastMemberImage* Sprite(ImageResource* sheet, int x = 0, int y = 0)
    {
        return Keep(new CastMemberImage(&_scene, x, y, 5, sheet, 0, 0));
    }

    ImageResource* _strip4 = nullptr;
    ImageResource* _grid4x2 = nullptr;
    ImageResource* _strip8 = nullptr;
    // Sprites in the order they were made. pop_back therefore takes off the right one when the
    // sprite to remove was the last one kept; otherwise the tests look it up and erase it.
    std::vector<CastMember*> _sprites;
};

} // namespace

// ---- frame loops ----

TEST_F(ImageSpriteTest, LoopPlaysItsPassesWithTheLoopDelayBetweenThemAndRestsOnFrameZero)
{
    LoopProbe* sprite = Keep(new LoopProbe(&_scene, _strip4));
    // The arguments are the time per frame, the number of passes, the wait before the first change
    // and the wait between passes. With 100 and 500 the second pass starts at 400 + 100 + 500 =
    // 1000.
    sprite->Loop(100, 2, 0, 500);
    ASSERT_TRUE(sprite->GetLooping());

    const Changes expected = {{100, 1},
                              {200, 2},
                              {300, 3},
                              {400, 0},
                              // the next change waits speed + loop delay
                              {1000, 1},
                              {1100, 2},
                              {1200, 3},
                              {1300, 0}};
    // Recording runs on to 2500, long after the last change at 1300, so a third pass would show up
    // as extra entries.
    EXPECT_EQ(RecordFrames(sprite, 0, 2500), expected);
    // A pass counts as done when the loop comes back to frame 0, here at 400 and at 1300.
    EXPECT_EQ(sprite->looped, 2);
    EXPECT_FALSE(sprite->GetLooping());
    EXPECT_EQ(sprite->GetFrame(), 0);
}

TEST_F(ImageSpriteTest, FirstDelayWaitsBeforeTheFirstChangeAndEndlessLoopsGoOn)
{
    CastMemberImage* sprite = Sprite(_strip4);
    // The first change comes at 200 + 50 = 250, the first delay plus one frame time, and the next
    // one 50 ms later.
    sprite->Loop(50, -1, 200, 0);
    const Changes changes = RecordFrames(sprite, 0, 700);
    // Stops the test here if there are too few entries, because the next checks index into the
    // list.
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(250u, 1));
    EXPECT_EQ(changes[1], std::make_pair(300u, 2));
    EXPECT_TRUE(sprite->GetLooping());
    // The endless setting of -1 is not counted down as passes go by.
    EXPECT_EQ(sprite->GetLoopTimes(), -1);
}

TEST_F(ImageSpriteTest, LoopEdgeCases)
{
    // One frame: nothing to loop.
    ImageResource* single = MakeSheet(1, 1, 10, 10, false);
    CastMemberImage* still = Sprite(single);
    still->Loop(100, -1, 0, 0);
    EXPECT_FALSE(still->GetLooping());

    // No passes: the first change ends the loop at once, on frame 0.
    CastMemberImage* none = Sprite(_strip4);
    // Starts away from frame 0, so that the frame 0 found below must come from the loop's end.
    none->SetFrame(2, 0);
    none->Loop(100, 0, 0, 0);
    none->Animate(100);
    EXPECT_FALSE(none->GetLooping());
    EXPECT_EQ(none->GetFrame(), 0);

    // Loops always play row 0, and StopLooping shows its frame of row 0.
    CastMemberImage* rows = Sprite(_grid4x2);
    // Starts in the second row, on column 2. One step later the sprite shows column 3 of row 0:
    // the column goes on from where it was while the row is reset.
    rows->SetFrame(2, 1);
    rows->Loop(100);
    rows->Animate(100);
    EXPECT_EQ(rows->GetFrame(), 3);
    EXPECT_EQ(rows->GetRow(), 0);
    // Puts the running loop back into row 1, so that StopLooping has a row to reset and the check
    // cannot pass on what the loop did before.
    rows->SetFrame(1, 1);
    rows->StopLooping(3);
    EXPECT_EQ(rows->GetFrame(), 3);
    EXPECT_EQ(rows->GetRow(), 0);
    Drop(still);
    // Two more sprites were kept after this one, so it has to be found in the list; pop_back would
    // take off the wrong sprite.
    _sprites.erase(std::find(_sprites.begin(), _sprites.end(), still));
    delete single;
}

TEST_F(ImageSpriteTest, APauseMovesTheLoopOnWithoutLosingItsPlace)
{
    CastMemberImage* sprite = Sprite(_strip4);
    sprite->Loop(100, -1, 0, 0);
    // Half of the first frame's 100 ms has gone by when the pause comes. The change due at 100
    // moves by the 1000 ms of the pause to 1100, so 1090 still shows frame 0.
    sprite->Animate(50);
    sprite->AdjustPauseTimes(1000);
    sprite->Animate(1090);
    EXPECT_EQ(sprite->GetFrame(), 0);
    sprite->Animate(1100);
    EXPECT_EQ(sprite->GetFrame(), 1);
}

// ---- frame sequences ----

TEST_F(ImageSpriteTest, FrameSequenceTextsExpandRepeatsAndReadBack)
{
    // In an item with a dash the count comes first and the frame second: \"3-2\" is frame 2 three
    // times, and \"2-5\" is frame 5 twice. Spaces around the numbers are skipped.
    const struct {
        const char* text;
        const char* readBack;
    } cases[] = {
        {"0,1,3-2,1", "0,1,2,2,2,1"},
        {"2-5,1", "5,5,1"},
        {" 3, 7", "3,7"},
        {"x", "0"},         // no digits read as frame 0
        {"NoDefault", "0"}, // what a missing configuration entry gives
        {"", "None"},
    };
    // One sprite takes the texts in turn, so each case also shows that a new sequence replaces the
    // one before it instead of adding to it.
    CastMemberImage* sprite = Sprite(_strip8);
    EXPECT_EQ(sprite->GetFrameSequenceString(), "None");
    for (const auto& c : cases) {
        sprite->NewFrameSequence(c.text);
        EXPECT_EQ(sprite->GetFrameSequenceString(), c.readBack) << c.text;
    }
}

TEST_F(ImageSpriteTest, AFrameSequenceDrivesTheLoopAndRestartsAfterTheLoopDelay)
{
    LoopProbe* sprite = Keep(new LoopProbe(&_scene, _strip4));
    // The sequence expands to 0,1,2,2,2,1. The steps at 300 and 400 show frame 2 again and leave
    // no entry, which is why the recorded times jump from 200 to 500.
    sprite->NewFrameSequence("0,1,3-2,1");
    sprite->Loop(100, -1, 0, 300);
    const Changes expected = {{100, 1},
                              {200, 2},
                              {500, 1},
                              {600, 0},
                              // wrapped to the first entry; the next waits 100 + 300
                              {1000, 1}};
    EXPECT_EQ(RecordFrames(sprite, 0, 1000), expected);
    // The wrap at 600 is the one pass end within the recorded time.
    EXPECT_EQ(sprite->looped, 1);
}

TEST_F(ImageSpriteTest, ASequenceDroppedAtItsPassEndLeavesTheLoopOnTheSheetsFrames)
{
    SequenceDropper* sprite = Keep(new SequenceDropper(&_scene, _strip4));
    // Step by step: 100 shows the second entry, frame 3. At 200 the pass ends and OnLooped drops
    // the sequence. At 300 the four-frame strip goes on from 3 and wraps to 0, and at 400 it shows
    // 1.
    sprite->NewFrameSequence("2,3");
    sprite->Loop(100, -1, 0, 0);
    // The pass end at 200 shows nothing (the sequence is gone); the sheet's
    // frames go on from the one shown.
    const Changes expected = {{100, 3}, {300, 0}, {400, 1}};
    EXPECT_EQ(RecordFrames(sprite, 0, 400), expected);
    // A length of 0 means that the sprite has no sequence and plays the sheet's own frames.
    EXPECT_EQ(sprite->GetSequenceLength(), 0);
}

TEST_F(ImageSpriteTest, FrameSequencesFromArraysAndConfigurations)
{
    CastMemberImage* sprite = Sprite(_strip8);
    int frames[] = {4, 2};
    // With true the sprite copies the array, which it must here because the array lives on the
    // stack and is changed on the next line.
    sprite->NewFrameSequence(frames, 2, true);
    frames[0] = 7; // the sprite kept its own copy
    EXPECT_EQ(sprite->GetFrameSequenceString(), "4,2");
    // With false the array itself is handed over. It comes from new[] and the test does not free
    // it.
    sprite->NewFrameSequence(new int[3]{1, 1, 6}, 3, false);
    EXPECT_EQ(sprite->GetFrameSequenceString(), "1,1,6");
    // A null array with a count of 0 removes the sequence.
    sprite->NewFrameSequence(nullptr, 0, false);
    EXPECT_EQ(sprite->GetFrameSequenceString(), "None");

    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("seq.cfg"), "[anim]\nframes=2-3,0\n");
    ConfigFile config(dir.File("seq.cfg"));
    config.AllowFlushes(false);
    sprite->NewFrameSequence(&config, "anim", "frames");
    EXPECT_EQ(sprite->GetFrameSequenceString(), "3,3,0");
    // A missing entry does not clear the sequence. It leaves one with the single frame 0, which
    // reads back as \"0\" and not as \"None\".
    sprite->NewFrameSequence(&config, "anim", "missing");
    EXPECT_EQ(sprite->GetFrameSequenceString(), "0");
}

TEST_F(ImageSpriteTest, AFrameCountBelowOneStopsTheProgram)
{
    // The block runs in a child process, so the stop ends that process and not the test run. The
    // text \"0-4\" asks for frame 4 zero times, and the pattern checks that the failed condition
    // is the one on the count.
    EXPECT_DEATH(
        {
            CastMemberImage sprite(nullptr, 0, 0, 1, _strip8, 0, 0);
            sprite.NewFrameSequence("0-4");
        },
        "count > 0");
}

TEST_F(ImageSpriteTest, AHugeRepeatCountIsCutInsteadOfExhaustingMemory)
{
    CastMemberImage* sprite = Sprite(_strip8);
    // The count has eleven digits and does not fit a 32-bit int, so it must be held to the bound
    // while it is read; a value that wrapped could turn negative and stop the program instead.
    sprite->NewFrameSequence("1,99999999999-3,5");
    // The bound covers the whole sequence, not one item: the leading 1 takes one place, frame 3
    // fills the other 65535, and the closing 5 finds no room.
    ASSERT_EQ(sprite->GetSequenceLength(), 65536);
    const int* frames = sprite->GetFrameSequence();
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[1], 3);
    EXPECT_EQ(frames[65535], 3); // the items past the bound are dropped
}

// ---- cycles ----

TEST_F(ImageSpriteTest, ForwardCycleStepsToItsStopFrameAndCuesOneFrameLater)
{
    RecordingCueListener listener;
    CastMemberImage* sprite = Sprite(_strip8);
    sprite->SetCueListener(&listener);
    sprite->SetFrame(2, 0);
    // The cue is asked for before the cycle starts and serves one cycle end; the last check of
    // this test shows that it does not fire again.
    sprite->SetCycleCue();
    // From frame 2 to the last frame, 7, there are 5 steps, and 1000 ms over 5 steps is 200 ms a
    // step. A single forward loop thus ends at the first arrival at the stop frame.
    sprite->Cycle(1000, 1, kCycleForward, kCycleStopLast, 0);
    EXPECT_EQ(sprite->GetCycleStopFrame(), 7);
    EXPECT_EQ(sprite->GetCycleSteps(), 5);

    // The times lie on both sides of a step: 199 is still frame 2 and 200 is frame 3. At 500 two
    // and a half steps have passed, which counts as 2 and gives frame 4; at 999 it is 4 steps and
    // frame 6.
    const struct {
        unsigned t;
        int frame;
    } steps[] = {{0, 2}, {199, 2}, {200, 3}, {500, 4}, {999, 6}};
    for (const auto& s : steps) {
        sprite->Animate(s.t);
        EXPECT_EQ(sprite->GetFrame(), s.frame) << s.t;
    }
    EXPECT_TRUE(listener.cues.empty());
    // The full duration is reached here, but this call only shows the stop frame. The cue waits
    // for the following Animate, so the frame can be painted before the listener hears of the end.
    sprite->Animate(1000);
    EXPECT_EQ(sprite->GetFrame(), 7);
    EXPECT_TRUE(listener.cues.empty());
    sprite->Animate(1016);
    ASSERT_EQ(listener.cues.size(), 1u);
    EXPECT_EQ(listener.cues[0].code, 12);
    EXPECT_EQ(listener.cues[0].member, sprite);
    sprite->Animate(1032);
    EXPECT_EQ(listener.cues.size(), 1u); // the cue flag was cleared
}

TEST_F(ImageSpriteTest, BackwardCycleWrapsBelowFrameZero)
{
    CastMemberImage* sprite = Sprite(_strip8);
    sprite->SetFrame(1, 0);
    // Going back from 1 to 0 is 1 step, and the second loop adds a full round of 8, which makes 9.
    // At 400 of 800 ms 4.5 steps have passed, counted as 4, and 1 - 4 = -3 wraps to 5.
    sprite->Cycle(800, 2, kCycleBackward, kCycleStopFirst, 0);
    EXPECT_EQ(sprite->GetCycleStopFrame(), 0);
    EXPECT_EQ(sprite->GetCycleSteps(), 9);
    sprite->Animate(400);
    EXPECT_EQ(sprite->GetFrame(), 5); // 1 - 4, wrapped
}

TEST_F(ImageSpriteTest, CycleWithEqualStartAndStopHoldsItsFrameAndCancelledCuesStaySilent)
{
    RecordingCueListener listener;
    CastMemberImage* sprite = Sprite(_strip8);
    sprite->SetCueListener(&listener);
    sprite->SetFrame(3, 0);
    sprite->SetCycleCue();
    // Start and stop are the same frame, and one loop then means no steps at all, not a full round
    // of 8. A step count of 0 must also not be divided by when the frame is worked out.
    sprite->Cycle(500, 1, kCycleForward, kCycleStopAtFrame, 3);
    EXPECT_EQ(sprite->GetCycleSteps(), 0);
    sprite->Animate(250);
    EXPECT_EQ(sprite->GetFrame(), 3);
    // Cancelled in the middle of the cycle. The calls at 500 and 510 then pass the end and the
    // moment after it, when the cue would otherwise come.
    sprite->CancelAllCues();
    sprite->Animate(500);
    sprite->Animate(510);
    EXPECT_TRUE(listener.cues.empty());

    // A stop frame beyond the strip is its last frame.
    sprite->Cycle(500, 1, kCycleForward, kCycleStopAtFrame, 40);
    EXPECT_EQ(sprite->GetCycleStopFrame(), 7);
}

TEST_F(ImageSpriteTest, CyclesNeedADurationAndAtLeastOneLoop)
{
    // Each block breaks one argument and keeps the other valid, so the pattern shows which
    // condition stopped the program.
    EXPECT_DEATH(
        {
            CastMemberImage sprite(nullptr, 0, 0, 1, _strip8, 0, 0);
            sprite.Cycle(0, 1, kCycleForward, kCycleStopLast, 0);
        },
        "_cycleDuration > 0");
    EXPECT_DEATH(
        {
            CastMemberImage sprite(nullptr, 0, 0, 1, _strip8, 0, 0);
            sprite.Cycle(100, 0, kCycleForward, kCycleStopLast, 0);
        },
        "loops >= 1");
}

// ---- hit tests ----

TEST_F(ImageSpriteTest, HitTestsReadTransparentAndOpaquePixels)
{
    // Keyed sheet: a magenta border around a solid inside.
    ImageResource* keyedSheet = MakeSheet(1, 1, 20, 20, false);
    // The sprite covers 100 to 119 on both axes, so x = 119 is its last column and x = 120 already
    // lies outside.
    CastMemberImage* keyed = Sprite(keyedSheet, 100, 100);
    // Without this the key colour counts as a solid pixel and the border would hit.
    keyed->UseTransparency(true);
    // Per-pixel registry picture: the arrow's hot pixel is solid, the far
    // corner fully transparent.
    CastMemberImage* arrow = Keep(new CastMemberImage(&_scene, "img_cursor_arrow", 300, 100, 5, false));

    const struct {
        CastMemberImage* sprite;
        int x, y;
        bool hit;
        const char* what;
    } cases[] = {
        {keyed, 100, 100, false, "key-coloured border"},
        {keyed, 110, 110, true, "opaque inside"},
        {keyed, 119, 105, false, "key-coloured right edge"},
        {keyed, 120, 110, false, "outside the sprite"},
        {arrow, 301, 101, true, "solid hot pixel"},
        {arrow, 330, 102, false, "alpha 0, whatever its colour"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.sprite->OnPixel(c.x, c.y), c.hit) << c.what;

    // Without per-pixel accuracy the whole rectangle hits.
    keyed->UsePerPixelAccuracy(false);
    EXPECT_TRUE(keyed->OnPixel(100, 100));
    EXPECT_FALSE(keyed->OnPixel(99, 100));
    // A hot rectangle replaces both tests.
    keyed->UsePerPixelAccuracy(true);
    // The hot rectangle is measured from the sprite's corner and covers 100 to 104 on screen. The
    // key-coloured corner now hits and the solid middle does not, although the per-pixel test is
    // on again.
    keyed->SetHotRect(0, 0, 5, 5);
    EXPECT_TRUE(keyed->OnPixel(100, 100));
    EXPECT_FALSE(keyed->OnPixel(110, 110));

    Drop(keyed);
    // The arrow was kept after this sprite, so it is looked up instead of taken from the end of
    // the list.
    _sprites.erase(std::find(_sprites.begin(), _sprites.end(), keyed));
    delete keyedSheet;
}

TEST_F(ImageSpriteTest, HitTestsOfAnRleKeyedSheetFollowFrameChanges)
{
    // The registry's red star is keyed with RLE acceleration.
    CastMemberImage* star = Keep(new CastMemberImage(&_scene, "img_red_star", 0, 0, 5, false));
    // The points tested below fit a picture of this size; the test stops here if the picture has
    // another one.
    ASSERT_EQ(star->GetW(), 64);
    EXPECT_TRUE(star->OnPixel(32, 32));
    EXPECT_FALSE(star->OnPixel(1, 1));

    // The gem strip turns from frame to frame: a point near the edge of the
    // wide frame 0 is key colour in the narrower frame 2.
    CastMemberImage* gem = Keep(new CastMemberImage(&_scene, "img_gem_spin", 0, 100, 5, false));
    // The sprite stands at y = 100, so the point 19,131 is 19,31 within the frame. The last check
    // finds a solid point in frame 2, which rules out that its mask is simply empty.
    gem->SetFrame(0, 0);
    EXPECT_TRUE(gem->OnPixel(19, 131));
    gem->SetFrame(2, 0);
    EXPECT_FALSE(gem->OnPixel(19, 131));
    EXPECT_TRUE(gem->OnPixel(40, 140));
}

TEST_F(ImageSpriteTest, AFrameShownAgainHitsAsBeforeAndAPictureChangeIsSeen)
{
    // Frame 0 key colour, frame 1 solid: the masks of both are kept while
    // the frames come and go, and dropped when the picture's keying changes.
    ImageResource* sheet = new ImageResource(2, 1, 10, 10, nullptr, false);
    sheet->FillRect(Rectangle(0, 0, 10, 10), Color(255, 0, 255));
    sheet->FillRect(Rectangle(10, 0, 10, 10), Color(0, 200, 0));
    CastMemberImage* sprite = Sprite(sheet, 10, 10);
    sprite->UseTransparency(true);
    // The first round has to make both masks and the later ones can use them again. A mask kept
    // under the wrong frame would show as a wrong answer from then on.
    for (int round = 0; round < 3; ++round) {
        sprite->SetFrame(0, 0);
        EXPECT_FALSE(sprite->OnPixel(15, 15)) << "round " << round;
        sprite->SetFrame(1, 0);
        EXPECT_TRUE(sprite->OnPixel(15, 15)) << "round " << round;
    }
    // The mask kept for frame 0 says that nothing hits. If it outlived the change of keying, the
    // next test would still miss.
    sprite->UseTransparency(false);
    sprite->SetFrame(0, 0);
    EXPECT_TRUE(sprite->OnPixel(15, 15)) << "without the key every pixel hits";
    Drop(sprite);
    _sprites.erase(std::find(_sprites.begin(), _sprites.end(), sprite));
    delete sheet;
}

// A mask read a row at a time from 32-bit pixels hits where the generic
// per-pixel read of the same picture in 24 bits hits: keyed, with alpha and
// plain, over a part that runs off the picture's edges.
TEST(PixelHitMaskTest, ThirtyTwoBitPicturesHitWhereTheGenericReadHits)
{
    // A fixed seed gives the same pictures on each run, so a failing pixel can be found again.
    std::mt19937 random(3);
    const Color key(255, 0, 255);
    for (const bool alpha : {false, true})
        for (const bool keyed : {false, true}) {
            SCOPED_TRACE(std::string(alpha ? "alpha" : "no alpha") + (keyed ? ", keyed" : ""));
            SDL_Surface* wide = SDL_CreateRGBSurface(SDL_SWSURFACE, 37, 21, 32, 0xFF0000, 0xFF00, 0xFF,
                                                     alpha ? 0xFF000000u : 0u);
            // The same size and colour masks in 24 bits. It has no room for alpha, so it serves as
            // the reference only where the wide picture has no alpha either.
            SDL_Surface* narrow = SDL_CreateRGBSurface(SDL_SWSURFACE, 37, 21, 24, 0xFF0000, 0xFF00, 0xFF, 0);
            ASSERT_TRUE(wide && narrow);
            for (int y = 0; y < wide->h; ++y)
                for (int x = 0; x < wide->w; ++x) {
                    // About a third of the pixels get the key colour, so that the keyed runs have
                    // plenty of both hits and misses.
                    const bool isKey = random() % 3 == 0;
                    const Uint8 r = isKey ? 255 : Uint8(random());
                    const Uint8 g = isKey ? 0 : Uint8(random());
                    const Uint8 b = isKey ? 255 : Uint8(random());
                    // At least half of the pixels get alpha 0, the one value that makes a pixel
                    // miss; any other value hits, however faint.
                    const Uint8 a = random() % 2 ? 0 : Uint8(random());
                    // The pitch counts bytes and can be larger than the row's pixels, so the row
                    // is found with a byte pointer and only then read as 32-bit pixels.
                    Uint32* w =
                        reinterpret_cast<Uint32*>(static_cast<Uint8*>(wide->pixels) + y * wide->pitch);
                    w[x] = SDL_MapRGBA(wide->format, r, g, b, a);
                    Uint8* n = static_cast<Uint8*>(narrow->pixels) + y * narrow->pitch + x * 3;
                    const Uint32 p = SDL_MapRGB(narrow->format, r, g, b);
                    // A 24-bit pixel is the three low bytes of the mapped value, and on a
                    // little-endian machine these come first in memory.
                    std::memcpy(n, &p, 3);
                }
            PixelHitMask fast;
            PixelHitMask generic;
            // The part starts 3 columns left of the picture and 2 rows down, 43 by 22 in size.
            // Picture columns 0 to 36 land on mask columns 3 to 39 and picture rows 2 to 20 on
            // mask rows 0 to 18, so the part runs off the picture on the left, on the right and at
            // the bottom.
            fast.Build(wide, -3, 2, 43, 22, keyed, key);
            generic.Build(narrow, -3, 2, 43, 22, keyed, key);
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 43; ++x) {
                    // With alpha the answer is worked out here from the alpha byte alone: a
                    // key-coloured pixel with alpha above 0 hits even in the keyed run. Points
                    // that lie off the picture must miss. Without alpha the 24-bit mask gives the
                    // answer.
                    const bool expected =
                        alpha ? (x >= 3 && x < 40 && y < 19 &&
                                 ((reinterpret_cast<Uint32*>(static_cast<Uint8*>(wide->pixels) +
                                                             (y + 2) * wide->pitch)[x - 3] >>
                                   24) != 0))
                              : generic.Hits(x, y);
                    ASSERT_EQ(fast.Hits(x, y), expected) << "at " << x << "," << y;
                }
            SDL_FreeSurface(wide);
            SDL_FreeSurface(narrow);
        }
}

TEST_F(ImageSpriteTest, SpritesShowingOnePictureShareItsHitMask)
{
    // Frame 0: key colour with a solid middle; frame 1 solid.
    ImageResource* sheet = new ImageResource(2, 1, 10, 10, nullptr, false);
    sheet->FillRect(Rectangle(0, 0, 10, 10), Color(255, 0, 255));
    sheet->FillRect(Rectangle(3, 3, 4, 4), Color(0, 0, 200));
    sheet->FillRect(Rectangle(10, 0, 10, 10), Color(0, 200, 0));
    std::vector<CastMemberImage*> jewels;
    for (int i = 0; i < 8; ++i) {
        jewels.push_back(Sprite(sheet, 20 * i, 0));
        jewels.back()->UseTransparency(true);
    }
    // The counter runs on over the whole program, so the checks compare differences and not its
    // plain value.
    const unsigned long before = PixelHitMask::Builds();
    for (CastMemberImage* jewel : jewels) {
        // Within each sprite the point 5,5 lies in the solid middle, which covers 3 to 6, and 1,1
        // in the key-coloured border.
        EXPECT_TRUE(jewel->OnPixel(jewel->GetX() + 5, 5));
        EXPECT_FALSE(jewel->OnPixel(jewel->GetX() + 1, 1));
    }
    EXPECT_EQ(PixelHitMask::Builds() - before, 1u) << "one mask for the eight sprites of one picture";
    for (CastMemberImage* jewel : jewels)
        jewel->SetFrame(1, 0);
    for (CastMemberImage* jewel : jewels)
        EXPECT_TRUE(jewel->OnPixel(jewel->GetX() + 1, 1));
    EXPECT_EQ(PixelHitMask::Builds() - before, 2u) << "and one for their next frame";

    // One sprite's picture changes (its key goes): it tests the new picture,
    // the others keep theirs, and the sheet's masks are made afresh for the
    // sprites that ask from then on.
    for (CastMemberImage* jewel : jewels)
        jewel->SetFrame(0, 0);
    // Taken after the return to frame 0 and before any hit test, so it counts just the masks made
    // because of the change below.
    const unsigned long shared = PixelHitMask::Builds();
    // The two new masks counted at the end are the one for this sprite without its key and the one
    // for the late sprite. The second jewel asks in between and is answered from the mask it
    // already holds.
    jewels[0]->UseTransparency(false);
    EXPECT_TRUE(jewels[0]->OnPixel(jewels[0]->GetX() + 1, 1));
    EXPECT_FALSE(jewels[1]->OnPixel(jewels[1]->GetX() + 1, 1));
    CastMemberImage* late = Sprite(sheet, 200, 0);
    late->UseTransparency(true);
    EXPECT_FALSE(late->OnPixel(201, 1));
    EXPECT_TRUE(late->OnPixel(205, 5));
    EXPECT_EQ(PixelHitMask::Builds() - shared, 2u);

    // Puts the late sprite in with the others, so that the loop drops all nine before the sheet is
    // deleted.
    jewels.push_back(late);
    for (CastMemberImage* jewel : jewels) {
        Drop(jewel);
        _sprites.erase(std::find(_sprites.begin(), _sprites.end(), jewel));
    }
    delete sheet;
}

TEST_F(ImageSpriteTest, NoImageNoHit)
{
    // The cast picks the constructor that takes an Image; a bare null could also stand for other
    // pointer types.
    CastMemberImage* empty = Keep(new CastMemberImage(&_scene, static_cast<Image*>(nullptr), 0, 0, 5, false));
    EXPECT_FALSE(empty->OnPixel(0, 0));
    EXPECT_FALSE(empty->IsVisible());
    EXPECT_EQ(empty->GetName(), "CastMemberImage NULL Image");
}

// ---- mirroring ----

TEST_F(ImageSpriteTest, MirroringFlipsThePictureAndItsHitMask)
{
    // Left half key colour, right half solid green.
    ImageResource* sheet = new ImageResource(1, 1, 20, 10, nullptr, false);
    sheet->FillRect(Rectangle(0, 0, 10, 10), Color(255, 0, 255));
    sheet->FillRect(Rectangle(10, 0, 10, 10), Color(0, 200, 0));
    // The sprite covers x 10 to 29. Screen x 12 is column 2, in the key-coloured half, and x 25 is
    // column 15, in the green half.
    CastMemberImage* sprite = Sprite(sheet, 10, 10);
    sprite->UseTransparency(true);
    EXPECT_FALSE(sprite->OnPixel(12, 15));
    EXPECT_TRUE(sprite->OnPixel(25, 15));

    std::unique_ptr<Canvas> target(MakeTarget(40, 30));
    sprite->Paint(target.get(), nullptr);
    EXPECT_TRUE(SameRgb(PixelAt(target.get(), 12, 15), Color(0, 0, 0)));
    EXPECT_TRUE(SameRgb(PixelAt(target.get(), 25, 15), Color(0, 200, 0)));

    // Column c now shows column 19 - c of the sheet: 2 shows 17, which is green, and 15 shows 4,
    // which is key colour. Both the mask and the picture have to turn, or clicks would land beside
    // what is seen.
    sprite->MirrorHorizontal(true);
    EXPECT_TRUE(sprite->OnPixel(12, 15));
    EXPECT_FALSE(sprite->OnPixel(25, 15));
    // A new target, because a transparent pixel leaves what is under it and the green of the first
    // painting would still show.
    std::unique_ptr<Canvas> mirrored(MakeTarget(40, 30));
    sprite->Paint(mirrored.get(), nullptr);
    EXPECT_TRUE(SameRgb(PixelAt(mirrored.get(), 12, 15), Color(0, 200, 0)));
    EXPECT_TRUE(SameRgb(PixelAt(mirrored.get(), 25, 15), Color(0, 0, 0)));
    Save(target.get(), "image_sprite_unmirrored.png");
    Save(mirrored.get(), "image_sprite_mirrored.png");

    Drop(sprite);
    _sprites.pop_back();
    delete sheet;
}

// ---- painting ----

TEST_F(ImageSpriteTest, LoopFramesArePaintedWhereTheSpriteStands)
{
    CastMemberImage* sprite = Keep(new CastMemberImage(&_scene, "img_demo_frames", 0, 0, 5, false));
    ASSERT_EQ(sprite->GetNumFrames(), 8);
    sprite->NewFrameSequence("0,1,3-2,1");
    sprite->Loop(100, -1, 0, 0);
    std::unique_ptr<Canvas> strip(MakeTarget(64 * 6, 64, Color(30, 30, 30)));
    // Each round paints first and moves the time on afterwards, so the six tiles show the
    // sequence's entries in order: 0,1,2,2,2,1. The last Animate wraps the loop after the last
    // tile is painted.
    for (int i = 0; i < 6; ++i) {
        sprite->Move(64 * i, 0, false);
        sprite->Paint(strip.get(), nullptr);
        sprite->Animate(unsigned(100 * (i + 1)));
    }
    Save(strip.get(), "image_sprite_sequence_0_1_3x2_1.png");
    // The keyed corner shows the background; the tile's face does not.
    EXPECT_TRUE(SameRgb(PixelAt(strip.get(), 0, 0), Color(30, 30, 30)));
    EXPECT_FALSE(SameRgb(PixelAt(strip.get(), 32, 10), Color(30, 30, 30)));
}

TEST_F(ImageSpriteTest, SkewDrawsCentredRowsNarrowingTowardTheChosenEdge)
{
    ImageResource* sheet = new ImageResource(1, 1, 100, 3, nullptr, false);
    sheet->FillRect(Rectangle(0, 0, 100, 3), Color(255, 255, 255));
    CastMemberImage* sprite = Sprite(sheet, 50, 1);
    // Paints the sprite on a new target and gives, for each of its three rows, the first white x
    // and the number of white pixels. A row without white would come back as -1 and 0.
    auto rowWidths = [&](bool narrowTop) {
        sprite->SetSkew(50, narrowTop);
        std::unique_ptr<Canvas> target(MakeTarget(200, 5));
        sprite->Paint(target.get(), nullptr);
        std::vector<std::pair<int, int>> rows; // first x, width
        // The sprite stands at y = 1, so its three rows are target rows 1 to 3.
        for (int y = 1; y <= 3; ++y) {
            int first = -1, count = 0;
            for (int x = 0; x < 200; ++x) {
                if (SameRgb(PixelAt(target.get(), x, y), Color(255, 255, 255))) {
                    if (first < 0)
                        first = x;
                    ++count;
                }
            }
            rows.emplace_back(first, count);
        }
        return rows;
    };
    // The widths grow evenly from 50 to 100, and each row is centred in the sprite's 100 columns,
    // which start at x = 50. For the middle row (100 - 75) / 2 is 12.5, cut to 12, so it starts at
    // 62.
    const std::vector<std::pair<int, int>> narrowTop = {{75, 50}, {62, 75}, {50, 100}};
    const std::vector<std::pair<int, int>> narrowBottom = {{50, 100}, {62, 75}, {75, 50}};
    EXPECT_EQ(rowWidths(true), narrowTop);
    EXPECT_EQ(rowWidths(false), narrowBottom);
    Drop(sprite);
    _sprites.pop_back();
    delete sheet;
}

TEST_F(ImageSpriteTest, DropShadowAlphaIsTheProductOfShadowAndSpriteAlpha)
{
    // A program-wide switch, set before any sprite here asks for its shadow.
    Application::AllowDropShadows(true);
    // The product is taken on a scale where 255 is one: 128 x 255 / 255 stays 128.
    const struct {
        int shadowAlpha, spriteAlpha, expected;
    } cases[] = {
        {255, 255, 255}, // an opaque shadow stays opaque
        {128, 255, 128},
        {255, 128, 128},
        {0, 255, 0},
    };
    for (const auto& c : cases) {
        // Each case gets its own sheet and sprite, so no shadow made for an earlier case can stand
        // in for this one.
        ImageResource* sheet = MakeSheet(1, 1, 10, 10, false);
        CastMemberImage* sprite = Sprite(sheet, 5, 5);
        sprite->SetDropShadow(3, 3, Color(0, 0, 0), c.shadowAlpha);
        sprite->SetAlpha(c.spriteAlpha);
        // Brings the shadow up to date without painting, so its alpha can be read straight from
        // the canvas.
        sprite->CheckDropShadow();
        ASSERT_NE(sprite->GetImage()->GetCanvas()->GetDropShadow(), nullptr);
        EXPECT_EQ(sprite->GetImage()->GetCanvas()->GetDropShadowAlpha(), c.expected)
            << c.shadowAlpha << " x " << c.spriteAlpha;
        Drop(sprite);
        _sprites.pop_back();
        delete sheet;
    }
}

TEST_F(ImageSpriteTest, ALoopingSpritesShadowFollowsItsFrameOnEveryPass)
{
    // Three frames of one per-pixel sheet, each a band of its own place and
    // height, so that each frame's shadow has its own shape. Pass after pass
    // the looping sprite paints exactly what a new sprite showing that frame
    // paints, also after its shadow's colour and its fade change.
    Application::AllowDropShadows(true);
    std::unique_ptr<ImageResource> sheet(new ImageResource(3, 1, 12, 10, Canvas::Format32Alpha(), false));
    SDL_Surface* pixels = sheet->GetSurface();
    SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, 0, 0, 0, 0));
    for (int f = 0; f < 3; ++f) {
        // Within its frame the band starts at column 1, 4 or 7 and is 4, 6 or 8 rows high. A
        // shadow left over from another frame would therefore differ in both place and shape.
        SDL_Rect band = {Sint16(12 * f + 1 + 3 * f), 1, 3, Uint16(4 + 2 * f)};
        const Color c = FrameColour(f);
        SDL_FillRect(pixels, &band, SDL_MapRGBA(pixels->format, c.GetR(), c.GetG(), c.GetB(), 255));
    }
    // Makes blits from this sheet use the alpha of each pixel, so the clear parts around the bands
    // stay unpainted.
    SDL_SetAlpha(pixels, SDL_SRCALPHA, 255);
    auto paint = [](CastMemberImage* sprite) {
        std::unique_ptr<Canvas> target(MakeTarget(30, 30, Color(200, 200, 200)));
        sprite->Paint(target.get(), nullptr);
        return target;
    };
    Color colour(0, 0, 80);
    int alpha = 255;
    // Paints the given frame with a sprite made just for this picture, which has no shadow left
    // from earlier frames. Colour and alpha are captured by reference, so the changes made in the
    // loop below reach the reference as well.
    auto reference = [&](int frame) {
        std::unique_ptr<CastMemberImage> fresh(new CastMemberImage(nullptr, 5, 5, 5, sheet.get(), 0, 0));
        fresh->SetDropShadow(2, 11, colour, 200);
        fresh->SetAlpha(alpha);
        fresh->SetFrame(frame, 0);
        return paint(fresh.get());
    };
    CastMemberImage* sprite = Sprite(sheet.get(), 5, 5);
    sprite->SetDropShadow(2, 11, colour, 200);
    sprite->Loop(100, -1, 0, 0);
    // With one frame every 100 ms and three frames to a pass, the colour changes after two full
    // passes and the fade in the middle of the fourth. By then each frame's shadow has been made,
    // so one kept from before a change would show up as a difference.
    for (unsigned t = 0; t <= 1400; t += 100) {
        if (t == 600) {
            colour = Color(90, 0, 0);
            sprite->SetDropShadow(2, 11, colour, 200);
        }
        if (t == 1000) {
            alpha = 128;
            sprite->SetAlpha(alpha);
        }
        sprite->Animate(t);
        const std::unique_ptr<Canvas> painted = paint(sprite);
        const std::unique_ptr<Canvas> expected = reference(sprite->GetFrame());
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(PixelAt(painted.get(), x, y), PixelAt(expected.get(), x, y))
                    << "frame " << sprite->GetFrame() << " at " << t << " ms, pixel " << x << "," << y;
    }
    // Dropped here because the sheet is deleted when the test body ends, before the tear-down
    // would get to the sprite.
    Drop(sprite);
    _sprites.pop_back();
}

TEST_F(ImageSpriteTest, AdditiveBlendAddsColourAndKeepsTheTargetsAlpha)
{
    Canvas source(4, 1, Canvas::Format32Alpha());
    source.FillRect(Rectangle(0, 0, 4, 1), Color(200, 50, 10, 255));
    std::unique_ptr<Canvas> target(MakeTarget(4, 1));
    // The alpha of 77 differs from the source's 255, so the check below can tell a kept alpha from
    // a copied or added one.
    for (int x = 0; x < 4; ++x)
        Canvas::SetPixel(target->GetSurface(), x, 0, Color(100, 100, 100, 77));
    CastMemberImage* sprite = Sprite(_strip4);
    SDL_Rect from = {0, 0, 4, 1};
    SDL_Rect to = {0, 0, 4, 1};
    Rectangle clip(0, 0, 4, 1);
    // Mode 1 adds the channels and stops at 255: 200 + 100 becomes 255, 50 + 100 is 150 and 10 +
    // 100 is 110.
    sprite->SetBlendMode(1);
    sprite->BlendBlit(source.GetSurface(), &from, target->GetSurface(), &to, &clip);
    for (int x = 0; x < 4; ++x) {
        const Color c = PixelAt(target.get(), x, 0);
        EXPECT_TRUE(SameRgb(c, Color(255, 150, 110))) << x;
        EXPECT_EQ(c.GetA(), 77) << x;
    }

    // Clipped: only the columns inside the clip change.
    std::unique_ptr<Canvas> clipped(MakeTarget(4, 1, Color(0, 0, 0, 255)));
    // Lets columns 2 and 3 through. On a black target the sum is the source colour itself, so
    // column 2 ends as 200, 50, 10.
    Rectangle half(2, 0, 2, 1);
    sprite->BlendBlit(source.GetSurface(), &from, clipped->GetSurface(), &to, &half);
    EXPECT_TRUE(SameRgb(PixelAt(clipped.get(), 1, 0), Color(0, 0, 0)));
    EXPECT_TRUE(SameRgb(PixelAt(clipped.get(), 2, 0), Color(200, 50, 10)));

    // Pattern mode skips pixels in a pattern that moves on each blit.
    Canvas wide(8, 1, Canvas::Format32Alpha());
    wide.FillRect(Rectangle(0, 0, 8, 1), Color(10, 10, 10, 255));
    std::unique_ptr<Canvas> patterned(MakeTarget(8, 1, Color(0, 0, 0, 255)));
    SDL_Rect from8 = {0, 0, 8, 1};
    SDL_Rect to8 = {0, 0, 8, 1};
    Rectangle clip8(0, 0, 8, 1);
    sprite->SetBlendMode(2, 3);
    sprite->BlendBlit(wide.GetSurface(), &from8, patterned->GetSurface(), &to8, &clip8);
    // The pattern moves from blit to blit, so the test does not name the skipped pixels. It counts
    // those still black and asks that some, but not all, were skipped.
    int untouched = 0;
    for (int x = 0; x < 8; ++x)
        untouched += PixelAt(patterned.get(), x, 0).GetR() == 0 ? 1 : 0;
    EXPECT_GT(untouched, 0);
    EXPECT_LT(untouched, 8);
}

// A looping sprite shown at another size scales each frame once while its
// size stays: a frame met again shows the picture made for it before, and
// every picture is that frame's, at the new size.
TEST_F(ImageSpriteTest, ALoopAtAnotherSizeScalesEachFrameOnceAndShowsTheRightFrame)
{
    CastMemberImage* sprite = Sprite(_strip4);
    sprite->SetScale(2.0f, 2.0f);
    sprite->Loop(100, -1, 0, 0);
    // The surfaces of the first pass. They are stored as frames 0 to 3 come up in order, at 0,
    // 100, 200 and 300 ms, so the frame number is also the index.
    std::vector<SDL_Surface*> firstPass;
    for (unsigned t = 0; t <= 700; t += 100) {
        sprite->Animate(t);
        SDL_Surface* scaled = sprite->GetScaledSurface();
        ASSERT_NE(scaled, nullptr);
        EXPECT_EQ(scaled->w, 40);
        EXPECT_EQ(scaled->h, 20);
        const int frame = sprite->GetFrame();
        // Reads the middle of the scaled picture, away from the edges where scaling could mix in
        // other pixels.
        EXPECT_EQ(Canvas::GetPixel(scaled, 20, 10), FrameColour(frame)) << "frame " << frame;
        // From 400 on the frames come round again, and the same pointer means that the earlier
        // picture was used instead of a new one.
        if (t < 400)
            firstPass.push_back(scaled);
        else
            EXPECT_EQ(scaled, firstPass[size_t(frame)]) << "frame " << frame << " was scaled again";
    }
    // Another size makes new pictures.
    sprite->SetScale(3.0f, 3.0f);
    sprite->Animate(800);
    ASSERT_NE(sprite->GetScaledSurface(), nullptr);
    EXPECT_EQ(sprite->GetScaledSurface()->w, 60);
    EXPECT_EQ(Canvas::GetPixel(sprite->GetScaledSurface(), 30, 15), FrameColour(sprite->GetFrame()));
}

// ---- binding and input ----

TEST_F(ImageSpriteTest, RegistryKeysAreLockedWhileHeldAndUnknownKeysStopTheProgram)
{
    // Other holders may have locked the key already, so the checks compare with this count and not
    // with 0 and 1.
    const int before = ImageResources::ReferenceCount("img_gem_spin");
    CastMemberImage* sprite = Keep(new CastMemberImage(&_scene, "img_gem_spin", 0, 0, 5, false));
    EXPECT_EQ(sprite->GetImageResourceKey(), "img_gem_spin");
    EXPECT_EQ(ImageResources::ReferenceCount("img_gem_spin"), before + 1);
    // Taking a new key gives up the old one, which brings its count back to where it was.
    sprite->SetImageResource("img_demo_frames");
    EXPECT_EQ(ImageResources::ReferenceCount("img_gem_spin"), before);
    EXPECT_EQ(sprite->GetNumFrames(), 8);
    // The sprite is made in a child process, so the stop does not touch the reference counts of
    // this one.
    EXPECT_DEATH({ CastMemberImage(nullptr, "img_no_such_key", 0, 0, 1, false); }, "");
}

TEST_F(ImageSpriteTest, ClicksReachTheButtonListenerWithTheSpriteId)
{
    RecordingButtonListener listener;
    CastMemberImage* sprite = Sprite(_strip4, 10, 10);
    sprite->SetID(42);
    EXPECT_FALSE(sprite->AllowClicks());
    // Setting a listener is enough to turn on both input and clicks; the sprite refused clicks
    // before.
    sprite->SetButtonListener(&listener);
    EXPECT_TRUE(sprite->AllowInput());
    EXPECT_TRUE(sprite->AllowClicks());
    ASSERT_TRUE(sprite->MouseDown(15, 15, 1));
    // Released one pixel away from the press but still on the sprite. The 3 in the recorded call
    // is this call's last argument, not the 1 passed to MouseDown.
    sprite->MouseUp(16, 15, 3);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"click:42:3"});
}

TEST_F(ImageSpriteTest, SetImageCopiesUnlessUsedAsIsAndNullHides)
{
    // Lives on the stack and is gone before the tear-down drops the sprites, so the sprite made
    // from it needs its own copy. The copy also takes over frame 2 and the frame's size, 20 by 10.
    Image original(_strip4, 2, 0);
    CastMemberImage* copy = Keep(new CastMemberImage(&_scene, &original, 0, 0, 5, false));
    EXPECT_NE(copy->GetImage(), &original);
    EXPECT_EQ(copy->GetFrame(), 2);
    EXPECT_EQ(copy->GetW(), 20);
    EXPECT_EQ(copy->GetH(), 10);
    EXPECT_TRUE(copy->IsVisible());

    // With true as the last argument the sprite uses this very object, so it is made with new and
    // the test does not delete it.
    Image* handedOver = new Image(_strip4, 1, 0);
    CastMemberImage* asIs = Keep(new CastMemberImage(&_scene, handedOver, 0, 0, 5, true));
    EXPECT_EQ(asIs->GetImage(), handedOver);

    // Clearing the image leaves the sprite in the same state as one made without an image: hidden,
    // and with the name that says so.
    copy->SetImage(nullptr);
    EXPECT_FALSE(copy->IsVisible());
    EXPECT_EQ(copy->GetImage(), nullptr);
    EXPECT_EQ(copy->GetName(), "CastMemberImage NULL Image");
}
