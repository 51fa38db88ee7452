#pragma once
// CJournalScreen: the journal of the player's game, shown as two-page
// spreads of the story records earned so far. Each page has a caption, a
// text and a page number; the left page of a spread may carry the picture
// of its record's level. The previous and next arrows turn two pages, the
// close button goes back to the map (or, after the last level, on to the
// final match-3 screen). While the journal is shown the left panel carries
// a small clue list, and the ambient scarab wanders over the pages.
//
// Record ids carry meaning: the digits before the first "_" or "=" are the
// record's number n (its picture is "journal_" n); an id with "_" is a page
// of text only; "entry" n is the page the journal opens on for number n.
// The spreads pair records 0|1, 2|3, ...: a left page is an even record.
//
// The controller builds the journal once (CreateObjects, GroupShow), sets or
// clears finalPage, activates it and enters its state 1, which opens it on
// the last spread or on its entry page. State 3 (close) plays "AU_GOTO" and
// switches to the map. The journal reaches the controller through the
// screens' host.
//
// Ownership: the controller owns the screen and outlives it. The screen owns
// its layout reader; its sprites belong to their scenes (the page sprites
// and the scarab to the hosted scene, the clue list to the controller's
// scene) and DeleteObjects lets them go before the reader and its fonts.
// Main thread only.
//
// Bodies: CJournalScreen.cpp; when the journal next changes by itself, for
// the idle frame loop, in JournalDue.cpp.

#include <string>

#include "screens/CMTarsiScreen.h"
#include "screens/scarab/ScarabOwner.h"

class AI_Scarab;
class CastMemberButton;
class CastMemberImage;
class CastMemberText;
class CastMemberTextImage;
class CJournalConfigFile;
class ScreenHost;

class CJournalScreen : public CMTarsiScreen, public ScarabOwner {
public:
    // Idle pacing: the hosted scene.
    unsigned int NextDueTime(unsigned int now) override;
    // Button ids: its own three, and the left panel's hint slot.
    static constexpr int kPrevButtonId = 402;
    static constexpr int kNextButtonId = 403;
    static constexpr int kCloseButtonId = 404;
    static constexpr int kHintSlotId = 102;
    // The text of a page with a picture starts below it; a text-only page
    // starts high. The left text's x is fixed.
    static constexpr int kLeftTextX = 205;
    static constexpr int kTextOnlyY = 113;
    static constexpr int kTextUnderPictureY = 375;
    static constexpr int kPictureX = 199;
    static constexpr int kPictureY = 137;
    // Where the scarab rests off the screen, and how many of its steps it
    // waits there after each opening before it first comes in.
    static constexpr int kScarabRestX = 850;
    static constexpr int kScarabRestY = 650;
    static constexpr int kScarabFirstWaitMin = 300;
    static constexpr int kScarabFirstWaitMax = 600;

    explicit CJournalScreen(ScreenHost* host);
    ~CJournalScreen() override;

    Cast* GetScreenCast() override { return CMTarsiScreen::GetScreenCast(); }

    void CreateObjects() override;
    void DeleteObjects() override;
    void OnActivateScreen(bool on) override;
    void DoState(int state) override;
    void ButtonClicked(int id, int button) override;
    void KillToolTips() {}

    // Shows the spread that holds that record (see the header).
    void SetCurrentRecord(int index);
    // Opens the last spread: its left page is the last record when the count
    // is odd.
    void UpdateStateData();

    // The number of a record id: its digits before the first "_" or "=".
    static int RecordNumber(const std::string& id);
    // A record of text only: its id holds "_".
    static bool IsTextOnly(const std::string& id);

    bool finalPage = false; // opened in final mode, after the last level

    // ---- state (read by the tests and the controller) ----
    bool objectsCreated = false;
    int currentRecord = -1;    // the left page's record, -1 without records
    bool entryPending = false; // the next SetCurrentRecord looks for the entry page

    // ---- the sprites (null until CreateObjects; their scenes own them) ----
    CJournalConfigFile* config = nullptr; // owned
    CastMemberTextImage* clueHeaderText1 = nullptr;
    CastMemberTextImage* clueHeaderText2 = nullptr;
    CastMemberText* cluesRemainingLabel = nullptr;
    CastMemberText* cluesRemainingNumber = nullptr;
    CastMemberImage* background = nullptr;
    CastMemberImage* picture = nullptr;
    AI_Scarab* scarab = nullptr;
    CastMemberButton* prevButton = nullptr;
    CastMemberButton* nextButton = nullptr;
    CastMemberButton* closeButton = nullptr;
    CastMemberTextImage* leftCaption = nullptr;
    CastMemberTextImage* rightCaption = nullptr;
    CastMemberTextImage* leftRecordText = nullptr;
    CastMemberTextImage* rightRecordText = nullptr;
    CastMemberTextImage* leftRecordNumber = nullptr;
    CastMemberTextImage* rightRecordNumber = nullptr;

private:
    // The records of the player's journal; 0 without a game state.
    int RecordCount();
    // The record at a valid index.
    const std::string& RecordId(int index);
    // True while the controller's loading splash or indicator covers the
    // screen (visible with an alpha above 0): clicks are not taken then.
    bool CoveredBySplash();
    // The number of clues left in the level, for the left panel.
    int CluesLeft();
    void ShowClueList(bool on);
    void SetPageText(CastMemberTextImage* caption, CastMemberTextImage* text, int index);
    // Shows a page number centred on the point's x with its top at its y.
    void PlacePageNumber(CastMemberTextImage* number, int value, int centreX, int top);
    // The picture of a record number, replacing the old one.
    void ReplacePicture(int number);
    // Lets one sprite go through its scene's deferred deletion.
    static void Release(CastMember* sprite);
};
