#pragma once
// HudHost: what the heads-up display (the left panel, the clock, the donation
// box and the reward sprites) needs of the game controller: its scene, the
// current screen, the tool-tip test, the time-up report, sounds, and the
// search screen's part of a landing reward. The counters the panel draws
// are handed to the panel itself. The game controller implements it; tests
// use a double.
//
// Defaults are neutral: no screen, no tool-tip up, nothing else happens. The
// host outlives every widget it serves.

#include <string>

class ButtonListener;
class Cast;
class CastMember;
class CGameTime;
class Font;

class HudHost {
public:
    virtual ~HudHost() = default;

    // The controller's own scene, where every widget lives. Never null.
    virtual Cast* GetHudCast() = 0;
    // The id of the current screen (GameStateHost's ids; 0 none).
    virtual int GetCurrentScreenId() { return 0; }
    // True when no tool-tip is up on the current screen.
    virtual bool NoToolTipsUp() { return true; }
    // The clock has run out (the controller passes cue 2 on to its screen).
    virtual void ClockTimeUp(CastMember* clock) { (void)clock; }
    // Plays a registered sound once, then loops more times.
    virtual void PlaySound(const std::string& name, int loops = 0)
    {
        (void)name;
        (void)loops;
    }

    // ---- building the panel ----
    // Sets up the map screen and the game state (before the panel's clock).
    virtual void InitTarsiScreens() {}
    // The game state's time pool, or null.
    virtual CGameTime* GetTimePool() { return nullptr; }
    // The font of the jewel and score texts; null draws no text.
    virtual Font* GetStatsFont() { return nullptr; }
    // Who hears the panel's buttons.
    virtual ButtonListener* GetPanelButtonListener() { return nullptr; }

    // ---- a reward landing on a search screen ----
    // Its points wait in the pending score, and the search's roll waits for
    // its next tick before it counts them up.
    virtual void AddSearchPendingScore(int points) { (void)points; }
    virtual void SearchPickedUpZovor() {}
    virtual void SearchPickedUpCoin() {}
};
