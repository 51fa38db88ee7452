#pragma once
// A recording ScreenHost for the search screen's rules: it keeps the
// counters a controller would keep (under the names the tests use), answers
// the questions from plain fields the test sets, and records in order every
// call that changes something, as "Name" or "Name:argument", and each slice
// of pending points that reaches the score. It stands on the test's own
// scene, without a framework object.

#include <map>
#include <string>
#include <vector>

#include "screens/ScreenHost.h"
#include "screens/MusicPlayer.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/ButtonListener.h"
#include "state/ScoreRoll.h"
#include "state/GameStateHost.h"
#include "state/PlayerCounters.h"
#include "state/ToolTipFlags.h"

namespace searchtest {

class RecordingSearchHost : public ScreenHost, public ButtonListener {
public:
    explicit RecordingSearchHost(Cast* scene) : _scene(scene)
    {
        counters.intuitionLevel = 2;
        counters.scoreWatch.Set([this] {
            banked.push_back(score - _scored);
            _scored = score;
        });
    }

    Cast* GetHudCast() override { return _scene; }
    Framework* GetFramework() override { return nullptr; }
    Cast* GetCast() override { return _scene; }
    void DriveGameTimer(CMTarsiScreen* screen, bool on) override
    {
        (void)screen;
        Record("DriveGameTimer", on ? 1 : 0);
    }

    int GetCurrentScreenId() override { return currentScreen; }
    CMTarsiScreen* GetCurrentSearchScreen() override { return currentSearch; }
    bool GetForcedSearch(std::string& location, int& set) override
    {
        if (forcedLocation.empty())
            return false;
        location = forcedLocation;
        set = forcedSet;
        return true;
    }
    PlayerCounters& Counters() override { return counters; }
    void AddZovor() override { Record("AddZovor"); }
    void CountFoundCoin() override { Record("CountFoundCoin"); }
    void RefreshHintCoins(int count) override { Record("RefreshHintCoins", count); }
    void FoundPet(const std::string& petId, const std::string&, int) override { Record("FoundPet", petId); }
    // The panel buttons' own listener: the map button a search passes on.
    ButtonListener* GetPanelButtonListener() override { return this; }
    void ButtonClicked(int id, int button) override
    {
        if (id == CSearchScreen::kMapButtonId)
            Record("MapButtonClicked", button);
    }
    MusicPlayer& GetMusicPlayer() override { return music; }
    ToolTipFlags& ToolTips() override { return toolTips; }
    void ShowLoadingIndicator(bool show, bool) override { Record("ShowLoadingIndicator", show ? 1 : 0); }
    void FadeOutLoadingSplash(int ms) override { Record("FadeOutLoadingSplash", ms); }
    void ForgetWonSearch(const std::string& location, int set) override
    {
        Record("ForgetWonSearch", location + ":" + std::to_string(set));
    }
    bool LevelRequirementsMet() override { return levelDone; }
    void RequestMainMenu(int delayMs) override { Record("RequestMainMenu", delayMs); }

    // Calls of that name, counted.
    int Count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& call : calls)
            n += call == name || call.compare(0, name.size() + 1, name + ":") == 0 ? 1 : 0;
        return n;
    }

    int currentScreen = GameStateHost::kSearchScreen;
    CSearchScreen* currentSearch = nullptr;
    std::string forcedLocation;
    int forcedSet = 1;
    MusicPlayer music; // no table: it plays nothing
    PlayerCounters counters;
    int& clicks = counters.levelClicks;
    int& successfulClicks = counters.levelSuccessfulClicks;
    int& pendingScore = counters.pendingScore;
    int& score = counters.score;
    std::vector<int> banked; // each hand-over of pending points to the score
    int& numCoins = counters.numCoins;
    int& numSpecials = counters.numSpecials;
    int& intuitionLevel = counters.intuitionLevel;
    int& coinSlot = counters.coinSlot;
    bool toolTipsOn = false;
    ToolTipFlags toolTips{toolTipsOn};
    bool levelDone = false;
    std::vector<std::string> calls;

private:
    void Record(const std::string& name) { calls.push_back(name); }
    void Record(const std::string& name, int value) { calls.push_back(name + ":" + std::to_string(value)); }
    void Record(const std::string& name, const std::string& value) { calls.push_back(name + ":" + value); }

    Cast* _scene;    // not owned; the test's
    int _scored = 0; // the score the last slice left
};

} // namespace searchtest
