// The scarab's state machine as the journal runs it: step timing, waits,
// walk targets, turns, walks and flights with their durations, the click
// area, the click flight straight ahead and the rest after a chase.
#include "ScarabTestSupport.h"

#include <ostream>

#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>

using namespace scarabtest;

namespace {

// ---- step timing ----

struct StepTimingCase {
    // Length of one frame; the loop below calls Frame with it runMs / frameMs times, so 10 ms over
    // 700 ms gives 70 frames.
    unsigned frameMs;
    unsigned runMs;
    // Expected number of frames in which the sprite's frame index changed. With 10 ms frames a
    // step falls due at 67 ms but is taken at 70 ms, hence 10 steps in 700 ms.
    int steps;
};

class StepTiming : public ScarabTest, public ::testing::WithParamInterface<StepTimingCase> {};

TEST_P(StepTiming, AtMostOneStepEvery67Ms)
{
    const StepTimingCase c = GetParam();
    Make(ScarabKind::Journal, 300, 300, AI_Scarab::kFlyingSheet);
    // The state is set directly, so the flying animation runs without a lift-off before it.
    _scarab->scarabState = SCARAB_FLY;
    int steps = 0;
    int frame = _scarab->GetFrame();
    for (unsigned t = 0; t < c.runMs; t += c.frameMs) {
        Frame(c.frameMs);
        // A step is recognised by its effect, a changed frame index, so the index is compared
        // after each Frame call and then remembered for the next one.
        if (_scarab->GetFrame() != frame)
            ++steps;
        frame = _scarab->GetFrame();
    }
    EXPECT_EQ(c.steps, steps);
}

INSTANTIATE_TEST_SUITE_P(Frames, StepTiming,
                         ::testing::Values(StepTimingCase{1, 670, 10},   // exactly every 67 ms
                                           StepTimingCase{10, 700, 10},  // every 70 ms at 10 ms frames
                                           StepTimingCase{300, 3000, 10} // slow frames: one step each
                                           ),
                         [](const ::testing::TestParamInfo<StepTimingCase>& tp) {
                             return "frames_of_" + std::to_string(tp.param.frameMs) + "_ms";
                         });

TEST_F(ScarabTest, ParkedAndWaitingStepsLeaveTheFrameAlone)
{
    Make(ScarabKind::Journal, 300, 300);
    // Frame 2 differs from both the first frame and its neighbours, so a reset to 0 as well as an
    // advance would show.
    _scarab->SetFrame(2, 0);
    Run(1000);
    EXPECT_EQ(SCARAB_PARKED, _scarab->scarabState);
    EXPECT_EQ(2, _scarab->GetFrame());
    // A wait of 10 ends on the 11th step. The 500 ms that follow hold only 7 steps of 67 ms, so
    // the scarab is still waiting when it is checked.
    _scarab->StartWait(10);
    Run(500);
    EXPECT_EQ(SCARAB_WAIT, _scarab->scarabState);
    EXPECT_EQ(2, _scarab->GetFrame());
}

TEST_F(ScarabTest, AWaitOf25EndsOnThe26thStep)
{
    Make(ScarabKind::Journal, 300, 300);
    _scarab->StartWait(25);
    // Each step takes one off waitFrames, so step 25 brings it to 0 while the state is still
    // SCARAB_WAIT. The wait ends on the step that finds the count already at 0, which is the 26th.
    for (int step = 1; step <= 25; ++step) {
        Step();
        ASSERT_EQ(SCARAB_WAIT, _scarab->scarabState) << "step " << step;
    }
    EXPECT_EQ(0, _scarab->waitFrames);
    Step();
    EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
}

TEST_F(ScarabTest, AWaitEndsAtTheSameTimeWhenFramesRunOnlyWhenTheBeetleIsDue)
{
    // Frames every millisecond, and frames only at the times the beetle
    // names for its next step: the wait ends at the same moment.
    auto endOfWait = [&](bool onlyWhenDue) {
        Drop();
        // Both runs start from a newly made scarab at the same spot, so the only difference
        // between them is how the frames are spaced.
        Make(ScarabKind::Journal, 300, 300);
        _scarab->StartWait(25);
        const unsigned start = _now;
        // Spelled out as std::function because the conditional below pairs it with nullptr; a bare
        // capturing lambda and nullptr have no common type.
        const std::function<unsigned()> due = [&] {
            const unsigned when = _scarab->NextDueTime(_now);
            // A waiting scarab has to name a time. With kNeverDue a caller that runs frames on
            // demand would never give it the step that ends the wait.
            EXPECT_NE(CastMember::kNeverDue, when);
            return when;
        };
        // The 5000 ms limit leaves room for the expected 26 * 67 = 1742 ms.
        const int frames = FramesWhile(SCARAB_WAIT, 5000, onlyWhenDue ? due : nullptr);
        EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
        return std::make_pair(_now - start, frames);
    };
    const auto everyMs = endOfWait(false);
    const auto whenDue = endOfWait(true);
    // The first run fixes the absolute length, the second is compared with it, so a wait that is
    // wrong by the same amount in both runs still fails.
    EXPECT_EQ(26u * AI_Scarab::kStepMs, everyMs.first);
    EXPECT_EQ(everyMs.first, whenDue.first);
    EXPECT_LE(whenDue.second, 2) << "no frame between the wait's start and its end";
}

TEST_F(ScarabTest, AParkedBeetleOnTheMapIsNeverDue)
{
    // A parked scarab on the map has nothing to animate. Once the same scarab is put in flight it
    // is due again, one step length after its last step time.
    Make(ScarabKind::Map, 300, 300);
    EXPECT_EQ(SCARAB_PARKED, _scarab->scarabState);
    EXPECT_EQ(CastMember::kNeverDue, _scarab->NextDueTime(_now));
    _scarab->scarabState = SCARAB_FLY;
    EXPECT_EQ(_scarab->stepTime + AI_Scarab::kStepMs, _scarab->NextDueTime(_now));
}

// ---- decisions ----

TEST_F(ScarabTest, DecisionsWaitThreeTimesInFiveAndWalkToTargetsBesideTheMiddle)
{
    Make(ScarabKind::Journal, 300, 300);
    int waits = 0;
    int walks = 0;
    bool left = false;
    bool right = false;
    // Every round puts the scarab back to the same place, rotation and idle state, so the 2000
    // decisions do not depend on where an earlier one led.
    for (int i = 0; i < 2000; ++i) {
        _scarab->Park(300, 300);
        _scarab->SetRotation(0.0f);
        _scarab->scarabState = SCARAB_IDLE;
        Step();
        if (_scarab->scarabState == SCARAB_WAIT) {
            // An ordinary pause has a fixed length of 25, unlike the rest after a click flight,
            // which lies between 300 and 600.
            ASSERT_EQ(25, _scarab->waitFrames);
            ++waits;
            continue;
        }
        // A target straight ahead needs no turn: the walk or lift-off
        // follows in the same frame.
        const int state = _scarab->scarabState;
        ASSERT_TRUE(state == SCARAB_TURN || state == SCARAB_WALK || state == SCARAB_LIFT_OFF) << state;
        ++walks;
        const int x = _scarab->targetX;
        const int y = _scarab->targetY;
        // Targets lie in two bands, x 165 to 370 and x 455 to 660. The strip from 371 to 454
        // around the middle is never chosen.
        ASSERT_TRUE(x >= 165 && x <= 660 && !(x >= 371 && x <= 454)) << x;
        ASSERT_TRUE(y >= 85 && y <= 440) << y;
        left = left || x < 371;
        right = right || x > 454;
        EXPECT_TRUE(_scarab->wayPoints.empty());
        // While turning, the scarab stands on the first frame of the walking sheet.
        if (state == SCARAB_TURN) {
            EXPECT_EQ(AI_Scarab::kWalkingSheet, Sheet());
            EXPECT_EQ(0, _scarab->GetFrame());
        }
    }
    EXPECT_TRUE(left && right);
    // Three waits in five is 0.6. The margin of 0.05 accepts 1100 to 1300 waits, more than four
    // standard deviations for 2000 independent draws, so chance alone hardly ever fails it.
    EXPECT_NEAR(0.6, waits / 2000.0, 0.05);
    EXPECT_EQ(2000, waits + walks);
}

// HeadingTo returns degrees above -90 and up to 270: straight left is 270, not -90, while up and
// left is -45, not 315. Code that compares headings has to use the same range.
TEST_F(ScarabTest, HeadingsPointFromTheCornerClockwiseFromUp)
{
    Make(ScarabKind::Journal, 300, 300);
    EXPECT_NEAR(0.0, _scarab->HeadingTo(300, 100), 1e-9);
    EXPECT_NEAR(90.0, _scarab->HeadingTo(500, 300), 1e-9);
    EXPECT_NEAR(180.0, _scarab->HeadingTo(300, 500), 1e-9);
    EXPECT_NEAR(270.0, _scarab->HeadingTo(100, 300), 1e-9);
    EXPECT_NEAR(-45.0, _scarab->HeadingTo(200, 200), 1e-9);
    // RotateTo takes a clockwise heading, but the sprite's rotation has the opposite sign: heading
    // 90 is stored as -90. With a duration of 0 the turn is complete after the next frame.
    _scarab->RotateTo(90.0f, 0, nullptr);
    Frame(1);
    EXPECT_FLOAT_EQ(-90.0f, _scarab->GetRotation());
    EXPECT_NEAR(90.0, _scarab->Heading(), 1e-9);
}

// ---- turn, walk and the walk-or-fly rule ----

TEST_F(ScarabTest, ATurnOf90DegreesTakes2700MsAndAWalkOf100PixelsTakes7500)
{
    // A target straight to the right, 100 pixels away.
    const std::pair<int, int> target = SeedWalk(300, 300, [](int x, int) { return x >= 500; });
    // The first call finds a target, the second starts 100 pixels to its left and accepts only
    // that same target. As the target's x is at least 500, the start is at 400 or more, so the way
    // is short enough and stays on one side of the middle: it is walked, not flown.
    SeedWalk(target.first - 100, target.second,
             [&](int x, int y) { return x == target.first && y == target.second; });
    Step();
    ASSERT_EQ(SCARAB_TURN, _scarab->scarabState);
    const unsigned turnStart = _now;
    // Frames of 1 ms make the end exact: still turning at 2699 ms, walking at 2700. That is 30 ms
    // for a degree.
    Run(2699, 1);
    EXPECT_EQ(SCARAB_TURN, _scarab->scarabState);
    Frame(1);
    EXPECT_EQ(SCARAB_WALK, _scarab->scarabState);
    EXPECT_EQ(2700u, _now - turnStart);
    EXPECT_NEAR(90.0, _scarab->Heading(), 1e-4);
    EXPECT_EQ(AI_Scarab::kWalkingSheet, Sheet());

    const unsigned walkStart = _now;
    // 100 pixels in 7500 ms is 75 ms for a pixel. One millisecond before the end the scarab must
    // not have arrived yet.
    Run(7499, 1);
    EXPECT_NE(target.first, X());
    Frame(1);
    EXPECT_EQ(7500u, _now - walkStart);
    EXPECT_EQ(target, std::make_pair(X(), Y()));
    // Arrival and the change of state are separate: the move ends in one frame, and the next one
    // finds it finished and goes idle on frame 0.
    Frame(1);
    EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
    EXPECT_EQ(0, _scarab->GetFrame());
}

TEST_F(ScarabTest, OffThePageATurnIsDueOnlyAtItsEndAndEndsAsFrameByFrame)
{
    // Turned frame by frame, and stepped only when the unseen beetle says
    // it is due: the turn ends at the same time in the same lift-off (from
    // off the page every target is far).
    auto turn = [&](bool onlyWhenDue) {
        // Any target will do. Even the nearest possible one, 660,440, is 190 across and 210 up
        // from here, about 283 pixels away and so well over the 150 that are still walked.
        SeedWalk(850, 650, [](int, int) { return true; });
        Step();
        EXPECT_EQ(SCARAB_TURN, _scarab->scarabState);
        const unsigned start = _now;
        // UnseenDueTime is asked here instead of NextDueTime: nobody sees the turn off the page,
        // so the frames in between can be left out and the one at its end is enough.
        const std::function<unsigned()> due = [&] { return _scarab->UnseenDueTime(_now); };
        const int frames = FramesWhile(SCARAB_TURN, 20000, onlyWhenDue ? due : nullptr);
        return std::make_tuple(_now - start, frames, _scarab->scarabState, _scarab->Heading());
    };
    const auto everyMs = turn(false);
    const auto whenDue = turn(true);
    // Guards the comparison: with a turn of almost no length both ways of running would agree
    // without proving anything.
    EXPECT_GT(std::get<0>(everyMs), 1000u) << "a turn of some length";
    EXPECT_EQ(std::get<0>(whenDue), std::get<0>(everyMs));
    // The single frame at the due time has to finish the whole turn and also start the lift-off,
    // with the same final heading as the run of many small frames.
    EXPECT_EQ(std::get<1>(whenDue), 1);
    EXPECT_EQ(std::get<2>(whenDue), SCARAB_LIFT_OFF);
    EXPECT_EQ(std::get<2>(everyMs), SCARAB_LIFT_OFF);
    EXPECT_NEAR(std::get<3>(whenDue), std::get<3>(everyMs), 1e-4);
}

struct WalkOrFlyCase {
    // Names the test and also picks the start: "at_400" and "at_399" replace the x that dx would
    // give.
    const char* name;
    int dx; // the scarab's corner relative to the target
    int dy;
    // True if the scarab walks once it has turned, false if it lifts off instead.
    bool walks;
};

// GoogleTest finds this overload by its name and prints the case's name in messages instead of the
// bytes of the struct.
void PrintTo(const WalkOrFlyCase& c, std::ostream* os)
{
    *os << c.name;
}

class WalkOrFly : public ScarabTest, public ::testing::WithParamInterface<WalkOrFlyCase> {};

TEST_P(WalkOrFly, LongWalksAndWalksAcrossTheMiddleBecomeFlights)
{
    const WalkOrFlyCase c = GetParam();
    // Targets from 455 to 540, so that a scarab 150 pixels to the right
    // stays on the same side of x 400 and one at x 400 is 55 to 140 away.
    const auto fits = [](int x, int) { return x >= 455 && x <= 540; };
    // This call only picks a target of the wanted kind; the scarab's real start is worked out from
    // it and set by the second SeedWalk.
    const std::pair<int, int> found = SeedWalk(300, 300, fits);
    int x = found.first + c.dx;
    int y = found.second + c.dy;
    if (std::string(c.name) == "at_400")
        x = 400;
    if (std::string(c.name) == "at_399")
        x = 399;
    // Accepting nothing but the target found above keeps dx and dy true: the distance tested is
    // exactly the one in the table.
    SeedWalk(x, y, [&](int tx, int ty) { return tx == found.first && ty == found.second; });
    Step();
    ASSERT_EQ(SCARAB_TURN, _scarab->scarabState);
    // At 30 ms for a degree even a full circle takes 10800 ms, so the limit of 12000 covers any
    // turn.
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState != SCARAB_TURN; }, 12000));
    if (c.walks) {
        EXPECT_EQ(SCARAB_WALK, _scarab->scarabState) << c.name;
        // A walk starts its move together with the state. A lift-off plays on the spot, so no move
        // runs yet in the other branch.
        EXPECT_TRUE(_scarab->MoveRunning());
    } else {
        EXPECT_EQ(SCARAB_LIFT_OFF, _scarab->scarabState) << c.name;
        EXPECT_EQ(AI_Scarab::kLiftingOffSheet, Sheet());
        EXPECT_EQ(0, _scarab->GetFrame());
        EXPECT_FALSE(_scarab->MoveRunning());
    }
}

// The limit of 150 is inclusive and measured in a straight line: 90 and 120 make exactly 150 and
// are walked, 150 and 1 make 150.003 and are flown. From x 399 the target is 56 to 141 pixels
// away, near enough to walk, so there the crossing of the middle alone decides.
INSTANTIATE_TEST_SUITE_P(Cases, WalkOrFly,
                         ::testing::Values(WalkOrFlyCase{"exactly_150", 150, 0, true},
                                           WalkOrFlyCase{"150_diagonal", 90, 120, true},
                                           WalkOrFlyCase{"just_over_150", 150, 1, false},
                                           WalkOrFlyCase{"at_400", 0, 0, true},
                                           WalkOrFlyCase{"at_399", 0, 0, false}),
                         [](const ::testing::TestParamInfo<WalkOrFlyCase>& tp) { return tp.param.name; });

// ---- flights ----

struct FlightCase {
    const char* name;
    // True for a flight started by a click, false for one started with FlyInTo.
    bool click;
    // Expected time for 300 pixels: 1500 ms is 5 ms for a pixel, 600 ms after a click is 2.
    unsigned ms;
};

void PrintTo(const FlightCase& c, std::ostream* os)
{
    *os << c.name;
}

class FlightTime : public ScarabTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightTime, AFlightOf300PixelsLastsItsRate)
{
    const FlightCase c = GetParam();
    Make(ScarabKind::Journal, 300, 300);
    _scarab->scarabState = SCARAB_IDLE;
    if (c.click)
        ASSERT_TRUE(_scarab->MouseDown(0, 0, 1));
    else
        _scarab->FlyInTo(0, 0);
    // 300 pixels from where the flying sheet will stand.
    _scarab->targetX = 300 - AI_Scarab::kFlightShiftX + 180;
    // The target is replaced during the lift-off, before the flight reads it. The flying sheet
    // stands at 276,287, so the target is 456,527: 180 across and 240 down, which makes 300
    // pixels.
    _scarab->targetY = 300 - AI_Scarab::kFlightShiftY + 240;
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_FLY; }, 2000));
    const unsigned start = _now;
    EXPECT_EQ(std::make_pair(276, 287), std::make_pair(X(), Y()));
    EXPECT_EQ(AI_Scarab::kFlyingSheet, Sheet());
    EXPECT_EQ(1, _scarab->GetFrame());
    ASSERT_TRUE(RunUntil([&] { return X() == _scarab->targetX && Y() == _scarab->targetY; }, 5000));
    EXPECT_EQ(c.ms, _now - start) << c.name;
    // Only a click flight leaves flownAway set; it is what later brings the long rest. clickFlight
    // is already cleared on arrival, so the faster rate does not carry over to a later flight.
    EXPECT_EQ(c.click, _scarab->flownAway);
    EXPECT_FALSE(_scarab->clickFlight);
    Frame(1);
    EXPECT_EQ(SCARAB_LAND, _scarab->scarabState);
    EXPECT_EQ(AI_Scarab::kLandingSheet, Sheet());
    // Landing takes back the shift made for the flying sheet: 456 + 24 and 527 + 13 give 480,540.
    EXPECT_EQ(std::make_pair(480, 540), std::make_pair(X(), Y()));
    EXPECT_FALSE(_scarab->escaping);
}

INSTANTIATE_TEST_SUITE_P(Rates, FlightTime,
                         ::testing::Values(FlightCase{"ordinary", false, 1500},
                                           FlightCase{"click", true, 600}),
                         [](const ::testing::TestParamInfo<FlightCase>& tp) { return tp.param.name; });

TEST_F(ScarabTest, LiftOffRunsEveryFrameThenFliesAndTheLandingEndsIdle)
{
    Make(ScarabKind::Journal, 300, 300);
    _scarab->FlyInTo(400, 200);
    const int frames = _scarab->GetNumFrames();
    ASSERT_GE(frames, 4);
    // FlyInTo shows frame 0 at once, so step f shows frame f. The step after the last frame is the
    // one that changes to flying.
    for (int f = 1; f < frames; ++f) {
        Step();
        ASSERT_EQ(f, _scarab->GetFrame());
        ASSERT_EQ(SCARAB_LIFT_OFF, _scarab->scarabState);
    }
    Step();
    EXPECT_EQ(SCARAB_FLY, _scarab->scarabState);
    EXPECT_TRUE(ChannelPlays(_scarab->loopChannel));
    // The number is kept because landing sets loopChannel to -1, and the channel itself still has
    // to be checked for silence.
    const int channel = _scarab->loopChannel;
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_LAND; }));
    EXPECT_EQ(-1, _scarab->loopChannel);
    EXPECT_FALSE(ChannelPlays(channel));
    // The target 400,200 is where the flying sheet arrives; the landing sheet then stands 24
    // further right and 13 further down.
    EXPECT_EQ(std::make_pair(424, 213), std::make_pair(X(), Y()));
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState != SCARAB_LAND; }));
    EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
    EXPECT_EQ(_scarab->GetNumFrames() - 1, _scarab->GetFrame());
}

TEST_F(ScarabTest, EverySheetChangeKeepsTheHeading)
{
    Make(ScarabKind::Journal, 300, 300);
    // Heading 135 is not the way to the target, which lies at 225 from 300,300, so the flight has
    // to set a new heading and then keep it through the sheet changes.
    _scarab->SetRotation(-135.0f);
    _scarab->FlyInTo(100, 500);
    // Taken before the flight begins, because headings are measured from the corner and the corner
    // moves when the flying sheet comes up.
    const double heading = _scarab->HeadingTo(100, 500);
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_FLY; }));
    EXPECT_NEAR(heading, _scarab->Heading(), 1e-4);
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_LAND; }));
    EXPECT_NEAR(heading, _scarab->Heading(), 1e-4);
}

// ---- clicks ----

struct ClickAreaCase {
    int x;
    int y;
    // True if the click is taken and starts a flight, false if the scarab stays as it was.
    bool flies;
};

class ClickArea : public ScarabTest, public ::testing::WithParamInterface<ClickAreaCase> {};

TEST_P(ClickArea, OnlyAScarabInsideTheAreaTakesFlight)
{
    const ClickAreaCase c = GetParam();
    Make(ScarabKind::Journal, c.x, c.y);
    _scarab->scarabState = SCARAB_IDLE;
    // The click's own position is 0,0 in all cases, far from most of the scarabs: what decides is
    // where the scarab stands, not where the press was.
    EXPECT_EQ(c.flies, _scarab->MouseDown(0, 0, 1)) << c.x << "," << c.y;
    if (c.flies) {
        EXPECT_EQ(SCARAB_LIFT_OFF, _scarab->scarabState);
        EXPECT_EQ(AI_Scarab::kLiftingOffSheet, Sheet());
        // A click enters the lift-off at a frame of its own, while FlyInTo and a long walk begin
        // it at frame 0.
        EXPECT_EQ(AI_Scarab::kClickLiftOffFrame, _scarab->GetFrame());
        EXPECT_TRUE(_scarab->clickFlight && _scarab->escaping);
    } else {
        EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
        EXPECT_EQ(AI_Scarab::kWalkingSheet, Sheet());
        EXPECT_FALSE(_scarab->clickFlight || _scarab->escaping);
    }
}

// Pairs on both sides of each edge: x from 50 to 820 and y from -50 to 620 are inside, with the
// limits themselves included.
INSTANTIATE_TEST_SUITE_P(Edges, ClickArea,
                         ::testing::Values(ClickAreaCase{49, 300, false}, ClickAreaCase{50, 300, true},
                                           ClickAreaCase{820, 300, true}, ClickAreaCase{821, 300, false},
                                           ClickAreaCase{300, -51, false}, ClickAreaCase{300, -50, true},
                                           ClickAreaCase{300, 620, true}, ClickAreaCase{300, 621, false}),
                         [](const ::testing::TestParamInfo<ClickAreaCase>& tp) {
                             // GoogleTest allows no minus sign in a test name, so a negative
                             // number is spelled out: 300,-51 becomes x300_yminus51.
                             const auto number = [](int v) {
                                 return (v < 0 ? "minus" : "") + std::to_string(std::abs(v));
                             };
                             return "x" + number(tp.param.x) + "_y" + number(tp.param.y);
                         });

class EscapeHeading : public ScarabTest, public ::testing::WithParamInterface<double> {};

TEST_P(EscapeHeading, AClickFlightGoesFarStraightAhead)
{
    const double heading = GetParam();
    Make(ScarabKind::Journal, 400, 300);
    _scarab->scarabState = SCARAB_IDLE;
    _scarab->SetRotation(static_cast<float>(-heading));
    ASSERT_TRUE(_scarab->MouseDown(0, 0, 1));
    // Brings the heading into the range HeadingTo uses, above -90 and up to 270, so the two can be
    // compared as plain numbers: 300 becomes -60 and -120 becomes 240.
    double ahead = heading;
    while (ahead <= -90.0)
        ahead += 360.0;
    while (ahead > 270.0)
        ahead -= 360.0;
    // The target is in whole pixels, so its direction can differ slightly from the heading; half a
    // degree allows for the rounding.
    EXPECT_NEAR(ahead, _scarab->HeadingTo(_scarab->targetX, _scarab->targetY), 0.5);
    const int tx = _scarab->targetX;
    const int ty = _scarab->targetY;
    // One coordinate far outside is enough: a flight straight up leaves x where it was.
    EXPECT_TRUE(ty <= -200 || ty >= 650 || tx <= -200 || tx >= 850) << tx << "," << ty;
}

INSTANTIATE_TEST_SUITE_P(Headings, EscapeHeading,
                         ::testing::Values(0.0, 45.0, 90.0, 137.0, 180.0, 269.0, -89.0,
                                           // turned by a screen past the usual range
                                           300.0, -120.0),
                         [](const ::testing::TestParamInfo<double>& tp) {
                             const int v = static_cast<int>(tp.param);
                             return (v < 0 ? "minus" : "") + std::to_string(std::abs(v));
                         });

TEST_F(ScarabTest, AClickCutsAWalkShortAndFurtherClicksWaitForTheNextMoveEnd)
{
    const std::pair<int, int> target = SeedWalk(300, 300, [](int x, int) { return x < 300; });
    // Starting 60 right of and 60 below the target makes a way of about 85 pixels, and with the
    // target's x under 300 it stays left of the middle, so the scarab walks.
    SeedWalk(target.first + 60, target.second + 60,
             [&](int x, int y) { return x == target.first && y == target.second; });
    Step();
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_WALK; }, 12000));
    // 500 ms is under 7 of those 85 pixels, so the click comes in the middle of the walk.
    Run(500);
    const int x = X();
    const int y = Y();
    ASSERT_TRUE(_scarab->MouseDown(x + 20, y + 20, 1));
    EXPECT_FALSE(_scarab->MoveRunning());
    // While the scarab is escaping a second click is refused, so it can neither restart the
    // lift-off nor change the target.
    EXPECT_FALSE(_scarab->MouseDown(0, 0, 1));
    Run(100);
    // The lift-off plays on the spot where the walk was cut short; nothing of the old move may
    // still carry the scarab on.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(X(), Y()));
    EXPECT_NE(target.first, _scarab->targetX);
    // The flight ends far off the screen; the landing clears the escape.
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_LAND; }));
    EXPECT_FALSE(_scarab->escaping);
    EXPECT_TRUE(_scarab->flownAway);
}

TEST_F(ScarabTest, AClickStopsTheFlightSoundBeforeTheNextTakeOff)
{
    Make(ScarabKind::Journal, 300, 300);
    _scarab->FlyInTo(600, 300);
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_FLY; }));
    const int first = _scarab->loopChannel;
    ASSERT_TRUE(ChannelPlays(first));
    // The flight covers about 324 pixels at 5 ms each, some 1620 ms, so after 300 ms the scarab is
    // still in the air with its sound looping.
    Run(300);
    ASSERT_TRUE(_scarab->MouseDown(0, 0, 1));
    EXPECT_EQ(-1, _scarab->loopChannel);
    EXPECT_FALSE(ChannelPlays(first));
    // A pause in real time, slightly longer than Sound::kAntiRepeatMs, so that the next take-off
    // may start the same sound again.
    SDL_Delay(Sound::kAntiRepeatMs + 2);
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_FLY; }));
    EXPECT_TRUE(ChannelPlays(_scarab->loopChannel));
    int playing = 0;
    // Counting over all channels shows a loop left behind on any of them, not just on the two
    // numbers known here.
    for (int n = 0; n < Channel::ChannelCount(); ++n)
        playing += ChannelPlays(n) ? 1 : 0;
    EXPECT_EQ(1, playing);
}

// ---- the journal's rest after a chase ----

TEST_F(ScarabTest, AfterAClickFlightTheJournalScarabRestsOffScreenAtLeast301Steps)
{
    Make(ScarabKind::Journal, 400, 300);
    _scarab->scarabState = SCARAB_IDLE;
    ASSERT_TRUE(_scarab->MouseDown(0, 0, 1));
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_IDLE; }));
    // The first decision after the landing is not left to chance: flownAway turns it into a wait,
    // and is cleared so that one chase brings one long rest.
    Step();
    ASSERT_EQ(SCARAB_WAIT, _scarab->scarabState);
    EXPECT_GE(_scarab->waitFrames, 300);
    EXPECT_LE(_scarab->waitFrames, 600);
    EXPECT_FALSE(_scarab->flownAway);
    const int rest = _scarab->waitFrames;
    const std::pair<int, int> spot(X(), Y());
    // As with the wait of 25, the end comes one step after the count, so the shortest rest is 301
    // steps, about 20 seconds at 67 ms each.
    for (int step = 0; step < rest + 1; ++step) {
        Step();
        ASSERT_EQ(spot, std::make_pair(X(), Y()));
    }
    // From here the usual decisions apply, three in five of them another wait, so several rounds
    // may pass before the lift-off; the long limit below leaves time for them.
    EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
    // From off the screen every walk is too long: the way back is flown.
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_LIFT_OFF; }, 120000, 10));
}

// ---- frames for a person to look at ----

TEST_F(ScarabTest, FramesOfAJournalScarabAtWork)
{
    SeedWalk(260, 300, [](int x, int) { return x < 371; });
    Step();
    // 1200 ms is 40 degrees of turning.
    Run(1200);
    Save("walk_turn.png");
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState != SCARAB_TURN; }, 12000));
    Run(1500);
    Save("walking.png");
    // Forced to idle so that the click is handled from a known state, whatever the scarab was
    // doing.
    _scarab->scarabState = SCARAB_IDLE;
    _scarab->MouseDown(0, 0, 1);
    // Just over one step of 67 ms, so the picture shows the lift-off under way.
    Run(70);
    Save("lifting_off.png");
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_FLY; }));
    Run(150);
    Save("flying.png");
    EXPECT_EQ(AI_Scarab::kFlyingSheet, Sheet());
}

} // namespace
