// TheScript: moving between the game's screens. A switch to the map, the
// journal, the match-3 board or a search screen that is not current records
// its target and fades the loading splash in over 500 ms; when the splash is
// opaque the same switch runs again as the arrival (every screen down, the
// target set up, its music, on the map the save file) and the splash fades
// out over 1000 ms. A search screen opens one frame later, through state
// 107. The cut-scene, the jewel board and the two final switches change at
// once. Every step skips a screen or panel sprite that does not exist.
#include "controller/MyFadeOutCastMemberImage.h"
#include "controller/TheScript.h"
#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "hud/COINPARTICLECastMemberImage.h"
#include "media/Channel.h"
#include "media/Music.h"
#include "platform/Platform.h"
#include "scene/Cast.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "state/CDKGameStateData.h"
#include "state/StorylineConfigFile.h"
#include "state/CGameTime.h"
#include "state/Journal_GameStateData.h"
#include "state/Map_GameStateData.h"
#include "state/SweepsRecord.h"

namespace {

const char* const kSplashImage = "img_loading_splash";
const char* const kCongratsImage = "img_congrats";
const char* const kMenuFile = "cfg/menu.cfg";
const int kSplashPriority = 5;
const unsigned kSplashInMs = 500;
const unsigned kSplashOutMs = 1000;
const unsigned kSplashOutCachedMs = 2000;
const int kCongratsXY = 50;
const int kCongratsPriority = 10;
const int kFinalTickMs = 50;

void Enable(CastMemberButton* button, bool on)
{
    if (button)
        button->SetEnabled(on);
}

void ShowSprite(CastMember* sprite, bool on)
{
    if (sprite)
        sprite->Show(on);
}

// Shows or hides both digit lists of every clock of the time pool.
void ShowClockDigits(CDKGameStateData* state, bool on)
{
    if (!state || !state->timePool)
        return;
    for (int i = 0; i < state->timePool->NumTimers(); ++i) {
        // The pool hands out its timers by a more general type; one that is not a CCommonGameTimer
        // gives null here and is passed over.
        CCommonGameTimer* clock = dynamic_cast<CCommonGameTimer*>(state->timePool->GetTimer(i));
        if (!clock)
            continue;
        for (CastMemberImage* digit : clock->Digits())
            ShowSprite(digit, on);
        for (CastMemberImage* digit : clock->RedDigits())
            ShowSprite(digit, on);
    }
}

} // namespace

// Passes the request to the panel and then applies it to the controller's own indicator, because
// the panel hands its pointer over in InitCastMembers and holds none afterwards.
void TheScript::ShowLoadingIndicator(bool show, bool /*flag*/)
{
    if (CLeftPanel* panel = GetLeftPanel())
        panel->ShowLoadingIndicator(show);
    if (!loadingIndicator)
        return;
    // Set when hiding too, so the next Show finds the indicator opaque whatever alpha it was left
    // with.
    loadingIndicator->SetAlpha(255);
    loadingIndicator->Show(show);
}

// Takes every screen down and leaves the panel bare: map and shelter buttons and hint slots
// disabled, coins hidden, loading indicator up. CurrentScreen is not touched. Whoever calls this
// must set the new screen and switch back on the panel parts that screen uses.
void TheScript::HideScreens()
{
    ShowLoadingIndicator(true);
    music.StopMusic();
    // Emptied along with the stop, so that no piece queued for the old screen is left to follow
    // the new screen's music.
    music.musicQueue.clear();
    Channel::StopAll();
    if (CLeftPanel* panel = GetLeftPanel()) {
        Enable(panel->mapButton, false);
        Enable(panel->shelterButton, false);
        for (CastMemberButton* slot : panel->hintSlots)
            Enable(slot, false);
        for (CastMemberImage* coin : panel->panelCoins)
            ShowSprite(coin, false);
    }
    if (zovorBoardScreen) {
        zovorBoardScreen->KillToolTips();
        zovorBoardScreen->GroupShow(false);
        zovorBoardScreen->ActivateScreen(false);
    }
    if (match3Screen) {
        match3Screen->KillToolTips();
        match3Screen->GroupShow(false);
        match3Screen->ActivateScreen(false);
    }
    // A journal in the middle of a fade is left shown and active; hiding it here would cut the
    // fade short.
    if (journalScreen && !journalScreen->Fading()) {
        journalScreen->GroupShow(false);
        journalScreen->ActivateScreen(false);
    }
    if (mapScreen) {
        mapScreen->KillToolTips();
        mapScreen->GroupShow(false);
        // The compass and the location buttons are hidden one by one besides the group. The map's
        // arrival brings them back the same way: the compass by itself, the buttons page by page
        // in PlaceMapMarkers.
        ShowSprite(mapScreen->compass, false);
        for (CMapLocationButton* button : mapScreen->buttons)
            ShowSprite(button, false);
        mapScreen->ActivateScreen(false);
    }
    if (searchScreen) {
        searchScreen->KillToolTips();
        searchScreen->GroupShow(false);
        searchScreen->ActivateScreen(false);
    }
    if (cutsceneScreen) {
        cutsceneScreen->GroupShow(false);
        cutsceneScreen->ActivateScreen(false);
    }
}

// ---- the loading splash ----

namespace {

// The fading request: the target is recorded and the splash fades in from
// transparent; a request during a fade-in replaces the target.
void MakeSplash(TheScript* script)
{
    // One splash serves all switches, so an existing one is kept. Without a scene none is made and
    // loadingSplash stays null, which FadeSplashIn and the arrival both allow for.
    if (script->loadingSplash || !script->GetCast())
        return;
    script->loadingSplash = new MyFadeOutCastMemberImage(script, kSplashPriority, kSplashImage, 0, 0);
    script->loadingSplash->Hide();
}

void FadeSplashIn(TheScript* script, int target)
{
    MakeSplash(script);
    // Recorded before the fade, since LoadingSplashAlpha reads it to pick the arrival.
    // CurrentScreen stays on the old screen meanwhile; the difference between the two is what
    // marks a switch as under way.
    script->targetScreen = target;
    if (MyFadeOutCastMemberImage* splash = script->loadingSplash) {
        splash->Show();
        splash->SetAlpha(0);
        splash->FadeIn(255, kSplashInMs, nullptr);
    } else {
        // Without a scene there is nothing to fade: the arrival runs now.
        script->LoadingSplashAlpha(255);
    }
}

} // namespace

// Acts on the two ends of a fade only: 255 carries out the recorded switch, 0 clears up after it.
// Values between them do nothing.
void TheScript::LoadingSplashAlpha(int alpha)
{
    if (alpha == 255) {
        // Once the arrival has run the two are equal, so a further 255 for the same target does
        // not set the screen up a second time.
        if (CurrentScreen == targetScreen)
            return;
        // Rearms the branch for alpha 0. Going from the map to the cut-scene and back, for
        // example, splashHiddenScreen would still hold the map, as the cut-scene uses no splash,
        // and the second arrival's clean-up would be skipped.
        splashHiddenScreen = -1;
        // Has to come before the switch below: each of those methods compares CurrentScreen with
        // its own screen and would start another fade, not arrive, if it still found the old one.
        CurrentScreen = targetScreen;
        switch (targetScreen) {
        case kMatch3Screen:
            SwitchToZelmoraScreen(match3LevelName, true, match3Flag);
            break;
        case kMapScreen:
            SwitchToMapScreen(true);
            break;
        case kJournalScreen:
            if (gameState)
                gameState->BeenToJournal = true;
            // While this is set, the map switches leave out ResetStateData.
            journalOpened = true;
            SwitchToJournalScreen(true);
            break;
        case kSearchScreen:
            // Only the first half of the arrival: it clears the stage and asks for the state
            // change. The splash below starts fading out before SwitchToSearchScreenSecond has put
            // the screen up.
            SwitchToSearchScreen(pendingSearchLocation, pendingSearchSet, pendingSearchReplay,
                                 pendingSearchFlag);
            break;
        default:
            break;
        }
        if (loadingSplash) {
            loadingSplash->Show();
            loadingSplash->SetAlpha(255);
            loadingSplash->FadeHide(kSplashOutMs, nullptr);
        }
    } else if (alpha == 0) {
        // A zero that comes before the arrival finds the target not yet current and is ignored.
        // The second test lets the clean-up run once for each arrival.
        if (CurrentScreen == targetScreen && CurrentScreen != splashHiddenScreen) {
            splashHiddenScreen = CurrentScreen;
            if (loadingSplash) {
                loadingSplash->Hide();
                loadingSplash->SetAlpha(0);
            }
            // The screen left behind has freed its pictures by now: what the
            // allocator keeps of them goes back to the system.
            platform::ReleaseFreeMemory();
        }
    }
}

// ---- the arrivals ----

namespace {

// The tool-tips of the board screen that is current.
void KillBoardToolTips(TheScript* script)
{
    // Goes by CurrentScreen, so a switch calls it before changing that. The map is not among the
    // cases; HideScreens clears its tool-tips.
    switch (script->CurrentScreen) {
    case TheScript::kZovorBoardScreen:
        if (script->zovorBoardScreen)
            script->zovorBoardScreen->KillToolTips();
        break;
    case TheScript::kSearchScreen:
        if (script->searchScreen)
            script->searchScreen->KillToolTips();
        break;
    case TheScript::kMatch3Screen:
        if (script->match3Screen)
            script->match3Screen->KillToolTips();
        break;
    default:
        break;
    }
}

// Hides every marker, shows the buttons of the shown page and puts a marker
// on each open button there that is not a location of the current level.
void PlaceMapMarkers(CMapScreen* map)
{
    if (!map)
        return;
    // All are hidden first because a hidden marker is what the loop below takes as free. One left
    // visible from the last placing would be lost to this one.
    for (CastMemberImage* marker : map->sandImages)
        ShowSprite(marker, false);
    int page = 0;
    // Without a valid selection page 0 is shown; the range test keeps an index of -1 or one past
    // the end away from the vector.
    if (map->selectedButton >= 0 && map->selectedButton < static_cast<int>(map->buttons.size()))
        page = map->buttons[static_cast<size_t>(map->selectedButton)]->page;
    for (CMapLocationButton* button : map->buttons) {
        if (button->page != page)
            continue;
        button->Show();
        if (!button->isRevealed || button->inCurrentLevel)
            continue;
        // Takes the first free marker. If the page has more open buttons than there are markers,
        // the later buttons go without.
        for (CastMemberImage* marker : map->sandImages) {
            if (!marker || marker->IsVisible())
                continue;
            marker->Show();
            // Centres the marker on the button: with the button at x 100 and 60 wide and a marker
            // 20 wide, x becomes 100 + 30 - 10 = 120. The height works the same way.
            marker->Move(button->GetX() + button->GetW() / 2 - marker->GetW() / 2,
                         button->GetY() + button->GetH() / 2 - marker->GetH() / 2, true);
            break;
        }
    }
}

// What every arriving screen starts with: the other screens hidden, the
// hint slots in their grid, the coins and slots drawn afresh.
void ClearStageForArrival(TheScript* script)
{
    // First, because it hides the coins and disables the slots; run after the refreshes it would
    // undo them.
    script->HideScreens();
    script->PlaceHintSlots();
    script->RefreshCoins();
    script->RefreshHintCoins(script->counters.numSpecials);
}

} // namespace

// Covers these four screens whichever is current, unlike KillBoardToolTips, so it also suits
// leaving the game altogether.
void TheScript::KillScreensToolTips()
{
    if (searchScreen)
        searchScreen->KillToolTips();
    if (mapScreen)
        mapScreen->KillToolTips();
    if (match3Screen)
        match3Screen->KillToolTips();
    if (zovorBoardScreen)
        zovorBoardScreen->KillToolTips();
}

// Runs twice for one switch: from another screen it only starts the fade, and LoadingSplashAlpha
// calls it again with CurrentScreen already set. Called while the map is current, it goes straight
// through the arrival with no splash.
void TheScript::SwitchToMapScreen(bool /*flag*/)
{
    KillBoardToolTips(this);
    if (CurrentScreen != kMapScreen) {
        FadeSplashIn(this, kMapScreen);
        return;
    }
    ClearStageForArrival(this);
    RefreshCoins();
    previousScreen = CurrentScreen;
    CurrentScreen = kMapScreen;
    if (mapScreen) {
        // The map waits with its clicks while the splash still covers it.
        mapScreen->loadingSplash = loadingSplash;
        if (!journalOpened)
            mapScreen->ResetStateData();
        mapScreen->ChangeState(1);
        mapScreen->ActivateScreen(true);
        ShowSprite(mapScreen->compass, true);
    }
    music.PlayMusicSymbol("map");
    RefreshHintCoins(counters.numSpecials);
    // Brings the buttons in line with the saved records before PlaceMapMarkers reads isRevealed;
    // the other way round the markers would follow the old flags. If several records match one
    // button, the last in the list decides.
    if (mapScreen && gameState && gameState->mapState)
        for (const LocationSetId& record : gameState->mapState->locationSets)
            for (CMapLocationButton* button : mapScreen->buttons)
                if (button->HasLocation(record.location))
                    button->isRevealed = record.open;
    PlaceMapMarkers(mapScreen);
    if (gameState)
        gameState->SaveState();
}

void TheScript::SwitchToMapScreenAndUnlockLocation(int buttonIndex)
{
    KillBoardToolTips(this);
    PlaceHintSlots();
    RefreshCoins();
    RefreshHintCoins(counters.numSpecials);
    // Unlocked before the switch, so the arrival and the save at its end come after it, whether
    // they happen inside the next call or once the splash is opaque.
    if (mapScreen)
        mapScreen->EJBUnlockSearchLocation(buttonIndex);
    // From another screen this returns as soon as the fade has begun, and the lines below then run
    // ahead of the arrival. If the map is current, or there is no splash to fade, the arrival is
    // already done by then.
    SwitchToMapScreen(true);
    if (mapScreen)
        mapScreen->StartUnlockAnimation(buttonIndex);
    RefreshHintCoins(counters.numSpecials);
    RefreshCoins();
    RefreshHintCoins(counters.numSpecials);
    RefreshCoins();
    if (mapScreen && !journalOpened)
        mapScreen->ResetStateData();
    PlaceMapMarkers(mapScreen);
}

void TheScript::SwitchToZelmoraScreen(const std::string& levelName, bool reset, bool resume)
{
    if (CurrentScreen != kMatch3Screen) {
        // Kept for the arrival, which has no other way to learn the level and whether to resume
        // it.
        match3LevelName = levelName;
        match3Flag = resume;
        FadeSplashIn(this, kMatch3Screen);
        return;
    }
    ClearStageForArrival(this);
    RefreshCoins();
    previousScreen = CurrentScreen;
    CurrentScreen = kMatch3Screen;
    // The set-up tops a short clock up for the board's start; a board
    // resumed on the clock its save kept got its time when it started.
    CGameTime* clock = gameState ? gameState->timePool.get() : nullptr;
    // A clock here implies a gameState, so the flag can be read without another test. The base
    // time is noted before SetUpGrid and written back after it; in every other case the value the
    // set-up leaves stands.
    const bool keepClock = resume && clock && gameState->clockAsLeft;
    const int keptBase = keepClock ? clock->GetBaseTime() : 0;
    if (match3Screen) {
        match3Screen->SetUpGrid(levelName, counters.zovorBoardLevel, true);
    } else {
        match3Screen = new CMatch3(this);
        match3Screen->CreateObjects();
        match3Screen->SetUpGrid(levelName, counters.zovorBoardLevel, true);
        match3Screen->GroupShow(true);
    }
    if (keepClock)
        clock->SetBaseTime(keptBase);
    // Resume outranks reset. The splash's arrival passes reset as true each time, so a resumed
    // board comes here with both set: it gets kStateResumedBoard and its state data is not reset.
    int start = CMatch3::kStateNewBoard;
    if (resume)
        start = CMatch3::kStateResumedBoard;
    else if (reset)
        match3Screen->ResetStateData();
    match3Screen->ChangeState(start);
    match3Screen->ActivateScreen(true);
    music.PlayMusicSymbol("zelmora");
    RefreshHintCoins(counters.numSpecials);
}

// Puts the match-3 board up as the current screen without a fade. On return match3Screen exists,
// which both callers rely on, but no grid has been set up and the group is not shown yet; that is
// left to them.
void TheScript::ShowMatch3AtOnce()
{
    HideScreens();
    PlaceHintSlots();
    previousScreen = CurrentScreen;
    CurrentScreen = kMatch3Screen;
    MakeSplash(this);
    if (loadingSplash)
        loadingSplash->Hide();
    // The board exists from the level played; a resumed game builds it here.
    if (!match3Screen) {
        match3Screen = new CMatch3(this);
        match3Screen->CreateObjects();
    }
}

void TheScript::SwitchToZelmoraScreenFinal()
{
    ShowMatch3AtOnce();
    // Level counts from 1 and may stand past the end of the story: with 12 levels, 13 skips the
    // won board, while the rest of the final screen still opens.
    if (gameState && gameState->Level >= 1 && gameState->Level <= gameState->storyline.LevelsCount())
        match3Screen->ShowLastBoardWon(gameState->storyline.MiniGame(gameState->Level),
                                       counters.zovorBoardLevel);
    match3Screen->GroupShow(true);
    match3Screen->ChangeState(CMatch3::kStateNewBoard);
    match3Screen->ActivateScreen(true);
    match3Screen->finalFlag = true;
    // Time is counted in steps of 50 from here: a GetTicks of 10030 gives step 200, and the next
    // one due is 201.
    match3Screen->finalTick = CastMember::GetTicks() / kFinalTickMs;
    match3Screen->finalNextTick = match3Screen->finalTick + 1;
    if (Cast* scene = match3Screen->GetCast()) {
        CastMemberImage* congrats =
            new CastMemberImage(scene, kCongratsImage, kCongratsXY, kCongratsXY, kCongratsPriority, false);
        match3Screen->congratulationImage = congrats;
        // It joins the group after GroupShow(true) has run and therefore needs its own Show; from
        // then on it goes down with the board's group.
        match3Screen->AddToGroup(congrats);
        congrats->Show();
    }
    match3Screen->finalCountdown = CMatch3::kFinalCountdownTicks;
    ShowSprite(match3Screen->skipButton, false);
}

// Puts the story back to the end of the won level and opens its skills dialog again; false means
// that nothing was reopened and the caller carries on as usual. Needs a gameState, which is used
// untested.
bool TheScript::ReopenDueSkills()
{
    CDKGameStateData& state = *gameState;
    // Cleared before the checks, so a refused attempt is not tried again.
    state.skillsDue = false;
    // Saved at the start of the level after the won board: the story stands
    // at that board's end again, which the skills dialog's continue leaves.
    const int won = state.Level - 1;
    // With Level 5 and LevelState 0 the won level is 4, which passes if the story has at least 5
    // levels. The story's last level is excluded, and so is Level 1, which has none before it.
    // Level and LevelState change only after this test.
    if (state.LevelState != 0 || won < 1 || won >= state.storyline.LevelsCount())
        return false;
    state.Level = won;
    state.LevelState = 3;
    ShowMatch3AtOnce();
    match3Screen->GroupShow(true);
    match3Screen->ChangeState(CMatch3::kStateNewBoard);
    match3Screen->ActivateScreen(true);
    ShowSprite(match3Screen->skipButton, false);
    match3Screen->ReopenSkillsDialog(state.storyline.MiniGame(won), counters.zovorBoardLevel);
    RefreshHintCoins(counters.numSpecials);
    return true;
}

// Changes at once, so there is no request pass and no test of CurrentScreen: each call is a full
// arrival.
void TheScript::SwitchToEarlyZovorBoardScreen(const std::string& level, int buttonIndex, bool fresh,
                                              bool resume)
{
    ClearStageForArrival(this);
    previousScreen = CurrentScreen;
    CurrentScreen = kZovorBoardScreen;
    if (zovorBoardScreen) {
        zovorBoardScreen->SetUpGrid(level);
        // An existing screen gets the button index here; a new one takes it through its
        // constructor.
        zovorBoardScreen->locationIndex = buttonIndex;
    } else {
        zovorBoardScreen = new CEarlyZovorBoardScreen(this, buttonIndex);
        zovorBoardScreen->CreateObjects();
        zovorBoardScreen->SetUpGrid(level);
    }
    zovorBoardScreen->GroupShow(true);
    int start = CEarlyZovorBoardScreen::kStateNewBoard;
    if (resume)
        start = CEarlyZovorBoardScreen::kStateResumedBoard;
    else if (fresh)
        zovorBoardScreen->ResetStateData();
    zovorBoardScreen->ChangeState(start);
    zovorBoardScreen->ActivateScreen(true);
    music.PlayMusicSymbol("ejb");
    RefreshHintCoins(counters.numSpecials);
    if (CLeftPanel* panel = GetLeftPanel()) {
        // HideScreens disabled both while the stage was cleared; this screen lets the player leave
        // by either.
        Enable(panel->mapButton, true);
        Enable(panel->shelterButton, true);
    }
}

void TheScript::SwitchToJournalScreen(bool /*flag*/)
{
    KillBoardToolTips(this);
    if (CurrentScreen != kJournalScreen) {
        FadeSplashIn(this, kJournalScreen);
        return;
    }
    ClearStageForArrival(this);
    CLeftPanel* panel = GetLeftPanel();
    if (panel) {
        ShowSprite(panel->zovorText, true);
        ShowSprite(panel->scoreText, true);
        ShowSprite(panel->zovorSplash, true);
    }
    previousScreen = CurrentScreen;
    CurrentScreen = kJournalScreen;
    if (!journalScreen) {
        journalScreen = new CJournalScreen(this);
        journalScreen->CreateObjects();
        journalScreen->GroupShow(true);
    }
    // The same screen object serves the final journal, which sets this to true, so an ordinary
    // visit has to clear it.
    journalScreen->finalPage = false;
    journalScreen->ActivateScreen(true);
    journalScreen->ChangeState(1);
    music.PlayMusicSymbol("journal");
    if (!journalOpened)
        InitTarsiScreens();
    CreateMissingPanelElements(true);
    // Comes after CreateMissingPanelElements, so that a menu button built by that call is enabled
    // too.
    if ((panel = GetLeftPanel()) != nullptr)
        Enable(panel->menuButton, true);
    RefreshHintCoins(counters.numSpecials);
    if (panel) {
        Enable(panel->mapButton, true);
        Enable(panel->shelterButton, false);
    }
    SweepsRecord::MarkIntroSeen(GetPlayerName());
}

// The closing visit to the journal: it runs at once, without a splash, adds the epilogue's records
// and leaves the panel's menu, map and shelter buttons disabled.
void TheScript::SwitchToJournalScreenFinal()
{
    ClearStageForArrival(this);
    previousScreen = CurrentScreen;
    CurrentScreen = kJournalScreen;
    if (gameState && gameState->journalState) {
        // The epilogue: the section after the last level, which no level loads.
        const StorylineConfigFile& story = gameState->storyline;
        // With 12 levels this reads section 13. The records go in before ChangeState(1) below, so
        // the journal starts with them present.
        for (const std::string& id : story.JournalRecords(story.LevelsCount() + 1))
            gameState->journalState->AddRecord(id);
    }
    if (!journalScreen) {
        journalScreen = new CJournalScreen(this);
        journalScreen->CreateObjects();
    }
    journalScreen->finalPage = true;
    journalScreen->ActivateScreen(true);
    journalScreen->ChangeState(1);
    {
        // The block lets go of the menu file as soon as the fade time is read; a missing entry
        // gives a time of 0.
        ConfigFile menu(kMenuFile, ConfigFile::QuietFile());
        Music::FadeOut(MultiType::ToInt(double(menu.Value("background", "fadetime", 0.0))));
    }
    music.PlayMusicSymbol("journal");
    CreateMissingPanelElements(false);
    CLeftPanel* panel = GetLeftPanel();
    if (panel)
        Enable(panel->menuButton, false);
    RefreshHintCoins(counters.numSpecials);
    // The cut-scene hides the digits, the score and the zovor sprites, and HideScreens does not
    // bring them back, so they are shown again here and below.
    ShowClockDigits(gameState, true);
    if (panel) {
        ShowSprite(panel->scoreText, true);
        ShowSprite(panel->zovorText, true);
        ShowSprite(panel->zovorSplash, true);
        Enable(panel->mapButton, false);
        Enable(panel->shelterButton, false);
    }
}

void TheScript::SwitchToSearchScreen(const std::string& location, int set, bool replay, bool flag)
{
    if (CurrentScreen != kSearchScreen) {
        // The pending values wait for the splash to become opaque; a newer request during the fade
        // replaces them along with the target.
        pendingSearchLocation = location;
        pendingSearchSet = set;
        pendingSearchReplay = replay;
        pendingSearchFlag = flag;
        FadeSplashIn(this, kSearchScreen);
        return;
    }
    ClearStageForArrival(this);
    CLeftPanel* panel = GetLeftPanel();
    if (panel) {
        Enable(panel->mapButton, true);
        Enable(panel->shelterButton, true);
    }
    // A second set, which carries the request over the state change to the frame in which the
    // screen is opened.
    nextSearchLocation = location;
    nextSearchSet = set;
    nextSearchReplay = replay;
    nextSearchFlag = flag;
    // Read before ChangeState replaces it; SwitchToSearchScreenSecond puts it back.
    stateBeforeSearchSwitch = GetState();
    ChangeState(APPSTATE_GAME_SEARCH_SWITCH);
    PlaceHintSlots();
    RefreshCoins();
}

void TheScript::SwitchToSearchScreenSecond(const std::string& location, int set, bool replay, bool flag)
{
    PlaceHintSlots();
    RefreshCoins();
    RefreshHintCoins(counters.numSpecials);
    // The switch state was only a stop on the way, so the one noted before it returns.
    SetState(stateBeforeSearchSwitch);
    previousScreen = CurrentScreen;
    CurrentScreen = kSearchScreen;
    CSearchScreen* cached = FindLoadedSearchScreen(location, set, replay);
    if (cached) {
        searchScreen = cached;
        searchScreen->ChangeState(1);
        // The splash has been fading since the arrival. For a screen that is already loaded it
        // starts again from opaque and takes 2000 ms, twice the usual time.
        if (loadingSplash) {
            loadingSplash->Show();
            loadingSplash->SetAlpha(255);
            loadingSplash->FadeHide(kSplashOutCachedMs, nullptr);
        }
        searchScreen->ActivateScreen(true);
        if (flag)
            searchScreen->switchMarker = true;
        return;
    }
    // Not loaded yet, so it is loaded now, within this call. The result is used untested, so
    // PreloadSearchLevel has to return a screen.
    searchScreen = PreloadSearchLevel(location, set, replay);
    searchScreen->ChangeState(1);
    searchScreen->ActivateScreen(true);
    if (CLeftPanel* panel = GetLeftPanel()) {
        Enable(panel->mapButton, true);
        Enable(panel->shelterButton, true);
    }
    if (flag)
        searchScreen->switchMarker = true;
    RefreshHintCoins(counters.numSpecials);
}

void TheScript::SwitchToCutsceneScreen(bool /*flag*/)
{
    ClearStageForArrival(this);
    previousScreen = CurrentScreen;
    CurrentScreen = kCutsceneScreen;
    // Clocks and score are taken off for the cut-scene one by one, as HideScreens leaves these
    // panel sprites alone.
    ShowClockDigits(gameState, false);
    if (CLeftPanel* panel = GetLeftPanel()) {
        ShowSprite(panel->scoreText, false);
        ShowSprite(panel->zovorText, false);
        ShowSprite(panel->zovorSplash, false);
        for (COINPARTICLECastMemberImage* pulse : panel->coinPulses)
            ShowSprite(pulse, false);
    }
    if (!cutsceneScreen) {
        cutsceneScreen = new CCutsceneScreen(this);
        cutsceneScreen->CreateObjects();
        cutsceneScreen->GroupShow(true);
    }
    cutsceneScreen->ActivateScreen(true);
    cutsceneScreen->ChangeState(1);
}

// Leaves the game for the menu. Tool-tips go while the search screens still exist, then those
// screens are destroyed and the game is saved. BumpGamesPlayed counts a game once, however often
// the player returns to the menu.
void TheScript::ReturnToMainMenu()
{
    newLevelLoaded = false;
    KillScreensToolTips();
    DestroyLoadedSearchScreens();
    if (gameState)
        gameState->SaveState();
    BumpGamesPlayed();
    // Without this, a later switch to the screen just left would find it current and take the
    // request for an arrival, skipping the fade.
    CurrentScreen = kNoScreen;
    ChangeState(APPSTATE_GAME_MENU_REQUEST);
}
