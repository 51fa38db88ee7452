// The map screen: the refresh from the game state, the pages, the arrival,
// saving and the location operations (see CMapScreen.h).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/DialogSound.h"
#include "foundation/ConfigFile.h"
#include "screens/map/CMapConfigFile.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "sprites/CastMemberText.h"
#include "sprites/CastMemberTextImage.h"
#include "state/CDKGameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/StorylineConfigFile.h"
#include "screens/ScreenHost.h"

namespace {

// Rebuilds what the map shows from the saved location records and turns the buttons' state back
// into records when saving. UpdateStateData is the centre: it unlocks the buttons the records
// name, picks a selected button, and leaves the page, tabs, sand and arrows to follow from that.
// Arrival runs it through DoState after the story's locations are revealed, and may then leave at
// once for the next story step or a waiting board. Set numbers count from 1 in the records and
// from 0 inside the buttons, and the lock and unlock calls convert between them.
const int kStoryStateSearching = 1;

} // namespace

// ---- the refresh ----

void CMapScreen::ResetStateData()
{
    UpdateStateData();
}

// Works from a blank state each time, so it can be called repeatedly. Without a game state it
// still runs, with no records, zero clues and level 0.
void CMapScreen::UpdateStateData()
{
    CDKGameStateData* state = screenHost->GetGameState();
    // Points at the live list, not a copy, so the count in the debug line below is taken after
    // refused records have gone.
    std::vector<LocationSetId>* records = state && state->mapState ? &state->mapState->locationSets : nullptr;
    const bool replay = state ? state->restartFlag : false;

    if (screenHost->MapDebugging()) {
        for (CMapLocationButton* button : buttons)
            button->UnlockAllLocations();
    } else {
        // The reset must come before the records are applied. A set that is already unlocked is
        // refused, so on a second refresh without it valid records would be refused and dropped.
        for (CMapLocationButton* button : buttons)
            button->LockAllLocations();
        // Records that no button can take (an unknown location, a set out of
        // range, a set an earlier record unlocked) leave the list.
        for (size_t i = 0; records && i < records->size();) {
            const LocationSetId& record = (*records)[i];
            // The index moves on only when a record is kept. If the record at 1 of three is
            // refused and removed, the third slides into 1 and is tried next.
            if (UnlockSearchLocation(record.location, record.set, record.locked))
                ++i;
            else
                state->mapState->RemoveLocationSet(static_cast<int>(i));
        }
        // A button one of whose searches is built and finished closes whole.
        for (CMapLocationButton* button : buttons) {
            bool finished = false;
            for (const CMapLocationButton::LocationDesc& location : button->locations) {
                // Only the highest unlocked set of a location is asked about. With sets 0 and 1
                // unlocked, highest is 1 and the search asked for is set 2. With none unlocked it
                // asks for set 1.
                int highest = 0;
                for (size_t set = 0; set < location.setUnlocked.size(); ++set)
                    if (location.setUnlocked[set])
                        highest = static_cast<int>(set);
                if (screenHost->IsCachedSearchFinished(location.name, highest + 1, replay))
                    finished = true;
            }
            if (finished)
                button->LockAllLocations();
        }
    }

    const int clues = state ? state->GetCluesCount() : 0;
    if (debugText) {
        char line[128];
        std::snprintf(line, sizeof(line), "Level %d. Searches remained: %d. Clues remained: %d.",
                      state ? state->Level : 0, records ? static_cast<int>(records->size()) : 0, clues);
        debugText->SetText(line, true);
    }
    if (cluesRemainingNum)
        cluesRemainingNum->SetText(std::to_string(clues));

    for (int p = 0; p < PageCount(); ++p) {
        if (pageImages[size_t(p)])
            pageImages[size_t(p)]->Hide();
        SetTabFrame(p, IsPageAvailable(p) ? kTabOpen : kTabUnavailable);
    }
    for (CMapLocationButton* button : buttons) {
        button->Hide();
        if (button->questArrow)
            button->questArrow->Hide();
        if (button->puzzleArrow)
            button->puzzleArrow->Hide();
    }

    const int count = static_cast<int>(buttons.size());
    // A selection that is still available is kept, so a refresh does not move the player to
    // another page. Otherwise the first available button in list order takes over, and if there is
    // none the old index stays.
    if (selectedButton < 0 || selectedButton >= count || !buttons[size_t(selectedButton)]->IsAvailable()) {
        for (int i = 0; i < count; ++i) {
            if (buttons[size_t(i)]->IsAvailable()) {
                selectedButton = i;
                break;
            }
        }
    }
    const int page = CurrentPage();
    if (page >= 0 && page < PageCount()) {
        if (pageImages[size_t(page)])
            pageImages[size_t(page)]->Show();
        // Set after the loop above, so it replaces the open or unavailable frame that the page's
        // tab was given there.
        SetTabFrame(page, kTabCurrent);
    }
    ShowPageButtons(page);
}

// Falls back to page 0 when the selection is not a valid index, which also covers an empty button
// list.
int CMapScreen::CurrentPage() const
{
    if (selectedButton < 0 || selectedButton >= static_cast<int>(buttons.size()))
        return 0;
    return buttons[size_t(selectedButton)]->page;
}

void CMapScreen::ShowPageButtons(int page)
{
    for (CastMemberImage* sand : sandImages)
        sand->Hide();
    // The sand pictures are a fixed pool handed out in button order. Once they run out, further
    // revealed but unavailable buttons on the page show without one.
    size_t freeSand = 0;
    for (CMapLocationButton* button : buttons) {
        if (button->page != page) {
            button->Hide();
            continue;
        }
        button->Show();
        if (button->isRevealed && !button->IsAvailable() && freeSand < sandImages.size()) {
            CastMemberImage* sand = sandImages[freeSand++];
            sand->Show();
            // Centres the sand on the button: for a button at x 100, 80 wide, and sand 40 wide, x
            // is 100 + 40 - 20 = 120.
            sand->Move(button->GetX() + button->GetW() / 2 - sand->GetW() / 2,
                       button->GetY() + button->GetH() / 2 - sand->GetH() / 2, true);
        }
    }
    // Runs over the buttons of every page, so arrows left from the previous page go out. An
    // available button shows one kind of arrow at most: puzzle while it waits for its board, quest
    // otherwise.
    for (CMapLocationButton* button : buttons) {
        const bool here = button->page == page && button->IsAvailable();
        const bool puzzle = here && button->waitingForBoard;
        if (button->questArrow)
            button->questArrow->Show(here && !puzzle);
        if (button->puzzleArrow)
            button->puzzleArrow->Show(puzzle);
    }
}

void CMapScreen::SetTabFrame(int page, int frame)
{
    if (page >= 0 && page < PageCount() && tabImages[size_t(page)])
        tabImages[size_t(page)]->SetFrame(frame, 0);
}

int CMapScreen::TabFrame(int page)
{
    if (page < 0 || page >= PageCount() || !tabImages[size_t(page)])
        return kTabUnavailable;
    return tabImages[size_t(page)]->GetFrame();
}

bool CMapScreen::IsPageAvailable(int page) const
{
    for (const CMapLocationButton* button : buttons)
        if (button->page == page && button->IsAvailable())
            return true;
    return false;
}

// Changes only what is shown. The selected button stays as it was, so the next UpdateStateData
// returns to that button's page.
void CMapScreen::BringPageForward(int page)
{
    if (page < 0 || page >= PageCount())
        return;
    for (int i = 0; i < PageCount(); ++i) {
        if (pageImages[size_t(i)])
            pageImages[size_t(i)]->Show(i == page);
        SetTabFrame(i, i == page ? kTabCurrent : kTabOpen);
    }
    for (int i = 0; i < PageCount(); ++i) {
        if (IsPageAvailable(i))
            continue;
        // Comes after the first loop on purpose: a page with nothing available ends as
        // unavailable, even if it is the one brought forward.
        SetTabFrame(i, kTabUnavailable);
        if (tabImages[size_t(i)] && tabsAnimation)
            tabImages[size_t(i)]->ContinueAnimation(tabsAnimation, nullptr, 6, 1);
    }
    ShowPageButtons(page);
}

// ---- arrival and the developer walk ----

void CMapScreen::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    if (state == 3) {
        DialogSound::Play("AU_GOTO");
        screenHost->SwitchToNextSearchScreen();
        return;
    }
    if (state != 1)
        return;
    // Must precede the refresh, because ShowPageButtons reads isRevealed to decide where sand
    // lies.
    RevealStoryLocations();
    GroupShow(true);
    UpdateStateData();
    screenHost->ShowLoadingIndicator(false, false);
    CDKGameStateData* game = screenHost->GetGameState();
    if (!game)
        return;
    // The story moving on takes precedence over a waiting board: this returns before resumePending
    // is looked at, so the flag stays set.
    if (game->LevelState == kStoryStateSearching && game->CheckLevelRequirements()) {
        ResetToolTips();
        game->GoNextStoryStep();
        return;
    }
    if (!resumePending)
        return;
    // Cleared before the search, so the resume is tried once even when no locked record is found.
    resumePending = false;
    if (!game->mapState)
        return;
    for (size_t j = 0; j < buttons.size(); ++j) {
        for (const LocationSetId& record : game->mapState->locationSets) {
            if (record.locked && buttons[j]->HasLocation(record.location)) {
                // Copied out of the record, so the name stays valid even if the switch changes the
                // record list.
                const std::string grid = record.zovorBoardName;
                ResetToolTips();
                screenHost->SwitchToEarlyZovorBoardScreen(grid, static_cast<int>(j), true, true);
                return;
            }
        }
    }
}

void CMapScreen::RevealStoryLocations()
{
    CDKGameStateData* game = screenHost->GetGameState();
    // Also covers the level of -1 that the match-3 screen sets once the story is over.
    if (!game || game->Level < 1)
        return;
    const StorylineConfigFile story(storylinePath);
    // The storyline bounds the walk, whatever level the game state holds.
    const int last = std::min(game->Level, story.LevelsCount());
    // Walks all levels up to the current one, so places from earlier levels stay revealed. Flags
    // are only set here, never cleared.
    for (int level = 1; level <= last; ++level)
        for (const StorylineConfigFile::LocationEntry& entry : story.LocationEntries(level)) {
            if (entry.location.empty())
                continue;
            for (CMapLocationButton* button : buttons)
                if (button->HasLocation(entry.location))
                    button->isRevealed = true;
        }
}

// ---- saving and the location operations ----

void CMapScreen::SaveStateData()
{
    CDKGameStateData* state = screenHost->GetGameState();
    if (!state || !state->mapState)
        return;
    std::vector<LocationSetId>& records = state->mapState->locationSets;
    // The list is rebuilt from the buttons, not merged. A button that is not available writes
    // nothing, so its earlier records are gone after a save.
    records.clear();
    for (CMapLocationButton* button : buttons) {
        if (!button->IsAvailable())
            continue;
        for (const CMapLocationButton::LocationDesc& location : button->locations) {
            for (size_t set = 0; set < location.setUnlocked.size(); ++set) {
                if (!location.setUnlocked[set])
                    continue;
                LocationSetId record;
                record.zovorBoardName = zovorBoardLevel;
                record.location = location.name;
                // Back to counting from 1, the reverse of the step in UnlockSearchLocation: index
                // 0 is saved as set 1.
                record.set = static_cast<int>(set) + 1;
                // The waiting flag belongs to the button, so all sets saved from one button share
                // it. DoState looks for it to reopen the board.
                record.locked = button->waitingForBoard;
                record.open = button->isRevealed;
                records.push_back(record);
            }
        }
    }
}

// Releases the first waiting button in list order, whatever index is passed. The save then writes
// its records as no longer locked, so a later resume does not reopen its board.
void CMapScreen::EJBUnlockSearchLocation(int index)
{
    (void)index;
    for (CMapLocationButton* button : buttons) {
        if (button->waitingForBoard) {
            button->waitingForBoard = false;
            button->isRevealed = true;
            break;
        }
    }
    SaveStateData();
}

// False means that no button has the location or that the button refused the set. UpdateStateData
// relies on this to discard the record.
bool CMapScreen::UnlockSearchLocation(const std::string& location, int set, bool waiting)
{
    const int index = FindLocationButtonIndex(location);
    return index >= 0 && buttons[size_t(index)]->UnlockLocationSet(location, set - 1, waiting);
}

bool CMapScreen::LockSearchLocation(const std::string& location, int set)
{
    const int index = FindLocationButtonIndex(location);
    return index >= 0 && buttons[size_t(index)]->LockLocationSet(location, set - 1);
}

void CMapScreen::LockAllSearchLocations()
{
    for (CMapLocationButton* button : buttons)
        button->LockAllLocations();
}

// An unknown location also gives false, so false alone does not prove that a set is open.
bool CMapScreen::IsLocked(const std::string& location, int set)
{
    const int index = FindLocationButtonIndex(location);
    return index >= 0 && buttons[size_t(index)]->IsLocked(location, set - 1);
}

// The first button that has the location wins, and -1 means none. Callers must test for it before
// indexing.
int CMapScreen::FindLocationButtonIndex(const std::string& location)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->HasLocation(location))
            return static_cast<int>(i);
    return -1;
}
