// What each owner screen's scarab does differently, and the owners' calls:
// the match-3 coin flight and its catch, the jewel board's pixel-true clicks
// and parked landings, the map's fly-in and its pointer movements, the
// journal's park and wait; and that no flight sound outlives a flight cut
// short by a park, a board reset or the scarab's deletion.
#include "ScarabTestSupport.h"

#include <ostream>

using namespace scarabtest;

namespace {

// A point on the beetle's shell (the middle of the walking or lifting
// frame) and one on its transparent corner.
std::pair<int, int> Shell(AI_Scarab* s)
{
    // The point is worked out from the current place and size, so it goes stale once the scarab
    // moves or changes sheet. Take it again after every such change, as the second coin flight
    // below does.
    return {s->GetX() + s->GetW() / 2, s->GetY() + s->GetH() / 2};
}
std::pair<int, int> Corner(AI_Scarab* s)
{
    // One pixel in from the top left is still inside the sprite's rectangle, so a refusal here
    // comes from the transparent pixel and not from the bounds.
    return {s->GetX() + 1, s->GetY() + 1};
}

// ---- match-3 ----

TEST_F(ScarabTest, Match3SetUpParksTheScarabBelowTheBoardWithTheCoinSheet)
{
    Make(ScarabKind::Match3, 850, 650, AI_Scarab::kFlyingWithCoinSheet);
    // Make shows the scarab, so it is hidden first; otherwise the visibility check after the reset
    // would prove nothing.
    _scarab->Hide();
    _scarab->Move(400, 700, false);
    _scarab->ResetForBoard(AI_Scarab::kFlyingWithCoinSheet, SCARAB_PARKED);
    EXPECT_TRUE(_scarab->IsVisible());
    EXPECT_EQ(SCARAB_PARKED, _scarab->scarabState);
    EXPECT_EQ(AI_Scarab::kFlyingWithCoinSheet, Sheet());
    EXPECT_EQ(0, _scarab->GetFrame());
    EXPECT_EQ(_now, _scarab->stepTime);
    // A hundred frames of 10 ms pass, and a parked scarab must neither move nor animate in them.
    Run(1000);
    EXPECT_EQ(std::make_pair(400, 700), std::make_pair(X(), Y()));
    EXPECT_EQ(0, _scarab->GetFrame());
}

TEST_F(ScarabTest, Match3CoinFlightClimbsOffTheTopIn2000MsAndIgnoresASecondCoin)
{
    Make(ScarabKind::Match3, 400, 700, AI_Scarab::kFlyingWithCoinSheet);
    _scarab->ResetForBoard(AI_Scarab::kFlyingWithCoinSheet, SCARAB_PARKED);
    // Set by hand so that the check below shows the new flight clearing the catch left from an
    // earlier one.
    _scarab->caughtCoin = true;
    _scarab->CarryCoinAway(255);
    const unsigned start = _now;
    // The call places the scarab at once, before any frame runs: x comes from the argument and y
    // is 650, below the 600-pixel screen. The climb to -150 is thus 800 pixels.
    EXPECT_EQ(std::make_pair(255, 650), std::make_pair(X(), Y()));
    EXPECT_TRUE(_scarab->IsFlying());
    EXPECT_FALSE(_scarab->caughtCoin);
    EXPECT_EQ(std::make_pair(255, -150), std::make_pair(_scarab->targetX, _scarab->targetY));
    // The number is kept because loopChannel goes back to -1 when the flight ends, and the channel
    // itself must still be checked then.
    const int channel = _scarab->loopChannel;
    EXPECT_TRUE(ChannelPlays(channel));
    Run(500);
    const int y = Y();
    EXPECT_LT(y, 650);
    // Had this second coin been accepted, the scarab would jump to (600, 650) and start climbing
    // again. The unchanged place and channel show that the running flight carries on.
    _scarab->CarryCoinAway(600);
    EXPECT_EQ(std::make_pair(255, y), std::make_pair(X(), Y()));
    EXPECT_EQ(channel, _scarab->loopChannel);
    EXPECT_EQ(AI_Scarab::kFlyingWithCoinSheet, Sheet());
    // RunUntil advances 1 ms a frame, so the arrival is timed to the millisecond.
    ASSERT_TRUE(RunUntil([&] { return Y() == -150; }));
    EXPECT_EQ(2000u, _now - start);
    // RunUntil returns on the first frame that shows the scarab at its target; one more frame lets
    // the end of the move park it and stop the sound.
    Frame(1);
    EXPECT_EQ(SCARAB_PARKED, _scarab->scarabState);
    EXPECT_EQ(std::make_pair(255, -150), std::make_pair(X(), Y()));
    EXPECT_FALSE(ChannelPlays(channel));
    EXPECT_EQ(-1, _scarab->loopChannel);
    // The next coin starts a new climb.
    _scarab->CarryCoinAway(100);
    EXPECT_EQ(std::make_pair(100, 650), std::make_pair(X(), Y()));
}

TEST_F(ScarabTest, Match3CatchesOneCoinPerFlightOnAnOpaquePixel)
{
    Make(ScarabKind::Match3, 400, 700, AI_Scarab::kFlyingWithCoinSheet);
    _scarab->CarryCoinAway(300);
    // The flight gets one frame before the points are taken. No frame runs between taking them and
    // the three tries, so they still fit the picture.
    Frame(1);
    const std::pair<int, int> shell = Shell(_scarab);
    const std::pair<int, int> corner = Corner(_scarab);
    // A miss must not use up the flight's one catch: the flag stays false and the try on the shell
    // still succeeds.
    EXPECT_FALSE(_scarab->CatchCoinAt(corner.first, corner.second));
    EXPECT_FALSE(_scarab->caughtCoin);
    EXPECT_TRUE(_scarab->CatchCoinAt(shell.first, shell.second));
    EXPECT_TRUE(_scarab->caughtCoin);
    // This is the same opaque pixel as before, so only the catch already made can be the reason
    // for the refusal.
    EXPECT_FALSE(_scarab->CatchCoinAt(shell.first, shell.second));
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_PARKED; }));
    _scarab->CarryCoinAway(300);
    Frame(1);
    EXPECT_TRUE(_scarab->CatchCoinAt(Shell(_scarab).first, Shell(_scarab).second));
}

TEST_F(ScarabTest, Match3IgnoresClicksAfterAClickFlightUntilTheNextBoard)
{
    Make(ScarabKind::Match3, 300, 300, AI_Scarab::kFlyingWithCoinSheet);
    // The point (0, 0) is far from the scarab at (300, 300), yet the press is taken, so this kind
    // does not test the position it is given.
    ASSERT_TRUE(_scarab->MouseDown(0, 0, 1));
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_FLY; }));
    // This flag outlasts the flight. It is what tells a click flight from a coin flight, which
    // leaves the scarab ready for the next coin.
    EXPECT_TRUE(_scarab->flownAway);
    const int channel = _scarab->loopChannel;
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_PARKED; }));
    // No landing: parked where the flight ended, the sound stopped.
    EXPECT_EQ(AI_Scarab::kFlyingSheet, Sheet());
    EXPECT_EQ(std::make_pair(_scarab->targetX, _scarab->targetY), std::make_pair(X(), Y()));
    EXPECT_FALSE(ChannelPlays(channel));
    // The scarab is brought back onto the screen so that its place off screen cannot be the reason
    // for the refusal.
    _scarab->Move(300, 300, false);
    EXPECT_FALSE(_scarab->MouseDown(0, 0, 1));
    // A coin flight still works after the click flight, but it does not make the scarab clickable
    // again; only the board reset below does.
    _scarab->CarryCoinAway(300);
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_PARKED; }));
    _scarab->Move(300, 300, false);
    EXPECT_FALSE(_scarab->MouseDown(0, 0, 1));
    _scarab->ResetForBoard(AI_Scarab::kFlyingWithCoinSheet, SCARAB_PARKED);
    EXPECT_TRUE(_scarab->MouseDown(0, 0, 1));
}

// ---- jewel board ----

TEST_F(ScarabTest, JewelBoardClicksMustHitThePictureButTheScreensCallNeedNot)
{
    Make(ScarabKind::JewelBoard, 300, 300);
    _scarab->ResetForBoard(AI_Scarab::kLiftingOffSheet, SCARAB_IDLE);
    const std::pair<int, int> corner = Corner(_scarab);
    // The corner lies inside the rectangle and is refused, while (0, 0) lies outside it and is
    // accepted further down. That pair of coordinates marks the screen's own call rather than a
    // pointer position.
    EXPECT_FALSE(_scarab->MouseDown(corner.first, corner.second, 1));
    EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
    const std::pair<int, int> shell = Shell(_scarab);
    EXPECT_TRUE(_scarab->MouseDown(shell.first, shell.second, 1));
    // The accepted press has started the escape, so the scarab is set idle again for the second
    // kind of call to begin from the same state.
    _scarab->ResetForBoard(AI_Scarab::kLiftingOffSheet, SCARAB_IDLE);
    EXPECT_TRUE(_scarab->MouseDown(0, 0, 1));
    EXPECT_EQ(SCARAB_LIFT_OFF, _scarab->scarabState);
}

TEST_F(ScarabTest, JewelBoardScarabTakesPressesFromTheSceneOnItsShellOnly)
{
    Make(ScarabKind::JewelBoard, 300, 300);
    _scarab->ResetForBoard(AI_Scarab::kLiftingOffSheet, SCARAB_IDLE);
    const std::pair<int, int> corner = Corner(_scarab);
    // These presses go through the scene, so they also cover how it hands a press to the sprite,
    // which the direct calls in the test above leave out.
    _scene.MouseDown(corner.first, corner.second, 1);
    _scene.MouseUp(corner.first, corner.second, 1);
    EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
    const std::pair<int, int> shell = Shell(_scarab);
    _scene.MouseDown(shell.first, shell.second, 1);
    _scene.MouseUp(shell.first, shell.second, 1);
    EXPECT_EQ(SCARAB_LIFT_OFF, _scarab->scarabState);
    EXPECT_TRUE(_scarab->escaping);
}

TEST_F(ScarabTest, JewelBoardScarabSitsIdleAndLandsParkedFreeForAnotherClick)
{
    Make(ScarabKind::JewelBoard, 300, 300);
    _scarab->ResetForBoard(AI_Scarab::kLiftingOffSheet, SCARAB_IDLE);
    // An idle journal scarab can start a turn at its next step, as SeedWalk relies on. This one
    // must stay idle on frame 0 until it is clicked.
    Run(1000);
    EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
    EXPECT_EQ(0, _scarab->GetFrame());
    ASSERT_TRUE(_scarab->MouseDown(0, 0, 1));
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_FLY; }));
    // On the match-3 board the flag is already true at this point; here it stays false, which
    // leaves the scarab clickable after it lands.
    EXPECT_FALSE(_scarab->flownAway);
    // The result tells whether there was a sound to stop, so the second call gives false. The
    // flight itself goes on in silence to its landing.
    EXPECT_TRUE(_scarab->StopFlightSound());
    EXPECT_FALSE(_scarab->StopFlightSound());
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_PARKED; }));
    EXPECT_EQ(AI_Scarab::kLandingSheet, Sheet());
    // Seated on a square again by the screen, it flies from the next click.
    _scarab->Move(320, 320, false);
    EXPECT_TRUE(_scarab->MouseDown(0, 0, 1));
}

// ---- map ----

TEST_F(ScarabTest, MapScarabParkedIgnoresPointerMoves)
{
    Make(ScarabKind::Map);
    _scarab->Park(850, 650);
    EXPECT_FALSE(_scarab->MouseDown(0, 0, 1));
    // The first place is off the 800 by 600 screen and this one is well inside it. Both refuse the
    // movement, so the parked state decides and not the position.
    _scarab->Park(400, 300);
    EXPECT_FALSE(_scarab->MouseDown(0, 0, 1));
    Run(500);
    EXPECT_EQ(SCARAB_PARKED, _scarab->scarabState);
    EXPECT_EQ(std::make_pair(400, 300), std::make_pair(X(), Y()));
}

TEST_F(ScarabTest, MapScarabFliesInToThePointerAndSitsThere)
{
    Make(ScarabKind::Map);
    _scarab->Park(850, 650);
    _scarab->FlyInTo(340, 250);
    EXPECT_EQ(SCARAB_LIFT_OFF, _scarab->scarabState);
    EXPECT_EQ(AI_Scarab::kLiftingOffSheet, Sheet());
    // The scarab already faces the pointer when it lifts off, without a turn first; the tolerance
    // only allows for floating-point rounding.
    EXPECT_NEAR(_scarab->HeadingTo(340, 250), _scarab->Heading(), 1e-4);
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_LAND; }));
    // Two waits are needed: the state differs from landing during the whole flight, so this
    // condition alone would hold at once.
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState != SCARAB_LAND; }));
    EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
    // The scarab's top left corner comes to rest 24 pixels right of the pointer and 13 below it:
    // 340 + 24 = 364 and 250 + 13 = 263.
    EXPECT_EQ(std::make_pair(364, 263), std::make_pair(X(), Y()));
    const int frame = _scarab->GetFrame();
    Run(1000);
    EXPECT_EQ(SCARAB_IDLE, _scarab->scarabState);
    EXPECT_EQ(frame, _scarab->GetFrame());
    // The next pointer movement sends it off; it lands far away, parked.
    EXPECT_TRUE(_scarab->MouseDown(0, 0, 1));
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_PARKED; }));
    // The landing place is at least 50 pixels beyond one edge of the screen; to the right, for
    // example, x must be 850 or more.
    EXPECT_TRUE(X() <= -50 || X() > 849 || Y() <= -50 || Y() > 649);
}

TEST_F(ScarabTest, MapPointerMoveWhileItFliesInFromOffScreenParksItWhereItIs)
{
    Make(ScarabKind::Map);
    _scarab->Park(850, 650);
    _scarab->FlyInTo(300, 200);
    ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_FLY; }));
    Run(40);
    // The case needs a scarab still outside the click area, so the test stops here if 40 ms of
    // flight have already brought it in.
    ASSERT_FALSE(_scarab->InClickArea());
    const int channel = _scarab->loopChannel;
    ASSERT_TRUE(ChannelPlays(channel));
    // The call returns false and still has an effect: it parks the scarab in mid-flight and stops
    // its sound.
    EXPECT_FALSE(_scarab->MouseDown(0, 0, 1));
    EXPECT_EQ(SCARAB_PARKED, _scarab->scarabState);
    EXPECT_FALSE(ChannelPlays(channel));
    const std::pair<int, int> spot(X(), Y());
    Run(3000);
    EXPECT_EQ(spot, std::make_pair(X(), Y()));
    EXPECT_EQ(SCARAB_PARKED, _scarab->scarabState);
}

// ---- journal ----

TEST_F(ScarabTest, JournalActivationParksOffScreenAndWaits)
{
    Make(ScarabKind::Journal, 300, 300);
    _scarab->Park(850, 650);
    // The length is drawn at random, so only its lower bound is checked. Starting the wait must
    // leave the scarab where Park put it.
    _scarab->StartWait(Framework::RandInt(300, 600));
    EXPECT_EQ(SCARAB_WAIT, _scarab->scarabState);
    EXPECT_GE(_scarab->waitFrames, 300);
    EXPECT_EQ(std::make_pair(850, 650), std::make_pair(X(), Y()));
    EXPECT_EQ(_now, _scarab->stepTime);
}

// ---- no flight sound after the flight is cut short ----

enum class CutShort { Park, ResetForBoard, Delete };

struct CutShortCase {
    const char* name;
    ScarabKind kind;
    CutShort how;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const CutShortCase& c, std::ostream* os)
{
    *os << c.name;
}

class FlightCutShort : public ScarabTest, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(FlightCutShort, LeavesNoChannelPlayingAndNoMoveEnd)
{
    const CutShortCase c = GetParam();
    Make(c.kind, 300, 300);
    // A coin flight is in the air at once, while the other kinds must go through a click and a
    // lift-off first.
    if (c.kind == ScarabKind::Match3) {
        _scarab->CarryCoinAway(300);
    } else {
        // Make leaves the scarab parked, and a parked map scarab ignores the call, so it is made
        // idle before the press.
        _scarab->scarabState = SCARAB_IDLE;
        ASSERT_TRUE(_scarab->MouseDown(0, 0, 1));
        ASSERT_TRUE(RunUntil([&] { return _scarab->scarabState == SCARAB_FLY; }));
    }
    Run(200);
    // Read before the cut, since afterwards loopChannel is -1 or the scarab no longer exists.
    const int channel = _scarab->loopChannel;
    ASSERT_TRUE(ChannelPlays(channel)) << c.name;
    switch (c.how) {
    case CutShort::Park:
        _scarab->Park(850, 650);
        EXPECT_EQ(std::make_pair(850, 650), std::make_pair(X(), Y()));
        break;
    case CutShort::ResetForBoard:
        // Each board is reset to the sheet and state its own tests use: match-3 parked with the
        // coin sheet, the jewel board idle with the lifting one.
        if (c.kind == ScarabKind::Match3)
            _scarab->ResetForBoard(AI_Scarab::kFlyingWithCoinSheet, SCARAB_PARKED);
        else
            _scarab->ResetForBoard(AI_Scarab::kLiftingOffSheet, SCARAB_IDLE);
        break;
    case CutShort::Delete:
        // Drop also sets _scarab to null, so this case returns before the checks that read the
        // scarab.
        Drop();
        EXPECT_FALSE(ChannelPlays(channel)) << c.name;
        return;
    }
    EXPECT_FALSE(ChannelPlays(channel)) << c.name;
    EXPECT_EQ(-1, _scarab->loopChannel);
    EXPECT_FALSE(_scarab->MoveRunning());
    EXPECT_FALSE(_scarab->escaping);
    const std::pair<int, int> spot(X(), Y());
    const int state = _scarab->scarabState;
    Run(3000);
    // The cancelled flight never ends: no landing, no move.
    EXPECT_EQ(spot, std::make_pair(X(), Y())) << c.name;
    EXPECT_EQ(state, _scarab->scarabState) << c.name;
}

// The resets cover only the two kinds that play on a board. The names must be unique and made of
// letters, digits and underscores, because they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Owners, FlightCutShort,
    ::testing::Values(CutShortCase{"journal_park", ScarabKind::Journal, CutShort::Park},
                      CutShortCase{"map_park", ScarabKind::Map, CutShort::Park},
                      CutShortCase{"match3_park", ScarabKind::Match3, CutShort::Park},
                      CutShortCase{"match3_reset", ScarabKind::Match3, CutShort::ResetForBoard},
                      CutShortCase{"jewelboard_reset", ScarabKind::JewelBoard, CutShort::ResetForBoard},
                      CutShortCase{"journal_deleted", ScarabKind::Journal, CutShort::Delete},
                      CutShortCase{"match3_deleted", ScarabKind::Match3, CutShort::Delete}),
    [](const ::testing::TestParamInfo<CutShortCase>& tp) { return tp.param.name; });

TEST_F(ScarabTest, AParkDuringATurnKeepsTheTurnFromStartingAWalk)
{
    // The first search only supplies a target. The second puts the scarab 40 pixels right of and
    // below it, about 57 pixels away, with a seed that picks the same target. SeedWalk passes over
    // seeds whose turn ends in a lift-off, so this turn would end in a walk if nothing stopped it.
    const std::pair<int, int> target = SeedWalk(300, 300, [](int x, int) { return x < 300; });
    SeedWalk(target.first + 40, target.second + 40,
             [&](int x, int y) { return x == target.first && y == target.second; });
    Step();
    ASSERT_EQ(SCARAB_TURN, _scarab->scarabState);
    _scarab->Park(850, 650);
    _scarab->StartWait(400);
    // The wait of 400 frames outlasts these 12000 ms, so a change of state or place could only
    // come from the turn that was cut off.
    Run(12000);
    EXPECT_EQ(SCARAB_WAIT, _scarab->scarabState);
    EXPECT_EQ(std::make_pair(850, 650), std::make_pair(X(), Y()));
}

} // namespace
