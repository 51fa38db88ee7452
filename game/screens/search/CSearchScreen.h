#pragma once
// CSearchScreen: one search of one location set, the hidden-object screen.
// The controller builds it through its search-screen cache
// (PreLoadSearchScreenElements, LoadImageResources, LoadSearchScreenElements
// with fresh true for a new search and false for one the save file restores),
// enters its state 1 and activates it. Its state 6 is play. It reads the
// controller's clueDebugging and forced location and set, and reports found
// jewels and coins back through PickedUpZovor and PickedUpCoin.
//
// This body is minimal: a labelled picture standing for the scene, with a
// count of clues that a click drops to 0, after which the search returns to
// the map. Main thread only.

#include <SDL.h>

#include <string>
#include <vector>

#include "controller/CMTarsiScreen.h"
#include "state/Search_GameStateData.h"

class CastMemberImage;
class CSearchScreenItem;

class CSearchScreen : public CMTarsiScreen {
public:
    static constexpr int kStatePlaying = 6;
    static constexpr int kFindListCount = 3;

    explicit CSearchScreen(TheScript* script);
    ~CSearchScreen() override;

    void CreateObjects() override;
    void DeleteObjects() override;
    void DoState(int state) override;
    void Animate(unsigned int now) override;
    void ButtonClicked(int id, int button) override;
    using CMTarsiScreen::Cue;
    void Cue(CastMember* member, int code, int value) override;

    void PreLoadSearchScreenElements(const std::string& location, int set, bool replay);
    void LoadImageResources();
    void LoadSearchScreenElements(const std::string& location, int set, bool replay, bool fresh);
    // Collects, without reward, every item the item-state list marks found.
    void CullLoadedItems();
    // The items that still carry a clue.
    int GetCluesCount();
    void KillToolTips();
    bool NoToolTipsActive();
    void PickedUpCoin();
    void PickedUpZovor();

    std::string locationName; // the search location the screen was built for
    int setNumber = 0;        // counted from 1
    bool replay = false;
    std::vector<CSearchScreenItem*> items; // not owned; the hosted scene's, in screen order
    // The not-yet-collected findable items of the three find lists.
    std::vector<CSearchScreenItem*> findLists[kFindListCount];
    bool switchMarker = false;         // set by the search switch; nothing reads it
    bool collectionInProgress = false; // an item is being collected
    bool lastCollection = false;       // the last item's collection runs
    int clickSuppression = 0;          // while positive, mouse presses are ignored
    // The found flags of the location's items; copied from and back to the
    // game state's search holder.
    std::vector<SearchItemData> itemStates;
    Uint32 scoreTickLast = 0; // 50 ms ticks of the score roll
    Uint32 scoreTickNow = 0;

private:
    CastMemberImage* _picture = nullptr; // not owned; the hosted scene's
    int _stubClues = 0;
    Uint32 _lastSuppressionTick = 0;
};
