#pragma once
// AI_Scarab: the small beetle that lives on four screens as decoration. It
// turns, walks, lifts off, flies and lands by one state machine, stepped at
// most once every 67 ms from Animate, and it flies off in the direction it
// faces when clicked (or when its screen calls MouseDown(0, 0, 1)).
//
// One class serves every screen; its kind says which screen's rules apply:
//   Journal     wanders on its own: waits, walks, flies, rests after a chase;
//   Match3      (AI_ScarabZL) parked below the board, climbs off the top when
//               a gold coin falls and may catch it; no landing;
//   JewelBoard  (AI_ScarabEJB) sits on a square until disturbed, lands parked;
//               clicks must hit its picture; a click flight may be repeated;
//   Map         (AI_ScarabMS) rests off screen and flies in to an idle
//               pointer; a pointer movement sends it off again.
// The owner screens call the operations below; the state fields are public
// because the screens' set-up writes some of them directly.
//
// Ownership: the sprite lives in its owner's scene and is deleted with that
// scene's sprites; the owner outlives it. It owns its way points. It holds
// the mixer channel of its looping flight sound while one plays and stops
// it whenever the flight is cut short (park, board reset, deletion), so no
// flight sound outlives the flight.
//
// Bodies: AI_Scarab.cpp; when the beetle next steps, for the idle frame loop,
// in ScarabDue.cpp.

#include <list>
#include <string>

#include "sprites/CastMemberImage.h"

class ScarabOwner;

// A walk or flight target: the top-left corner of the scarab goes there.
struct WayPoint {
    int x = 0;
    int y = 0;
};

enum ScarabState : int {
    SCARAB_PARKED = 0,
    SCARAB_IDLE = 100,
    SCARAB_WAIT = 101,
    SCARAB_TURN = 102,
    SCARAB_WALK = 103,
    SCARAB_FLY = 104,
    SCARAB_LIFT_OFF = 105,
    SCARAB_LAND = 106
};

enum class ScarabKind { Journal, Match3, JewelBoard, Map };

class AI_Scarab : public CastMemberImage {
public:
    // Idle pacing: the beetle's next step; while it cannot be seen, a turn
    // or a move is due only where it shows or ends.
    unsigned int NextDueTime(unsigned int now) override;
    unsigned int UnseenDueTime(unsigned int now) override;
    // Timing of the state machine and of its moves.
    static constexpr unsigned kStepMs = 67;
    static constexpr double kTurnMsPerDegree = 30.0;
    static constexpr double kWalkMsPerPixel = 75.0;
    static constexpr double kFlightMsPerPixel = 5.0;
    static constexpr double kClickFlightMsPerPixel = 2.0;
    static constexpr double kCoinFlightMsPerPixel = 2.5;
    // A walk longer than this becomes a flight.
    static constexpr double kLongestWalk = 150.0;
    // The flying sheets are larger by twice this shift, centred alike.
    static constexpr int kFlightShiftX = 24;
    static constexpr int kFlightShiftY = 13;
    // The first lift-off frame of a click flight.
    static constexpr int kClickLiftOffFrame = 3;

    static const char* const kWalkingSheet;
    static const char* const kLiftingOffSheet;
    static const char* const kFlyingSheet;
    static const char* const kLandingSheet;
    static const char* const kFlyingWithCoinSheet;
    static const char* const kFlightSound;

    // The sprite shows the sheet at (x, y) with that priority in the owner's
    // own scene, takes clicks, and starts parked.
    AI_Scarab(ScarabOwner* owner, int priority, const std::string& sheet, int x, int y,
              ScarabKind kind = ScarabKind::Journal);
    // Frees the way points and stops a flight sound that still plays.
    ~AI_Scarab() override;
    AI_Scarab(const AI_Scarab&) = delete;
    AI_Scarab& operator=(const AI_Scarab&) = delete;

    ScarabKind GetKind() const { return _kind; }
    ScarabOwner* GetOwner() const { return _owner; }

    // ---- from the scene ----
    // At most one step, then the sprite's timed moves and rotations.
    void Animate(unsigned int now) override;
    // The end of the turn towards a walk target: walk there or lift off.
    void OnRotated() override;
    // The end of a walk or flight. Sends no move cue.
    void MoveEnded() override;
    // A click, or the owner's (0, 0, 1): true when a click flight starts.
    bool MouseDown(int x, int y, int button) override;

    // ---- for the owner screens ----
    // Puts the scarab at (x, y) at rest, cutting short whatever it did (the
    // move, the turn and the flight sound end without their end handlers).
    void Park(int x, int y);
    // Rests for that many steps, then decides again (journal).
    void StartWait(int steps);
    // Shows the scarab with the sheet at frame 0 in that state, cutting short
    // whatever it did (match-3 and jewel board, at each level set-up).
    void ResetForBoard(const std::string& sheet, int state);
    // Lifts off towards (x, y) with an ordinary flight (map).
    void FlyInTo(int x, int y);
    // The coin flight from (x, 650) off the top of the screen (match-3);
    // ignored while flying. Clears the caught coin.
    void CarryCoinAway(int x);
    // Catches a falling coin whose centre is (x, y) when the scarab has none
    // yet and covers that point with an opaque pixel (match-3).
    bool CatchCoinAt(int x, int y);
    // True while the scarab flies (on match-3: carries a coin up).
    bool IsFlying() const { return scarabState == SCARAB_FLY; }
    // Stops the looping flight sound: true when one played.
    bool StopFlightSound();

    // ---- helpers, public for the screens and tests ----
    // The current heading in degrees: 0 up, 90 right; the negated rotation.
    double Heading();
    // The heading from the top-left corner to (x, y), in (-90, 270].
    double HeadingTo(int x, int y);
    // Euclidean distance from the top-left corner to (x, y).
    double DistanceTo(int x, int y);
    // A duration from a double: truncated, negative gives 0, clamped above.
    static unsigned ToMs(double ms);
    // The area where a click is taken: 50 <= x <= 820, -50 <= y <= 620.
    bool InClickArea();
    // Whether a timed move runs (IsMoving without a virtual call).
    bool MoveRunning() const { return _moving; }

    int scarabState = SCARAB_PARKED;
    int waitFrames = 0;
    std::list<WayPoint*> wayPoints; // owned; empty between steps
    int targetX = 0;
    int targetY = 0;
    bool clickFlight = false;
    bool escaping = false;
    bool flownAway = false;
    int loopChannel = -1;
    unsigned int stepTime = 0;
    bool caughtCoin = false; // match-3: a coin is held on this flight

protected:
    // One step of the state machine.
    void Step();
    void StepIdle();
    void StepLiftOff();
    void StepLand();
    // The next frame, wrapping to 0 after the last.
    void NextFrameWrapped();
    // Shows another sheet at a frame, keeping the rotation.
    void SetSheet(const std::string& key, int frame);
    // Starts the looping flight sound (stopping one that still plays).
    void StartFlightSound();
    // Ends a timed move without MoveEnded, and a timed rotation without
    // OnRotated.
    void CancelMove();
    void CancelRotation();
    // A walk target: x never in the middle band 371..454.
    void ChooseWalkTarget();
    // A far target straight ahead for a click flight.
    void ChooseEscapeTarget();
    void SetTarget(int x, int y);

private:
    ScarabOwner* _owner; // not owned; outlives the scarab
    ScarabKind _kind;
};
