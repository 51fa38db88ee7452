#pragma once
// CMapLocationButton: one clickable place on a page of the map. It stands for
// one or more search locations, each with a fixed number of location sets,
// and keeps one unlocked flag per set (set indices here count from 0; the
// map's own operations count from 1). A button is available while any of
// its sets is unlocked: only then is it enabled. It shows the clues left in
// its unlocked sets whose searches are built, carries a quest arrow and a
// puzzle arrow (the map shows one of them), and takes a locked look (the
// "map_locked" picture, kept by lockImage while not shown) while its
// location waits for a jewel-board puzzle.
//
// Ownership: the map creates the button in its own scene and deletes it
// (UnInitialize first); lockImage belongs to the map too. The button owns
// its clue number and its two arrows, which UnInitialize lets go. Main
// thread only.

#include <string>
#include <vector>

#include "foundation/FrPoint.h"
#include "sprites/CastMemberButton.h"
#include "state/LocationSetId.h"

class CastMemberTextImage;
class CMapScreen;

class CMapLocationButton : public CastMemberButton {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    static constexpr int kPriority = 40;
    static constexpr int kCluesPriority = 39;
    static constexpr int kArrowPriority = 20;
    static constexpr int kCluesWidth = 64;
    // The hit box of the locked look, from the button's top-left corner.
    static constexpr int kLockedHitSize = 60;
    static const char* const kLockedImage;
    static const char* const kBaseCampImage;
    static const char* const kQuestArrowImage;
    static const char* const kPuzzleArrowImage;

    struct LocationDesc {
        std::string name;
        std::vector<bool> setUnlocked; // one flag per set, all false when added
    };

    // The button of a page's location index (which names its section
    // "Page%d_Loc%d" of the map's configuration), showing the image at the
    // position; its id is a placeholder until the map gives it one.
    CMapLocationButton(CMapScreen* map, int page, int locationIndex, const std::string& imageKey,
                       CastMemberImage* lockImage, FrPoint position);
    ~CMapLocationButton() override;

    void AddLocation(const std::string& name, int setCount);
    bool HasLocation(const std::string& name) const;
    int FindLocationIndex(const std::string& name) const;
    std::string GetLocationId(int i) const;
    int GetLocationSetsCount(int i) const;
    bool GetLocationSetState(int i, int set) const;
    // True only for a listed location, a set within its sets, still locked.
    bool IsLocked(const std::string& name, int set) const;
    bool IsAvailable() const;
    // Sets waitingForBoard to waiting, whatever follows; then unlocks the set
    // when it is a locked set of a listed location, enables the button,
    // updates its clue number and answers true.
    bool UnlockLocationSet(const std::string& name, int set, bool waiting);
    // Locks an unlocked set of a listed location; the last one disables the
    // button.
    bool LockLocationSet(const std::string& name, int set);
    // Every set unlocked; nothing waits afterwards.
    void UnlockAllLocations();
    void LockAllLocations();
    // What a click opens: the first location with an unlocked set and its
    // lowest unlocked set (from 0); "" and -1 when the button is unavailable.
    LocationSetId GetRandomLocationSet() const;
    // The clues left in the unlocked sets whose searches are built; an empty
    // text when there are none.
    void UpdateRemainedCluesText();
    // The clues that UpdateRemainedCluesText counts.
    int CountRemainedClues() const;
    // Lets the clue number and the arrows go (the scene deletes them).
    void UnInitialize();
    // True while the button shows the locked look.
    bool ShowsLockedLook();

    // ---- CastMember ----
    // Waiting: the locked look; revealed: the button's own picture; neither:
    // hidden. The clue number shows on revealed buttons only.
    CastMember* Show() override;
    using CastMemberButton::Show;
    CastMember* Hide() override;
    // The locked look of a waiting button answers in a 60 by 60 box at its
    // top-left corner, whatever its pixels.
    bool OnPixel(int x, int y) override;

    CastMemberImage* lockImage; // not owned; the map's, holds the picture the button does not show
    bool waitingForBoard = false;
    bool isRevealed = false; // the location is open on the map
    bool inCurrentLevel = false;
    CMapScreen* mapScreen; // not owned; the map owns its buttons
    int page;
    CastMemberTextImage* cluesText = nullptr; // owned (deleted through its scene)
    CastMemberImage* questArrow = nullptr;    // owned (deleted through its scene)
    CastMemberImage* puzzleArrow = nullptr;   // owned (deleted through its scene)
    std::vector<LocationDesc> locations;

private:
    // Swaps the pictures of the button and lockImage, keeping the centre.
    void ExchangePictures();
};
