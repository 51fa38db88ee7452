#pragma once
// TheScriptHudHost: the game controller as the heads-up display sees it. It
// answers the widgets' questions (scene, current screen, tool-tips, time
// pool, font, sounds) from the controller, passes the clock's time-up on as
// the controller's time cue and a reward's landing on to the current search
// screen. It also holds the left panel and its layout reader, so the
// controller gets them with one member.
//
// Ownership: the controller owns the host; the host owns the panel and the
// reader; the panel's sprites belong to the controller's scene. Main thread
// only.

#include "hud/HudHost.h"

class CLeftPanel;
class CLeftPanelConfigFile;
class TheScript;

class TheScriptHudHost : public HudHost {
public:
    static constexpr const char* kLayoutFile = "cfg/leftpanel.cfg";

    explicit TheScriptHudHost(TheScript* script);
    ~TheScriptHudHost() override;
    TheScriptHudHost(const TheScriptHudHost&) = delete;
    TheScriptHudHost& operator=(const TheScriptHudHost&) = delete;

    CLeftPanel* Panel() { return panel; }
    CLeftPanelConfigFile* Layout() { return layout; }

    Cast* GetHudCast() override;
    int GetCurrentScreenId() override;
    bool NoToolTipsUp() override;
    void ClockTimeUp(CastMember* clock) override;
    void PlaySound(const std::string& name, int loops) override;
    void InitTarsiScreens() override;
    CGameTime* GetTimePool() override;
    Font* GetStatsFont() override;
    ButtonListener* GetPanelButtonListener() override;
    void RestartSearchScoreRoll() override;
    void SearchPickedUpZovor() override;
    void SearchPickedUpCoin() override;

private:
    TheScript* script;            // not owned; the controller owns its host
    CLeftPanelConfigFile* layout; // owned
    CLeftPanel* panel;            // owned
};
