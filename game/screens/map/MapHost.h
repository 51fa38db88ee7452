#pragma once
// MapHost: what the map screen needs of the game controller beyond the
// screens' base: the game state (the level, the map's records, the story's
// step), the left panel and the panel's host for the donation box, the
// first-time tool-tip flags, the good-work picture a solved jewel board left
// up, what the cached search screens say of their clues, and the switches
// the map's buttons start. The game controller implements it.
//
// The host outlives the screen. Main thread only.

#include <string>

class CDKGameStateData;
class CLeftPanel;
class HudHost;
class ToolTipFlags;

class MapHost {
public:
    virtual ~MapHost() = default;
    // The game state, or null before it exists.
    virtual CDKGameStateData* GetGameState() = 0;
    // The left panel, or null.
    virtual CLeftPanel* GetLeftPanel() = 0;
    // The host of the panel's widgets (the donation box is one), or null.
    virtual HudHost* GetPanelHost() = 0;
    virtual void ShowLoadingIndicator(bool show, bool flag) = 0;
    // The developer's map walk: every location open, nothing locked.
    virtual bool MapDebugging() const = 0;

    // The first-time tool-tips' flags, the marketing flag with them.
    virtual ToolTipFlags& ToolTips() = 0;

    // Hides the good-work picture when it exists.
    virtual void HideGoodWorkImage() = 0;

    // ---- the cached search screens ----
    // The clues left on the cached screen of the location set, 0 when it is
    // not built.
    virtual int SearchCluesLeft(const std::string& location, int set, bool replay) = 0;
    // True when the cached screen of the location set is built for that
    // location and has no clue left.
    virtual bool IsCachedSearchFinished(const std::string& location, int set, bool replay) = 0;

    // ---- the switches ----
    // The jewel board of the map button's locked location.
    virtual void SwitchToEarlyZovorBoardScreen(const std::string& level, int buttonIndex, bool fresh,
                                               bool resume) = 0;
    virtual void SwitchToSearchScreen(const std::string& location, int set, bool replay, bool flag) = 0;
    // One step of the developer's walk over the search locations.
    virtual void SwitchToNextSearchScreen() = 0;
};
