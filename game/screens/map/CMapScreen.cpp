// The map screen: layout, activation, clicks and the frame's work (see
// CMapScreen.h; the refresh and the location operations are in
// CMapScreenRefresh.cpp).
#include "screens/map/CMapScreen.h"

#include <algorithm>

#include "dialogs/DialogSound.h"
#include "hud/CCommonDonationBox.h"
#include "hud/CLeftPanel.h"
#include "hud/HudHost.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/ScreenHost.h"
#include "screens/map/CMapConfigFile.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/scarab/AI_ScarabMS.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberCursor.h"
#include "sprites/CastMemberText.h"
#include "sprites/CastMemberTextImage.h"
#include "state/CDKGameStateData.h"
#include "state/CGameDonations.h"
#include "state/Map_GameStateData.h"
#include "state/ToolTipFlags.h"

const char* const CMapScreen::kMapFile = "cfg/map.cfg";
const char* const CMapScreen::kTabsAnimationFile = "cfg/animations/Map/tabs.cfg";
const char* const CMapScreen::kStorylineFile = "cfg/storyline.cfg";

namespace {

const int kDebugX = 160;
const int kDebugY = 570;
const int kDebugPriority = 10;
const int kSandPriority = 12;
const int kBackX = 150;
const int kBackPriority = 5000;
const int kTopPriority = 10;
const int kFirstTabPriority = 110;
const int kMaskPriority = 20;
const int kMaskOffsetX = 10;
const int kMaskOffsetY = 15;
const int kPagePriority = 100;
const int kLockPriority = 35;
const int kClueTextPriority = 10;
const int kClueHeadingWidth = 115;
const int kClueRemainingWidth = 150;
const int kCompassX = 143;
const int kCompassY = 321;
const int kCompassPriority = 34;
// The compass, the unlock sprite and the animation steps run on separate clocks: 67 ms per compass
// frame here, 80 ms per unlock frame below, and 50 ms per kUnlockStepMs step.
const int kCompassFrameMs = 67;
const int kScarabPriority = 2;
const int kUnlockPriority = 7;
// Distance from the unlock sprite's top-left corner to the point of it that is laid on the
// button's centre. With a button at x 400 and 80 wide the centre is 440, so the sprite goes to x
// 377.
const int kUnlockOffsetX = 63;
const int kUnlockOffsetY = 54;
const int kUnlockFrameMs = 80;
// The fade must end before the animation does: it starts with kUnlockFadeAt (7) steps left, which
// is about 350 ms, and takes 300 ms.
const int kUnlockFadeMs = 300;
// Counted in changes of the 50 ms tick number, so ten steps last about half a second.
const int kTipSteps = 10;
const int kCentred = 2;

} // namespace

CMapScreen::CMapScreen(ScreenHost* owner)
    : CMTarsiScreen(owner),
      configPath(kMapFile),
      tabsAnimationPath(kTabsAnimationFile),
      storylinePath(kStorylineFile)
{
    SetName("CMapScreen");
    AllowInput(true);
    // Both clocks start at the present tick and second. Left at 0, they would differ from the
    // current numbers on the first frame and count a step that never elapsed.
    tipTick = GameTime::Ticks() / kUnlockStepMs;
    lastSecond = GameTime::Ticks() / 1000;
}

CMapScreen::~CMapScreen()
{
    // The layout goes first; the sand markers, scarab and unlock sprite, which DeleteObjects
    // leaves alone, follow. They go through ReleaseHosted because the scene may already have
    // dropped them, and touching them through Release would then be a use after deletion.
    if (objectsCreated)
        DeleteObjects();
    for (CastMemberImage* sand : sandImages)
        ReleaseHosted(sand);
    sandImages.clear();
    ReleaseHosted(scarab);
    scarab = nullptr;
    ReleaseHosted(unlockSprite);
    unlockSprite = nullptr;
}

// Gives up a sprite whether or not a scene holds it. With a scene, the flag is set before
// SetCast(nullptr), so that leaving the scene is what deletes the sprite; without one, nothing
// else would delete it and it is deleted here. Null is ignored. The caller must not use the
// pointer afterwards.
void CMapScreen::Release(CastMember* member)
{
    if (!member)
        return;
    member->DeleteOnRemovedFromCast(true);
    if (member->GetCast())
        member->SetCast(nullptr);
    else
        delete member;
}

void CMapScreen::ReleaseHosted(CastMember* member)
{
    // The scene may have let the sprite go already (PrepareForDestroy): only
    // a sprite it still lists is ours to release.
    Cast* hosted = GetScreenCast();
    if (!member || !hosted)
        return;
    std::list<CastMember*>& members = hosted->GetCastMembers();
    // Only the address is compared until the sprite is found in the list, so a pointer to a sprite
    // already deleted is not followed.
    if (std::find(members.begin(), members.end(), member) != members.end())
        Release(member);
}

// ---- layout ----

void CMapScreen::CreateObjects()
{
    // Guards against building the layout twice, which would append a second set of tabs and
    // buttons and lose the pointers to the first sprites.
    if (objectsCreated)
        return;
    CMTarsiScreen::CreateObjects();
    // Two scenes are in use. Sprites put in hosted belong to the map's own scene; those put in
    // game stand in the controller's scene, so they do not leave the screen with the map and have
    // to be hidden one by one (see OnActivateScreen).
    Cast* hosted = GetScreenCast();
    Cast* game = screenHost->GetCast();

    config = new CMapConfigFile(configPath, false);
    tabsAnimation = new ConfigFile(tabsAnimationPath);
    tabsAnimation->AllowFlushes(false);

    if (config->debug && config->mapFont)
        debugText = new CastMemberTextImage(hosted, "", config->mapFont, config->fontColor, kDebugX, kDebugY,
                                            kDebugPriority, 0, 0);
    // The markers survive DeleteObjects, so a rebuild finds the list filled and keeps them instead
    // of making five more.
    if (sandImages.empty()) {
        for (int i = 1; i <= kSandMarkers; ++i) {
            CastMemberImage* sand =
                new CastMemberImage(hosted, "map_sand" + std::to_string(i), 0, 0, kSandPriority, false);
            sandImages.push_back(sand);
        }
        for (CastMemberImage* sand : sandImages)
            sand->Hide();
    }
    zovorGameBack = new CastMemberImage(hosted, "img_zovorGameback", kBackX, 0, kBackPriority, false);
    mapTop = new CastMemberImage(hosted, "map_top", kBackX, 0, kTopPriority, false);

    const int pages = config->Number("Pages", "Count");
    for (int p = 0; p < pages; ++p) {
        const std::string pageSection = CMapConfigFile::PageSection(p);
        const FrPoint tabPos = config->Point("Map", CMapConfigFile::TabPosKey(p));
        const std::string tabKey = config->Text(pageSection, "TabImg");
        // A page without a tab picture still gets a null entry. The three lists tabImages,
        // tabMasks and pageImages thus stay indexed by page number, and PageCount, which is the
        // size of tabImages, stays equal to the configured count.
        tabImages.push_back(tabKey.empty() ? nullptr
                                           : new CastMemberImage(hosted, tabKey, tabPos.x, tabPos.y,
                                                                 kFirstTabPriority + p, false));
        CastMemberImage* mask = new CastMemberImage(hosted, "tabs_mask", tabPos.x + kMaskOffsetX,
                                                    tabPos.y + kMaskOffsetY, kMaskPriority, false);
        // The mask is the tab's click area rather than a picture: it is drawn almost invisible,
        // and with per-pixel testing off its whole rectangle answers. Its id carries the page, so
        // page 3 has id 503, which ButtonClicked turns back into 3.
        mask->SetAlpha(1);
        mask->SetName("MapTab");
        mask->UsePerPixelAccuracy(false);
        mask->SetID(kFirstTabId + p);
        mask->SetButtonListener(this);
        tabMasks.push_back(mask);
        const std::string pageKey = config->Text(pageSection, "MapImg");
        const FrPoint pagePos = config->Point("Map", CMapConfigFile::PagePosKey(p));
        CastMemberImage* picture = pageKey.empty() ? nullptr
                                                   : new CastMemberImage(hosted, pageKey, pagePos.x,
                                                                         pagePos.y, kPagePriority, false);
        if (picture)
            picture->Hide();
        pageImages.push_back(picture);

        const int count = config->Number(pageSection, "Locations");
        for (int l = 0; l < count; ++l) {
            const std::string section = CMapConfigFile::ButtonSection(p, l);
            const FrPoint pos = config->Point(section, "Pos");
            // Made before the button because the button's constructor takes it. It starts at the
            // button's own corner and is centred below, once the button exists and its size can be
            // asked for.
            CastMemberImage* lock = new CastMemberImage(game, CMapLocationButton::kLockedImage, pos.x, pos.y,
                                                        kLockPriority, false);
            lock->Hide();
            CMapLocationButton* button =
                new CMapLocationButton(this, p, l, config->Text(section, "Img"), lock, pos);
            // The id is taken before the push_back, so it equals 600 plus the button's index in
            // the list across all pages. ButtonClicked relies on this to find the button; the
            // eighth button made has index 7 and id 607.
            button->SetID(kFirstButtonId + static_cast<int>(buttons.size()));
            // Lays the centre of the lock picture on the centre of the button, whatever their
            // sizes. A button at x 200, 80 wide, with a lock 60 wide puts the lock at 200 + 40 -
            // 30 = 210.
            lock->Move(pos.x + button->GetW() / 2 - lock->GetW() / 2,
                       pos.y + button->GetH() / 2 - lock->GetH() / 2, true);
            // One button can stand for several locations. Their sets all start locked, so a click
            // on a fresh button finds no set to open until something unlocks one.
            const int locations = config->Number(section, "LocCount");
            for (int k = 0; k < locations; ++k)
                button->AddLocation(
                    CMapConfigFile::LocationName(config->Text(section, CMapConfigFile::LocationIdKey(k))),
                    config->Number(section, CMapConfigFile::LocationSetsKey(k)));
            buttons.push_back(button);
        }
    }

    // Without this font none of the four clue texts is made and their pointers stay null, which is
    // why OnActivateScreen tests each one before use.
    if (config->clueHeaderFont) {
        Font* font = config->clueHeaderFont;
        CastMemberTextImage** headings[] = {&cluesText1, &cluesText2};
        const std::string captions[] = {config->cluesCaption1, config->cluesCaption2};
        const FrPoint positions[] = {config->cluesPos1, config->cluesPos2};
        for (int i = 0; i < 2; ++i) {
            CastMemberTextImage* heading =
                new CastMemberTextImage(game, captions[i], font, config->clueHeaderColor, positions[i].x,
                                        positions[i].y, kClueTextPriority, kClueHeadingWidth, 0);
            heading->SetWrap(true);
            heading->SetText(captions[i], false);
            heading->Hide();
            *headings[i] = heading;
        }
        const Color shadow(0, 0, 0, 255);
        cluesRemainingText = new CastMemberText(
            game, config->cluesRemainingCaption, font, config->clueListColor, config->clueListColor, shadow,
            kClueRemainingWidth, config->cluesRemainingPos.x, config->cluesRemainingPos.y, kClueTextPriority);
        CDKGameStateData* state = screenHost->GetGameState();
        // A missing game state shows 0 clues rather than stopping the layout.
        const int clues = state ? state->GetCluesCount() : 0;
        cluesRemainingNum = new CastMemberText(game, std::to_string(clues), font, config->clueListColor,
                                               config->clueListColor, shadow, kClueRemainingWidth,
                                               config->cluesRemainingNumPos.x, config->cluesRemainingNumPos.y,
                                               kClueTextPriority);
        for (CastMemberText* text : {cluesRemainingText, cluesRemainingNum}) {
            text->Justify(kCentred, true);
            text->SetNoShadow(true);
            text->Hide();
        }
    }

    // The donation box is a widget of the left panel: it needs the controller
    // as the panel's host.
    HudHost* panelHost = screenHost;
    CDKGameStateData* state = screenHost->GetGameState();
    if (panelHost && state && state->donationsPool) {
        donationBox = new CCommonDonationBox(panelHost, state->donationsPool.get());
        donationBox->Hide();
    }

    compass = new CastMemberImage(game, "img_compass", kCompassX, kCompassY, kCompassPriority, false);
    compass->Loop(kCompassFrameMs, -1, 0, 0);
    compass->Hide();

    // Like the sand markers, the scarab outlives DeleteObjects and is made only the first time.
    if (!scarab) {
        scarab = new AI_ScarabMS(this, kScarabPriority, "img_scarabWALKING", kScarabRestX, kScarabRestY);
        scarab->Show();
    }
    objectsCreated = true;
}

void CMapScreen::DeleteObjects()
{
    if (!objectsCreated)
        return;
    CMTarsiScreen::DeleteObjects();
    if (donationBox) {
        // The box has to let go of its own parts while it is still whole; only then is it
        // released.
        donationBox->UnInitialize();
        Release(donationBox);
        donationBox = nullptr;
    }
    // ReleaseMember also sets the pointer to null, so a later activation skips the sprite and a
    // rebuild starts from a clean slate.
    ReleaseMember(cluesRemainingNum);
    ReleaseMember(cluesRemainingText);
    ReleaseMember(cluesText2);
    ReleaseMember(cluesText1);
    ReleaseMember(zovorGameBack);
    ReleaseMember(mapTop);
    ReleaseMember(compass);
    for (std::vector<CastMemberImage*>* list : {&tabImages, &tabMasks, &pageImages}) {
        while (!list->empty()) {
            Release(list->back());
            list->pop_back();
        }
    }
    // Each button leaves the list before it is taken apart. UnInitialize comes first, since it
    // drops the clue number and arrows the button owns; the lock image belongs to the map and is
    // released separately, with the button's pointer to it cleared.
    while (!buttons.empty()) {
        CMapLocationButton* button = buttons.back();
        buttons.pop_back();
        button->UnInitialize();
        Release(button->lockImage);
        button->lockImage = nullptr;
        Release(button);
    }
    ReleaseMember(debugText);
    delete tabsAnimation;
    tabsAnimation = nullptr;
    delete config;
    config = nullptr;
    objectsCreated = false;
}

// ---- activation and input ----

void CMapScreen::OnActivateScreen(bool active)
{
    // The base also shows the clock, paused, under the panel's clock face.
    CMTarsiScreen::OnActivateScreen(active);
    // From the map the panel's journal button leads to the journal.
    if (CLeftPanel* panel = screenHost->GetLeftPanel())
        if (panel->shelterButton)
            panel->shelterButton->SetEnabled(active);
    // The four clue texts stand in the controller's scene, so without this call they would stay on
    // screen after the map is left. Show(active) both shows and hides.
    CastMember* companions[] = {zovorGameBack,      mapTop,           cluesText1, cluesText2,
                                cluesRemainingText, cluesRemainingNum};
    for (CastMember* companion : companions)
        if (companion)
            companion->Show(active);
    // The compass stands in the controller's scene: it leaves with the map.
    if (compass && !active)
        compass->Hide();
    if (scarab) {
        // Park also stops a flight sound, so none outlives the map.
        scarab->Park(kScarabRestX, kScarabRestY);
        // The idle count starts over on each arrival, so seconds gathered during an earlier stay
        // do not bring the scarab in early.
        if (active)
            idleSeconds = 0;
    }
}

bool CMapScreen::MouseDown(int x, int y, int button)
{
    CastMemberAnimationManager::MouseDown(x, y, button);
    idleSeconds = 0;
    // Reports the click as handled whatever the sprites answered.
    return true;
}

bool CMapScreen::MouseMove(int x, int y, bool entering)
{
    (void)entering;
    lastPointerX = x;
    lastPointerY = y;
    idleSeconds = 0;
    // The scarab gets a fixed press at 0, 0 instead of the pointer's position: any movement at all
    // is the signal, wherever the scarab is.
    if (scarab)
        scarab->MouseDown(0, 0, 1);
    return false;
}

void CMapScreen::Cue(CastMember* member, int code, int value)
{
    (void)member;
    (void)code;
    (void)value;
}

// Starts from the last position MouseMove saw (0, 0 before the first) and replaces it with the
// cursor sprite's hot spot when the controller's scene has such a cursor. A cursor at x 300 with
// its hot spot at 4 gives 304.
void CMapScreen::PointerPosition(int& x, int& y)
{
    x = lastPointerX;
    y = lastPointerY;
    Cast* game = screenHost->GetCast();
    CastMemberCursor* cursor = game ? dynamic_cast<CastMemberCursor*>(game->GetCursor()) : nullptr;
    if (cursor) {
        x = cursor->GetX() + cursor->GetHotSpot().x;
        y = cursor->GetY() + cursor->GetHotSpot().y;
    }
}

bool CMapScreen::ClicksBlocked()
{
    if (unlockRunning)
        return true;
    // A splash that is still flagged visible but has faded to alpha 0 no longer holds clicks back.
    return loadingSplash && loadingSplash->IsVisible() && loadingSplash->GetAlpha() > 0;
}

void CMapScreen::ButtonClicked(int id, int button)
{
    (void)button;
    if (ClicksBlocked())
        return;
    // Tabs and location buttons share this handler and are told apart by id range: from 500 for
    // tabs, from 600 for buttons. The ranges stay separate only while there are at most 100 pages.
    if (id >= kFirstTabId && id < kFirstTabId + PageCount()) {
        const int page = id - kFirstTabId;
        if (TabFrame(page) == kTabUnavailable)
            return;
        DialogSound::Play("AU_DIALOG_SELECT");
        BringPageForward(page);
        return;
    }
    if (id < kFirstButtonId || id >= kFirstButtonId + static_cast<int>(buttons.size()))
        return;
    const int index = id - kFirstButtonId;
    CMapLocationButton* clicked = buttons[size_t(index)];
    DialogSound::Play("AU_DIALOG_SELECT");
    // Set before either switch, and even when the click opens nothing, because the page shown by
    // the map follows the selected button.
    selectedButton = index;
    CDKGameStateData* state = screenHost->GetGameState();
    if (state && state->mapState) {
        // The puzzle takes precedence over the search: the first locked record for a location on
        // this button opens its board, even if the button has other sets that are already
        // unlocked.
        for (const LocationSetId& record : state->mapState->locationSets) {
            if (record.locked && clicked->HasLocation(record.location)) {
                // Copied: the switch may change the list.
                const std::string grid = record.zovorBoardName;
                screenHost->SwitchToEarlyZovorBoardScreen(grid, index, true, false);
                return;
            }
        }
    }
    const LocationSetId target = clicked->GetRandomLocationSet();
    if (target.set < 0)
        return;
    // The button counts sets from 0 and the search from 1, so the button's set 2 is opened as set
    // 3.
    screenHost->SwitchToSearchScreen(target.location, target.set + 1, state ? state->restartFlag : false,
                                     false);
}

// ---- the frame's work ----

void CMapScreen::Animate(unsigned int now)
{
    CastMemberAnimationManager::Animate(now);
    if (!screenHost->ToolTips().marketingDone)
        screenHost->ToolTips().marketingDone = true;
    TipStep();
    if (unlockRunning)
        UnlockStep();
    IdleStep();
}

// Advances at most one step per frame, however many ticks went by. Ten steps end phase 0 and ten
// more end phase 1, when tip 1 is marked shown and completed. The countdown is not reloaded after
// that, so later steps set the same flags again, to no further effect.
void CMapScreen::TipStep()
{
    const Uint32 tick = GameTime::Ticks() / kUnlockStepMs;
    if (tick == tipTick)
        return;
    tipTick = tick;
    if (--tipCountdown > 0)
        return;
    if (tipPhase == 0) {
        tipCountdown = kTipSteps;
        tipPhase = 1;
    } else {
        screenHost->ToolTips().SetDone(1, true);
        screenHost->ToolTips().SetCompleted(1, true);
    }
}

void CMapScreen::ResetToolTips()
{
    // TipStep sets both flags of tip 1 together, so a tip 1 finished there is left as it is.
    for (int number = 1; number <= 2; ++number)
        if (screenHost->ToolTips().Done(number) && !screenHost->ToolTips().Completed(number))
            screenHost->ToolTips().SetDone(number, false);
}

// Calling it again while an animation runs starts over from phase 0 with the new button. From here
// until the last step ClicksBlocked refuses clicks. An index outside the list changes nothing.
void CMapScreen::StartUnlockAnimation(int buttonIndex)
{
    if (buttonIndex < 0 || buttonIndex >= static_cast<int>(buttons.size()))
        return;
    CMapLocationButton* button = buttons[size_t(buttonIndex)];
    if (!unlockSprite)
        unlockSprite = new CastMemberImage(GetScreenCast(), "img_xanim", 0, 0, kUnlockPriority, false);
    unlockSprite->SetFrame(0, 0);
    unlockSprite->Move(button->GetX() + button->GetW() / 2 - kUnlockOffsetX,
                       button->GetY() + button->GetH() / 2 - kUnlockOffsetY, true);
    unlockSprite->Show();
    button->Hide();
    unlockButtonIndex = buttonIndex;
    unlockCountdown = 8;
    unlockPhase = 0;
    unlockRunning = true;
    // One less than the current tick number: the first step comes on the next frame.
    unlockTick = GameTime::Ticks() / kUnlockStepMs - 1;
}

// Runs one step per changed tick number, so a slow frame delays the animation instead of skipping
// phases. The phases last 8, 3, 12 and 15 steps: the sprite's loop and the sound start on step 23,
// the button fades in on step 31, and step 38 ends it, about 1.9 seconds after the start.
void CMapScreen::UnlockStep()
{
    const Uint32 tick = GameTime::Ticks() / kUnlockStepMs;
    if (tick == unlockTick)
        return;
    unlockTick = tick;
    // Looked up afresh on each step, because DeleteObjects empties the list without stopping the
    // animation. With no button the phases still run to their end, so unlockRunning is cleared and
    // clicks are not blocked for good.
    CMapLocationButton* button =
        unlockButtonIndex >= 0 && unlockButtonIndex < static_cast<int>(buttons.size())
            ? buttons[size_t(unlockButtonIndex)]
            : nullptr;
    --unlockCountdown;
    switch (unlockPhase) {
    case 0:
        // Repeated on every step of this phase, so that a button or arrow shown again from
        // elsewhere meanwhile is hidden at the next step.
        screenHost->HideGoodWorkImage();
        if (button) {
            button->Hide();
            if (button->questArrow)
                button->questArrow->Hide();
            if (button->puzzleArrow)
                button->puzzleArrow->Hide();
        }
        if (unlockCountdown <= 0) {
            unlockPhase = 1;
            unlockCountdown = 3;
        }
        break;
    case 1:
        if (unlockCountdown <= 0) {
            unlockPhase = 2;
            unlockCountdown = 12;
        }
        break;
    case 2:
        if (unlockCountdown <= 0) {
            unlockPhase = 3;
            unlockCountdown = 15;
            if (unlockSprite) {
                unlockSprite->Show();
                unlockSprite->Loop(kUnlockFrameMs, 1, 0, 0);
            }
            DialogSound::Play("AU_X_REVEAL");
        }
        break;
    default:
        // The phase starts at 15 and counts down before this test, so 7 is reached on its eighth
        // step, exactly once.
        if (unlockCountdown == kUnlockFadeAt && button) {
            button->FadeShow(255, kUnlockFadeMs, nullptr);
            if (button->questArrow)
                button->questArrow->Show();
        }
        if (unlockCountdown <= 0) {
            if (unlockSprite)
                unlockSprite->Hide();
            if (button) {
                // Settles the final look after the fade: the button and its quest arrow shown, the
                // puzzle arrow hidden, since the puzzle is behind the player.
                button->Show();
                if (button->questArrow)
                    button->questArrow->Show();
                if (button->puzzleArrow)
                    button->puzzleArrow->Hide();
            }
            unlockRunning = false;
            unlockPhase = 0;
            unlockCountdown = 0;
        }
        break;
    }
}

// Counts changes of the second number, so a long frame adds one second at most. The count goes up
// only while the pointer is right of x 155; at or left of it, the count is held, not reset. Mouse
// movement and presses set it back to 0.
void CMapScreen::IdleStep()
{
    // Only the seconds the map is shown bring the beetle in.
    if (!IsScreenActive())
        return;
    const Uint32 second = GameTime::Ticks() / 1000;
    if (second == lastSecond)
        return;
    lastSecond = second;
    int x = 0;
    int y = 0;
    PointerPosition(x, y);
    if (x <= kIdleLeftEdge)
        return;
    ++idleSeconds;
    // With a limit of 30 the scarab comes on the 31st counted second, and only from its parked
    // state, so one already in flight is not sent again. Its target lies 60 left of and 50 above
    // the pointer.
    if (idleSeconds > kIdleSeconds && scarab && scarab->scarabState == SCARAB_PARKED)
        scarab->FlyInTo(x - 60, y - 50);
}
