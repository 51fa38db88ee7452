// CSearchScreen: construction, life cycle, states, input and the endings.
#include "screens/search/CSearchScreen.h"

#include <algorithm>

#include "app/Framework.h"
#include "dialogs/EndMatchDialog.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/MultiType.h"
#include "hud/CCommonDonationBox.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "media/CueCodes.h"
#include "media/ImageResources.h"
#include "media/Sound.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/MusicPlayer.h"
#include "screens/search/ANIMPROPCastMemberImage.h"
#include "screens/search/CMClueText.h"
#include "screens/search/CPenalizer.h"
#include "screens/search/CSearchConfigFile.h"
#include "screens/search/CSearchDeferredStep.h"
#include "screens/search/CSearchRewardSprite.h"
#include "screens/search/CSearchScreenAnimation.h"
#include "screens/search/CSearchScreenItem.h"
#include "screens/search/CSearchScreenLoadThread.h"
#include "screens/search/CSearchScreenProp.h"
#include "screens/search/SFXPCastMemberImage.h"
#include "screens/search/SSFXPCastMemberImage.h"
#include "screens/ScreenHost.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "sprites/CastMemberTextImage.h"
#include "state/CDKGameStateData.h"
#include "state/CGameDonations.h"
#include "state/CGameHints.h"
#include "state/CGameHintsAgent.h"
#include "state/CGameTime.h"
#include "state/GameStateHost.h"
#include "state/Map_GameStateData.h"
#include "state/SweepsRecord.h"
#include "state/ToolTipFlags.h"
#include "state/PlayerCounters.h"

namespace {

const char* const kSettingsFile = "cfg/searchscreen.cfg";
const char* const kWinLayout = "cfg/dsscomp.cfg";
const char* const kAllWinLayout = "cfg/dallsscomp.cfg";
const char* const kLossLayout = "cfg/dmini2fail.cfg";
const int kResultDialogId = 4;
const int kWinCentreY = 18;
const int kAllWinCentreY = 34;
const int kLossCentreY = 68;
const int kReadyDelayMs = 100;
const int kWalkDelayMs = 500;

} // namespace

CSearchScreen::CSearchScreen(ScreenHost* host)
    : CMTarsiScreen(host),
      settings(new CSearchConfigFile(kSettingsFile, false)),
      propQueue(std::make_shared<PropImageQueue>())
{
    SetName("CSearchScreen");
    ConfigFile* skin = screenHost->GetThemeSkin();
    winLayout = new ConfigFile(kWinLayout, skin);
    allWinLayout = new ConfigFile(kAllWinLayout, skin);
    lossLayout = new ConfigFile(kLossLayout, skin);
    for (ConfigFile* layout : {winLayout, allWinLayout, lossLayout})
        layout->AllowFlushes(false);
    AllowInput(true);
    AllowClicks(true);
    focusTick = Tick(10);
    splashTick = Tick(100);
    scoreRoll.Restart(Tick(kScoreRollMs));
    balloonTick = Tick(50);
}

bool CSearchScreen::WalkSwitchOn()
{
    const int walk = GameSwitch("vorn_hack");
    return walk == kDeveloperWalk || walk == kDiagnosticsWalk;
}

CSearchScreen::~CSearchScreen()
{
    // The controller may be gone by now (the scenes outlive it at the end of
    // the run): the balloon flags and the panel's buttons were handed back
    // when the objects were deleted, and nothing here reaches the controller.
    for (SFXPCastMemberImage* particle : senseSparkles)
        particle->DetachScreen();
    senseSparkles.clear();
    for (SSFXPCastMemberImage* particle : secondParticles)
        particle->DetachScreen();
    secondParticles.clear();
    delete ambientReader;
    ambientReader = nullptr;
    // Props may outlive the screen in its hosted scene: they stop their
    // loaders now and report to nobody afterwards.
    for (CSearchScreenProp* prop : liveProps)
        prop->DetachScreen();
    liveProps.clear();
    for (CSearchRewardSprite* reward : rewardsInFlight)
        reward->Detach();
    rewardsInFlight.clear();
    // Items in the middle of their collection stand in the game scene and
    // would cue this screen when their script ends.
    for (CSearchScreenItem* item : collecting) {
        if (Cast* scene = item->GetCast())
            scene->SafeDelete(item);
        else
            item->DeleteOnRemovedFromCast(true);
    }
    collecting.clear();
    DropResultDialog();
    // The donation box left with the objects; a screen deleted without them
    // leaves the box to its scene.
    delete hintsAgent;
    hintsAgent = nullptr;
    delete settings;
    for (CSearchConfigFile* old : retiredSettings)
        delete old;
    delete winLayout;
    delete allWinLayout;
    delete lossLayout;
}

Cast* CSearchScreen::ControllerCast()
{
    return GetScreenHost()->GetCast();
}

Uint32 CSearchScreen::Tick(int period)
{
    return GameTime::Ticks() / Uint32(period);
}

int CSearchScreen::GameSwitch(const char* key)
{
    ConfigFile* game = screenHost->GetSearchGameSettings();
    if (!game)
        return 0;
    return MultiType::ToInt(double(game->Value("game", key, 0.0)));
}

void CSearchScreen::PlaySound(const std::string& name)
{
    Sound::Play(name, nullptr);
}

void CSearchScreen::TakeTimePenalty(int seconds)
{
    // The clock takes the time itself: its effect shows and its sound plays,
    // and a stopped clock takes nothing.
    if (CCommonGameTimer* clock = GameClock())
        clock->IncreaseElapsedTime(seconds);
}

void CSearchScreen::RemoveSprite(CastMember* sprite)
{
    if (!sprite)
        return;
    RemoveFromGroup(sprite);
    sprite->DeleteOnRemovedFromCast(true);
    sprite->SetCast(nullptr);
}

void CSearchScreen::ReplaceSettings()
{
    // Clue lines made with the old reader's fonts may still be on show.
    if (settings)
        retiredSettings.push_back(settings);
    settings = new CSearchConfigFile(kSettingsFile, false);
}

void CSearchScreen::CreateClueHeaders()
{
    Cast* scene = GetCast() ? GetCast() : ControllerCast();
    if (!scene || !settings->clueHeaderFont)
        return;
    const Color black(0, 0, 0, 255);
    clueHeading = new CastMemberTextImage(scene, settings->clickCluesText, settings->clueHeaderFont,
                                          settings->clueHeaderColor, settings->clickCluesPos.x + 20,
                                          settings->clickCluesPos.y, 10, 100, 0);
    clueHeading->Justify(2, true);
    clueHeading->SetWrap(true);
    clueHeading->SetText(settings->clickCluesText, false);
    clueHeading->Justify(2, true);
    AddToGroup(clueHeading);
    cluesRemainingCaption =
        new CastMemberText(scene, settings->cluesRemainingText, settings->clueHeaderFont,
                           settings->clueListColor, settings->clueListColor, black, 150,
                           settings->cluesRemainingPos.x, settings->cluesRemainingPos.y, 10);
    cluesRemainingCaption->Justify(2, true);
    cluesRemainingCaption->SetNoShadow(true);
    cluesRemainingCount =
        new CastMemberText(scene, std::to_string(GetCluesCount()), settings->clueHeaderFont,
                           settings->clueListColor, settings->clueListColor, black, 150,
                           settings->cluesRemainingNumPos.x, settings->cluesRemainingNumPos.y, 10);
    cluesRemainingCount->Justify(2, true);
    cluesRemainingCount->SetNoShadow(true);
    AddToGroup(cluesRemainingCaption);
    AddToGroup(cluesRemainingCount);
    const bool shown = IsScreenActive();
    clueHeading->Show(shown);
    cluesRemainingCaption->Show(shown);
    cluesRemainingCount->Show(shown);
}

void CSearchScreen::CreateObjects()
{
    if (objectsCreated)
        return;
    CMTarsiScreen::CreateObjects();
    ReplaceSettings();
    CreateClueHeaders();
    penalizer = new CPenalizer(this);
    AddToGroup(penalizer);
    CreatePoolAgents();
    if (!guideLine) {
        if (Cast* scene = ControllerCast()) {
            guideLine = new CastMemberImage(scene, "img_Line", kGuideLineX, kGuideLineY, 20, false);
            AddToGroup(guideLine);
        }
    }
    if (guideLine)
        guideLine->Show(IsScreenActive());
    // A screen the resume activated before its objects existed shows the
    // coins and hints held only now.
    if (IsScreenActive())
        screenHost->RefreshCoins();
    ReadyPanel();
    BuildAmbientAnimations();
    objectsCreated = true;
    RestartBalloonSequence();
    screenHost->Counters().coinSlot = screenHost->Counters().numCoins;
    for (CSearchScreenItem* item : clueItems)
        item->SetInCollection(false);
}

void CSearchScreen::DeleteObjects()
{
    // The controller deletes the objects right before the screen; a balloon
    // shown but never closed is offered again on a later screen.
    for (Balloon& balloon : balloons)
        balloon.shownHere = false;
    for (int number : kBalloonNumbers)
        ToolTips().SetDone(number, ToolTips().Completed(number));
    TakePanelButtons(false);
    DestroyAnyClueGroupings();
    if (!objectsCreated)
        return;
    CMTarsiScreen::DeleteObjects();
    DeletePoolAgents();
    RemoveSprite(penalizer);
    penalizer = nullptr;
    UnloadSearchScreenElements();
    RemoveSprite(cluesRemainingCount);
    RemoveSprite(cluesRemainingCaption);
    RemoveSprite(clueHeading);
    cluesRemainingCount = nullptr;
    cluesRemainingCaption = nullptr;
    clueHeading = nullptr;
    while (!hintCoins.empty())
        RemoveHintCoins();
    HideHint();
    UnloadProps();
    delete ambientReader;
    ambientReader = nullptr;
    RemoveAmbientAnimations();
    objectsCreated = false;
}

void CSearchScreen::UnloadSearchScreenElements()
{
    // Jewels and coins go too: their sprites leave with the search, and a
    // list that outlived them would point at deleted sprites.
    for (const std::vector<CSearchScreenItem*>* list : {&clueItems, &jewels, &coins})
        for (CSearchScreenItem* item : *list)
            if (collecting.count(item) == 0)
                RemoveSprite(item);
    for (CSearchScreenProp* prop : props)
        RemoveSprite(prop);
    for (CSearchScreenAnimation* animation : animations)
        RemoveSprite(animation);
    clueItems.clear();
    jewels.clear();
    coins.clear();
    props.clear();
    animations.clear();
    if (ImageResources::Instance() && !locationName.empty())
        ImageResources::Purge(locationName);
    requiredIds.clear();
    collectionCounter = 0;
    clueItemsFound = 0;
    priorityCounter = kFirstPriority;
    associatedPriorities.clear();
    petsPresent.clear();
    DestroyAnyClueGroupings();
}

void CSearchScreen::OnActivateScreen(bool active)
{
    if (active) {
        if (guideLine)
            guideLine->Show();
        ReadItemStates();
        LimitClueVisibility();
        RestartBalloonSequence();
        if (penalizer)
            penalizer->Activate(true);
        ReadyPanel();
        TakePanelButtons(true);
        LoadProps();
        splashActive = true;
        readyForPlay = false;
        splashCountdown = kSplashTicks;
        splashTick = Tick(100);
        ShowMarketingLogo();
        CMTarsiScreen::OnActivateScreen(true);
        // The panel's clock shows from here but stands until the hand-over.
        if (CCommonGameTimer* clock = GameClock())
            clock->Pause();
        // A visit that starts no loader has nothing to wait for.
        if (propsLoading.empty())
            ChangeState(kStateReady, kReadyDelayMs);
    } else {
        if (guideLine)
            guideLine->Hide();
        WriteItemStates();
        LimitClueVisibility();
        RestartBalloonSequence();
        // A glowing pointer is never taken along to another screen.
        RestoreCursor();
        if (penalizer)
            penalizer->Activate(false);
        TakePanelButtons(false);
        UnloadProps();
        CMTarsiScreen::OnActivateScreen(false);
    }
}

void CSearchScreen::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    switch (state) {
    case kStateStart:
        wrongClickAllowance = kWrongClickAllowance;
        CreateObjects();
        GroupShow(true);
        if (screenHost->GetMusicPlayer().musicConfig)
            screenHost->GetMusicPlayer().PlayMusicSymbol(locationName + ":" + std::to_string(setNumber));
        if (GameSwitch("vorn_hack") != 0 || GameSwitch("show_name_and_set") != 0) {
            if (Framework* framework = GetScreenHost()->GetFramework()) {
                const std::string title = locationName + " set " + std::to_string(setNumber);
                framework->SetTitle(title.c_str(), nullptr);
            }
        }
        if (readyAfterStart) {
            readyAfterStart = false;
            ChangeState(kStateReady, 100);
        } else {
            ChangeState(kStateLoading);
        }
        break;
    case kStatePlaying:
        // The walk records this location's items and moves on to the next.
        if (WalkSwitchOn())
            screenHost->WalkSearchStep(this);
        break;
    case kStateCollecting:
    case kStateHint:
        if (state == kStateHint)
            PlaySound("AU_HINT");
        ChangeState(kStatePlaying, settings->resumeDelay);
        break;
    case kStateLost:
        LossEnding();
        break;
    case kStateWon:
        WinEnding();
        break;
    case kStateRestart:
        RunGameStep([](CDKGameStateData* game) { game->RestartLevel(); });
        break;
    case kStateContinue:
        ChangeState(kStateNextStep, 500);
        break;
    case kStateNextStep:
        PlaySound("AU_GOTO");
        RunGameStep([](CDKGameStateData* game) { game->GoNextStoryStep(); });
        break;
    case kStateMenu:
        PlaySound("AU_GOTO");
        screenHost->RequestMainMenu(500);
        break;
    case kStateReady:
        if (penalizer) {
            penalizer->Reset();
            penalizer->Activate(true);
        }
        screenHost->ShowLoadingIndicator(false, false);
        readyForPlay = true;
        StartClockWhenUncovered();
        if (WalkSwitchOn())
            ChangeState(kStatePlaying, kWalkDelayMs);
        else
            ChangeState(kStatePlaying);
        break;
    default:
        break;
    }
}

void CSearchScreen::Animate(unsigned int now)
{
    // The focus guard counts the clock's 10 ms ticks, however many a frame
    // spans, and skips every frame in which one passed.
    const Uint32 tenths = Tick(10);
    if (clickSuppression > 0 && tenths != focusTick) {
        const Uint32 passed = std::min(tenths - focusTick, kFocusMostTicksPerFrame);
        clickSuppression -= std::min(int(passed), clickSuppression);
        focusTick = tenths;
        return;
    }
    DrainPropQueue();
    CMTarsiScreen::Animate(now);
    if (splashActive) {
        const Uint32 tick = Tick(100);
        if (tick != splashTick) {
            splashTick = tick;
            if (--splashCountdown <= 0) {
                splashActive = false;
                splashCountdown = 0;
                HandOver();
            }
        }
        return;
    }
    RollScore();
    RunBalloonSequence();
    if (senseActive && screenHost->Counters().zovorSenseLevel >= 1 && GetState() != kStateLost &&
        GetState() != kStateWon)
        ZovorSenseStep();
}

void CSearchScreen::HoldInputAfterFocus()
{
    clickSuppression = kFocusSkipTicks;
    focusTick = Tick(10);
}

void CSearchScreen::TakePanelButtons(bool take)
{
    CLeftPanel* panel = screenHost->GetLeftPanel();
    if (!panel || take == panelButtonsTaken)
        return;
    ButtonListener* listener =
        take ? static_cast<ButtonListener*>(this) : screenHost->GetPanelButtonListener();
    for (CastMemberButton* slot : panel->hintSlots)
        if (slot)
            slot->SetButtonListener(listener);
    if (panel->mapButton)
        panel->mapButton->SetButtonListener(listener);
    panelButtonsTaken = take;
}

void CSearchScreen::RunGameStep(void (*step)(CDKGameStateData*))
{
    Cast* scene = ControllerCast();
    if (!scene || !screenHost->GetGameState())
        return;
    ScreenHost* owner = screenHost;
    new CSearchDeferredStep(scene, [owner, step]() {
        if (CDKGameStateData* game = owner->GetGameState())
            step(game);
    });
}

void CSearchScreen::ButtonClicked(int id, int button)
{
    if (!rewardsInFlight.empty()) {
        PlaySound("AU_MISMATCH");
        return;
    }
    if (id == kMarketingLogoId) {
        screenHost->CONTEST_HijackGameContentForContest();
        if (CCommonGameTimer* clock = GameClock())
            clock->Pause();
        if (marketingLogo)
            marketingLogo->Hide();
        return;
    }
    if (id == kBalloonDoneId) {
        BalloonDone();
        return;
    }
    // Play proper: a state change still pending (the pause after a find or
    // a hint) is not play yet.
    if (!NoToolTipsActive() || GetState() != kStatePlaying || GetNextState() != -1)
        return;
    if (id == kMapButtonId) {
        ResetToolTips();
        // The button goes on to the listener it was taken from.
        if (ButtonListener* listener = screenHost->GetPanelButtonListener())
            listener->ButtonClicked(kMapButtonId, button);
    } else if (id == kHintSlotId) {
        if (screenHost->Counters().numSpecials <= 0 || !ShowHint())
            return;
        PlaySound("AU_HINT_USE");
        const int left = screenHost->Counters().numSpecials - 1;
        screenHost->Counters().numSpecials = left;
        screenHost->RefreshHintCoins(left);
    }
}

void CSearchScreen::Cue(CastMember* member, int code, int value)
{
    CMTarsiScreen::Cue(member, code, value);
    if (code == kCueAlphaFadeEnded) {
        if (member && member->GetName() == "HintSparkle") {
            HideHint();
            ChangeState(kStatePlaying);
        }
    } else if (code == kCueScript) {
        CSearchScreenItem* item = dynamic_cast<CSearchScreenItem*>(member);
        if (!item)
            return;
        if (searchRunning) {
            const std::string& name = item->GetName();
            if (name.find("Search.") != std::string::npos && name.find(".Item:") != std::string::npos)
                CollectSearchItem(item);
        } else {
            CollectSearchItemNoBenefits(item);
        }
    } else if (code == kCueTimeCue) {
        if (!WalkSwitchOn())
            ChangeState(kStateLost);
    }
}

bool CSearchScreen::MouseDown(int x, int y, int button)
{
    if (clickSuppression <= 0 && NoToolTipsActive())
        CMTarsiScreen::MouseDown(x, y, button);
    return true;
}

void CSearchScreen::OnMouseDown(int /*x*/, int /*y*/, int /*button*/)
{
    screenHost->Counters().CountClick(false);
}

void CSearchScreen::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {}

bool CSearchScreen::Clicked(Receiver* /*receiver*/, int /*button*/)
{
    return true;
}

int CSearchScreen::DialogOwnerCurrentScreen()
{
    return screenHost->GetCurrentScreenId();
}

void CSearchScreen::DialogOwnerSetHints(int count)
{
    screenHost->Counters().numSpecials = count;
}

void CSearchScreen::DropResultDialog()
{
    // The screen owns its result dialog and deletes it here, at once: handed
    // to the scene for a later deletion, it would leak whenever that scene
    // ends first (a run closed, or screens cleared, with the dialog up). Never
    // called from the dialog's own handlers, which only ask for a state later.
    if (!resultDialog)
        return;
    EndMatchDialog* dialog = resultDialog;
    resultDialog = nullptr;
    dialog->SetHolder(nullptr);
    if (Cast* scene = dialog->GetCast()) {
        if (scene->GetDialog() == dialog)
            scene->AttachDialog(nullptr, false, false);
        // Its area is repainted; its scene forgets it when it dies below.
        dialog->SetCast(nullptr);
    }
    delete dialog;
}

void CSearchScreen::ShowResultDialog(int type, ConfigFile* layout, int centrePieceY)
{
    DropResultDialog();
    Cast* scene = GetCast() ? GetCast() : ControllerCast();
    if (!scene)
        return;
    resultDialog =
        new EndMatchDialog(type, this, layout, scene, kResultDialogId, nullptr, nullptr, centrePieceY);
    // Should the scene delete it first (a scene that dies with the dialog
    // up), the pointer is cleared.
    resultDialog->SetHolder(&resultDialog);
    resultDialog->Init(layout, "dialog");
    resultDialog->Show(0, 0, -1, -1, false);
}

void CSearchScreen::WinEnding()
{
    RestoreCursor();
    HideHint();
    winInProgress = true;
    ResetToolTips();
    // The scenery stands still under the result, where it is: taken out of
    // the scene, a flame or a sign clear of the dialog would vanish.
    StillAmbientAnimations();
    searchRunning = false;
    screenHost->GetMusicPlayer().StopAllMusic();
    if (clueHeading)
        clueHeading->Show(false);
    if (penalizer) {
        penalizer->Reset();
        penalizer->Activate(false);
    }
    screenHost->ForgetWonSearch(locationName, setNumber);
    PlaySound("AU_WIN");
    // The clock stands under the result: a time-out can no longer turn the
    // won search into a lost one.
    if (CCommonGameTimer* clock = GameClock())
        clock->Pause();
    FlushPoolAgents();
    if (screenHost->GetCurrentScreenId() != GameStateHost::kSearchScreen)
        return;
    DropResultDialog();
    if (screenHost->LevelRequirementsMet()) {
        ShowResultDialog(EndMatchDialog::kSearchWon, allWinLayout, kAllWinCentreY);
        PlaySound("AU_WIN_STING_2");
    } else {
        ShowResultDialog(EndMatchDialog::kSearchWon, winLayout, kWinCentreY);
        PlaySound("AU_WIN_STING_1");
    }
}

void CSearchScreen::LossEnding()
{
    KillToolTips();
    RestoreCursor();
    screenHost->GetMusicPlayer().StopAllMusic();
    PlaySound("AU_LOSE");
    if (penalizer) {
        penalizer->Reset();
        penalizer->Activate(false);
    }
    if (CCommonGameTimer* clock = GameClock()) {
        clock->Stop();
        // A digit caught in its roll shows the whole digit it rolls from.
        for (const std::vector<CastMemberImage*>* list : {&clock->Digits(), &clock->RedDigits()})
            for (CastMemberImage* digit : *list)
                if (digit)
                    digit->SetFrame(digit->GetFrame() % 5, 0);
    }
    if (donationBox)
        donationBox->DecreaseDonations(kLossDonations);
    FlushPoolAgents();
    ShowResultDialog(EndMatchDialog::kLost, lossLayout, kLossCentreY);
    PlaySound("AU_LOSE_STING");
}

void CSearchScreen::CreatePoolAgents()
{
    CDKGameStateData* game = screenHost->GetGameState();
    if (!game)
        return;
    if (!donationBox && game->donationsPool) {
        donationBox = screenHost->NewDonationBox();
        AddToGroup(donationBox);
    }
    if (!hintsAgent)
        hintsAgent = new CGameHintsAgent(this, game->hintsPool.get());
}

void CSearchScreen::DeletePoolAgents()
{
    if (donationBox) {
        donationBox->UnInitialize();
        RemoveSprite(donationBox);
        donationBox = nullptr;
    }
    delete hintsAgent;
    hintsAgent = nullptr;
}

void CSearchScreen::FlushPoolAgents()
{
    if (donationBox)
        donationBox->Flush();
    if (hintsAgent)
        hintsAgent->Flush();
}

void CSearchScreen::ReadyPanel()
{
    CLeftPanel* panel = screenHost->GetLeftPanel();
    if (!panel)
        return;
    if (panel->mapButton)
        panel->mapButton->SetEnabled(true);
    if (panel->shelterButton)
        panel->shelterButton->SetEnabled(true);
    if (IsScreenActive())
        screenHost->RefreshHintCoins(screenHost->Counters().numSpecials);
}

void CSearchScreen::ShowMarketingLogo()
{
    if (!marketingLogo) {
        Cast* scene = GetScreenCast();
        if (!scene)
            return;
        marketingLogo =
            new CastMemberImage(scene, "img_MarketingLogo", kMarketingLogoX, kMarketingLogoY, 50, false);
        AddToGroup(marketingLogo);
    }
    marketingLogo->Show();
    marketingLogo->SetAlpha(kMarketingLogoAlpha);
    marketingLogo->AllowInput(true);
    marketingLogo->SetID(kMarketingLogoId);
    marketingLogo->SetButtonListener(this);
    if (!MarketingLogoWanted())
        marketingLogo->Hide();
}

bool CSearchScreen::MarketingLogoWanted()
{
    if (locationName != kMarketingLocation)
        return false;
    if (SweepsRecord::ContestEntered(screenHost->GetPlayerName()))
        return false;
    // Read afresh on every visit; a missing file enables nothing.
    ConfigFile contest("cfg/contest.cfg", ConfigFile::QuietFile());
    contest.AllowFlushes(false);
    return MultiType::ToInt(double(contest.Value("contest", "enabled", 0.0))) != 0;
}

void CSearchScreen::HandOver()
{
    if (CCommonGameTimer* clock = GameClock()) {
        clock->Show();
        clock->resync = true;
        clock->running = true;
    }
    StartClockWhenUncovered();
    // A splash still up is gone within the next 1000 ms: one that fades out
    // sooner on its own keeps its fade (starting again would hold the panel's
    // clicks longer); one already put away is not brought back.
    screenHost->FadeOutLoadingSplash(kSplashFadeMs);
}

void CSearchScreen::StartClockWhenUncovered()
{
    if (!readyForPlay || splashActive)
        return;
    if (CCommonGameTimer* clock = GameClock())
        clock->Resume();
}
