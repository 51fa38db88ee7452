// The ambient scarab (see AI_Scarab.h).
#include "screens/scarab/AI_Scarab.h"

#include <cmath>
#include <limits>

#include "app/Framework.h"
#include "media/Channel.h"
#include "media/Sound.h"
#include "screens/scarab/ScarabOwner.h"

const char* const AI_Scarab::kWalkingSheet = "img_scarabWALKING";
const char* const AI_Scarab::kLiftingOffSheet = "img_scarabLIFTINGOFF";
const char* const AI_Scarab::kFlyingSheet = "img_scarabFLYING";
const char* const AI_Scarab::kLandingSheet = "img_scarabLANDING";
const char* const AI_Scarab::kFlyingWithCoinSheet = "img_scarabFLYINGWCOIN";
const char* const AI_Scarab::kFlightSound = "AU_SCARAB_1";

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// Redraws of a random target stop here and take a computed point instead.
constexpr int kMaxWalkDraws = 10000;
// Far more draws than for a walk, because a target must lie within half a degree of the heading
// and few random points do.
constexpr int kMaxEscapeDraws = 1000000;
// How far the computed escape target lies when the draws run out.
constexpr double kEscapeFallbackDistance = 1500.0;

} // namespace

AI_Scarab::AI_Scarab(ScarabOwner* owner, int priority, const std::string& sheet, int x, int y,
                     ScarabKind kind)
    : CastMemberImage(owner->GetScreenCast(), sheet, x, y, priority, false), _owner(owner), _kind(kind)
{
    SetName("AI_Scarab");
    AllowClicks(true);
    AllowInput(true);
}

AI_Scarab::~AI_Scarab()
{
    StopFlightSound();
    for (WayPoint* point : wayPoints)
        delete point;
    wayPoints.clear();
}

// ---- geometry ----

double AI_Scarab::Heading()
{
    return -static_cast<double>(GetRotation());
}

double AI_Scarab::HeadingTo(int x, int y)
{
    const double dx = static_cast<double>(x) - GetX();
    const double dy = static_cast<double>(y) - GetY();
    // Screen y grows downwards, so atan2 gives -90 for straight up; adding 90 makes that 0. Right
    // gives 90, down 180, left 270, and up-left at 45 degrees gives -45.
    return std::atan2(dy, dx) * kDegreesPerRadian + 90.0;
}

double AI_Scarab::DistanceTo(int x, int y)
{
    const double dx = static_cast<double>(x) - GetX();
    const double dy = static_cast<double>(y) - GetY();
    return std::sqrt(dx * dx + dy * dy);
}

unsigned AI_Scarab::ToMs(double ms)
{
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(ms > 0.0))
        return 0;
    // Converting a double beyond the range of unsigned is undefined, so it is clamped before the
    // cast.
    if (ms >= static_cast<double>(std::numeric_limits<unsigned>::max()))
        return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(ms);
}

bool AI_Scarab::InClickArea()
{
    const int x = GetX();
    const int y = GetY();
    return x >= 50 && x <= 820 && y >= -50 && y <= 620;
}

// ---- small pieces ----

void AI_Scarab::NextFrameWrapped()
{
    // Without frames the modulo below would divide by zero.
    const int frames = GetNumFrames();
    if (frames <= 0)
        return;
    SetFrame((GetFrame() + 1) % frames, 0);
}

void AI_Scarab::SetSheet(const std::string& key, int frame)
{
    const float rotation = GetRotation();
    SetImageResource(key);
    SetFrame(frame, 0);
    SetRotation(rotation);
}

void AI_Scarab::StartFlightSound()
{
    // loopChannel is the only record of a running loop; overwriting it would leave that sound with
    // nothing to stop it.
    StopFlightSound();
    // The player answers 0 both for channel 0 and for "not played"; asking
    // first keeps a refused start from claiming channel 0, whose sound
    // would be stopped with the flight.
    if (Sound::GetSound(kFlightSound) == nullptr || !Sound::CheckSoundRecords(kFlightSound))
        return;
    const int channel = Sound::Play(kFlightSound, 99999, nullptr, -1, 1);
    loopChannel = channel >= 0 ? channel : -1;
}

bool AI_Scarab::StopFlightSound()
{
    // Channel 0 is a real channel, so only a negative number means that no sound is held.
    if (loopChannel < 0)
        return false;
    Channel::StopChannel(loopChannel);
    // Forgotten at once, so that a second call cannot stop a channel that has since been given to
    // another sound.
    loopChannel = -1;
    return true;
}

void AI_Scarab::CancelMove()
{
    _moving = false;
    _moveDone = false;
}

void AI_Scarab::CancelRotation()
{
    StopRotating(false);
}

void AI_Scarab::SetTarget(int x, int y)
{
    // A new target passes through the way-point list, which stays empty
    // between steps.
    WayPoint* point = new WayPoint;
    point->x = x;
    point->y = y;
    wayPoints.push_back(point);
    // The front is the new point only because the list was empty; a point left over from before
    // would be taken as the target instead.
    targetX = wayPoints.front()->x;
    targetY = wayPoints.front()->y;
    delete wayPoints.front();
    wayPoints.pop_front();
}

void AI_Scarab::ChooseWalkTarget()
{
    int x = Framework::RandInt(165, 660);
    // Draws again while x falls in the middle band, which leaves 165 to 370 or 455 to 660. This
    // first draw counts as number 1.
    for (int draws = 1; x >= 371 && x <= 454; ++draws) {
        if (draws >= kMaxWalkDraws) {
            DebugOut(-1, "scarab: no walk target outside the middle after %d draws; taking x 165", draws);
            x = 165;
            break;
        }
        x = Framework::RandInt(165, 660);
    }
    const int y = Framework::RandInt(85, 440);
    SetTarget(x, y);
}

// A click flight has no turn, so the target must already lie ahead. Random points outside the
// screen are drawn until one matches the current heading; if none does, a point is computed along
// it.
void AI_Scarab::ChooseEscapeTarget()
{
    // Headings lie in (-90, 270]; a heading outside that range (a turn set
    // by a screen) is brought into it, or no candidate could ever match.
    double heading = Heading();
    // For example, -100 becomes 260, and -90 itself becomes 270, the value HeadingTo gives for
    // straight left.
    while (heading <= -90.0)
        heading += 360.0;
    while (heading > 270.0)
        heading -= 360.0;
    for (int draws = 0; draws < kMaxEscapeDraws; ++draws) {
        int tx;
        int ty;
        // One draw chooses between the strips above and below the screen and those to its left and
        // right; a second chooses the side.
        if (Framework::RandInt(0, 1) == 0) {
            ty =
                Framework::RandInt(0, 1) == 0 ? Framework::RandInt(-500, -200) : Framework::RandInt(650, 900);
            tx = Framework::RandInt(-500, 1200);
        } else {
            tx = Framework::RandInt(0, 1) == 0 ? Framework::RandInt(-500, -200)
                                               : Framework::RandInt(850, 1100);
            ty = Framework::RandInt(-500, 1300);
        }
        const double h = HeadingTo(tx, ty);
        if (h > heading - 0.5 && h < heading + 0.5) {
            SetTarget(tx, ty);
            return;
        }
    }
    // Undoes the 90 degrees added by HeadingTo: heading 90 becomes angle 0, so the target lies
    // 1500 pixels to the right.
    const double radians = (heading - 90.0) / kDegreesPerRadian;
    const int tx = GetX() + static_cast<int>(std::cos(radians) * kEscapeFallbackDistance);
    const int ty = GetY() + static_cast<int>(std::sin(radians) * kEscapeFallbackDistance);
    DebugOut(-1, "scarab: no escape target drawn ahead; flying to (%d, %d)", tx, ty);
    SetTarget(tx, ty);
}

// ---- the state machine ----

void AI_Scarab::Animate(unsigned int now)
{
    // Moves and turns started by this step count from this frame.
    _curTime = now;
    // The step's time first: the picture's frames lie further away.
    if (now >= stepTime + kStepMs && GetNumFrames() > 1) {
        // A wait counts every step that passed: a loop that slept through
        // it (nothing else moved) ends it when it would have ended anyway.
        if (scarabState == SCARAB_WAIT && waitFrames > 0) {
            // One step is left out because Step below counts it. With stepTime 1000 and now 1670,
            // ten steps have passed: nine come off here and one in Step, so a wait of 25 goes to
            // 15.
            const int passed = static_cast<int>((now - stepTime) / kStepMs) - 1;
            waitFrames = passed >= waitFrames ? 0 : waitFrames - passed;
        }
        // Set to now, not advanced by 67, so a late frame gives one step and no burst of catch-up
        // steps.
        stepTime = now;
        Step();
    }
    CastMember::Animate(now);
}

void AI_Scarab::Step()
{
    switch (scarabState) {
    case SCARAB_IDLE:
        if (_kind == ScarabKind::Journal || _kind == ScarabKind::Match3)
            StepIdle();
        break;
    case SCARAB_WAIT:
        // A wait of 25 takes 25 steps to reach 0 and one more to become idle; the step after that
        // decides what to do.
        if (waitFrames > 0) {
            --waitFrames;
        } else {
            scarabState = SCARAB_IDLE;
            waitFrames = 0;
        }
        break;
    // These states only change the picture here. OnRotated ends the turn, and MoveEnded ends the
    // walk and the flight.
    case SCARAB_TURN:
    case SCARAB_WALK:
    case SCARAB_FLY:
        NextFrameWrapped();
        break;
    case SCARAB_LIFT_OFF:
        StepLiftOff();
        break;
    case SCARAB_LAND:
        StepLand();
        break;
    default:
        break;
    }
}

void AI_Scarab::StepIdle()
{
    const int x = GetX();
    const int y = GetY();
    const bool onStage = x >= 0 && x <= 820 && y >= -100 && y <= 620;
    if (!onStage && flownAway) {
        // Chased away: rest off the screen for a while before coming back.
        scarabState = SCARAB_WAIT;
        // At 67 ms a step this is about 20 to 40 seconds. With flownAway cleared, the next idle
        // step off the stage may choose a walk target and bring the beetle back.
        waitFrames = Framework::RandInt(300, 600);
        flownAway = false;
        return;
    }
    // Results 0 to 2 of 0 to 4 rest for 25 steps, about 1.7 seconds; the others choose a target.
    if (Framework::RandInt(0, 4) <= 2) {
        scarabState = SCARAB_WAIT;
        waitFrames = 25;
        return;
    }
    ChooseWalkTarget();
    const double heading = HeadingTo(targetX, targetY);
    // Turning from heading 10 to 100 takes 90 times 30, or 2700 ms. OnRotated then chooses between
    // walking and flying.
    RotateTo(static_cast<float>(heading),
             static_cast<int>(ToMs(std::fabs(heading - Heading()) * kTurnMsPerDegree)), nullptr);
    scarabState = SCARAB_TURN;
    SetSheet(kWalkingSheet, 0);
}

void AI_Scarab::StepLiftOff()
{
    // The flight starts only once the last lift-off frame has been shown for a step.
    if (GetFrame() < GetNumFrames() - 1) {
        NextFrameWrapped();
        return;
    }
    scarabState = SCARAB_FLY;
    StartFlightSound();
    // The flying sheet is 48 by 26 pixels larger, so its corner moves up and left to keep the
    // beetle's centre in place. MoveEnded adds the shift back for landing.
    Move(GetX() - kFlightShiftX, GetY() - kFlightShiftY, false);
    SetSheet(kFlyingSheet, 0);
    const double distance = DistanceTo(targetX, targetY);
    double ms = distance * kFlightMsPerPixel;
    // A click flight is faster: 400 pixels take 800 ms instead of 2000. The flag serves one flight
    // only.
    if (clickFlight) {
        ms = distance * kClickFlightMsPerPixel;
        clickFlight = false;
        // MouseDown refuses clicks while flownAway is set; leaving it clear on the jewel board
        // lets the beetle be chased again.
        if (_kind != ScarabKind::JewelBoard)
            flownAway = true;
    }
    MoveTo(targetX, targetY, ToMs(ms), false, 0.0f);
    NextFrameWrapped();
}

void AI_Scarab::StepLand()
{
    if (GetFrame() < GetNumFrames() - 1) {
        NextFrameWrapped();
        return;
    }
    switch (_kind) {
    case ScarabKind::JewelBoard:
        scarabState = SCARAB_PARKED;
        break;
    case ScarabKind::Map: {
        const int x = GetX();
        const int y = GetY();
        // On the map neither state wanders, but MouseDown ignores a parked beetle, so only one
        // that lands near the page can be sent off by the next pointer movement.
        const bool near = x > -50 && x <= 849 && y > -50 && y <= 649;
        scarabState = near ? SCARAB_IDLE : SCARAB_PARKED;
        break;
    }
    default:
        scarabState = SCARAB_IDLE;
        break;
    }
}

void AI_Scarab::OnRotated()
{
    // Only the turn towards a walk target goes on from here; a turn cut
    // short by a park or a board reset has nothing to continue.
    if (scarabState != SCARAB_TURN)
        return;
    const double distance = DistanceTo(targetX, targetY);
    const int chance = Framework::RandInt(0, 10);
    const int x = GetX();
    const bool crossing = (targetX > 400 && x < 400) || (targetX < 400 && x > 400);
    // A short walk still becomes a flight when the draw from 0 to 10 gives 0, or when it would
    // cross x 400, as from 300 to 420.
    if (chance == 0 || distance > kLongestWalk || crossing) {
        scarabState = SCARAB_LIFT_OFF;
        SetSheet(kLiftingOffSheet, 0);
        return;
    }
    // At 75 ms a pixel the longest walk, 150 pixels, takes 11250 ms.
    MoveTo(targetX, targetY, ToMs(distance * kWalkMsPerPixel), false, 0.0f);
    scarabState = SCARAB_WALK;
}

void AI_Scarab::MoveEnded()
{
    // The escape is over; whether clicks count again now depends on flownAway and the position.
    escaping = false;
    if (_kind == ScarabKind::Match3) {
        if (scarabState == SCARAB_FLY)
            StopFlightSound();
        scarabState = SCARAB_PARKED;
        return;
    }
    if (scarabState == SCARAB_FLY) {
        StopFlightSound();
        scarabState = SCARAB_LAND;
        Move(GetX() + kFlightShiftX, GetY() + kFlightShiftY, false);
        SetSheet(kLandingSheet, 0);
        return;
    }
    scarabState = SCARAB_IDLE;
    SetFrame(0, 0);
}

bool AI_Scarab::MouseDown(int x, int y, int button)
{
    (void)button;
    if (_kind == ScarabKind::Map) {
        if (scarabState == SCARAB_PARKED)
            return false;
        if (!InClickArea() && !escaping && !flownAway) {
            // Flying in from off the screen: the pointer moved, so it stays
            // where it is.
            StopFlightSound();
            CancelMove();
            scarabState = SCARAB_PARKED;
            return false;
        }
    }
    // The owner's call with (0, 0) skips the pixel test, so it disturbs the beetle wherever its
    // picture lies.
    if (_kind == ScarabKind::JewelBoard && x > 0 && y > 0 && !OnPixel(x, y))
        return false;
    if (!InClickArea() || escaping || flownAway)
        return false;
    // The turn stops before the target is chosen, because ChooseEscapeTarget reads the heading the
    // beetle is left with.
    CancelRotation();
    CancelMove();
    ChooseEscapeTarget();
    scarabState = SCARAB_LIFT_OFF;
    StopFlightSound();
    // Starting at frame 3 skips the first lift-off frames, so the beetle reacts sooner.
    // StepLiftOff plays the rest and then starts the flight.
    SetSheet(kLiftingOffSheet, kClickLiftOffFrame);
    clickFlight = true;
    escaping = true;
    return true;
}

// ---- the owners' operations ----

void AI_Scarab::Park(int x, int y)
{
    CancelMove();
    CancelRotation();
    StopFlightSound();
    Move(x, y, false);
    scarabState = SCARAB_PARKED;
    // The next step comes no sooner than 67 ms from here.
    stepTime = GetCurTime();
    flownAway = false;
    // The cancelled move will not end, so nothing else clears these.
    escaping = false;
    clickFlight = false;
}

void AI_Scarab::StartWait(int steps)
{
    scarabState = SCARAB_WAIT;
    waitFrames = steps;
}

void AI_Scarab::ResetForBoard(const std::string& sheet, int state)
{
    Show();
    CancelMove();
    CancelRotation();
    StopFlightSound();
    escaping = false;
    flownAway = false;
    clickFlight = false;
    SetImageResource(sheet);
    SetFrame(0, 0);
    scarabState = state;
    stepTime = GetCurTime();
}

void AI_Scarab::FlyInTo(int x, int y)
{
    StopFlightSound();
    scarabState = SCARAB_LIFT_OFF;
    SetTarget(x, y);
    SetSheet(kLiftingOffSheet, 0);
    // Turns at once, without a timed rotation. Rotation is the negated heading, so a target to the
    // right, heading 90, sets -90.
    SetRotation(static_cast<float>(-HeadingTo(x, y)));
    flownAway = false;
}

void AI_Scarab::CarryCoinAway(int x)
{
    if (scarabState == SCARAB_FLY)
        return;
    Move(x, 650, false);
    scarabState = SCARAB_FLY;
    StartFlightSound();
    SetTarget(x, -150);
    // Cleared for the new flight, so that CatchCoinAt can take one coin on the way up.
    caughtCoin = false;
    // From y 650 to -150 is 800 pixels, which takes 2000 ms at 2.5 ms a pixel.
    MoveTo(targetX, targetY, ToMs(DistanceTo(targetX, targetY) * kCoinFlightMsPerPixel), false, 0.0f);
}

bool AI_Scarab::CatchCoinAt(int x, int y)
{
    if (caughtCoin || !IsVisible() || !OnPixel(x, y))
        return false;
    // Stays set until the next CarryCoinAway, so a second coin on the same flight is refused.
    caughtCoin = true;
    return true;
}
