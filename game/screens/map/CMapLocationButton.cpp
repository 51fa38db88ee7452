// A location button of the map (see CMapLocationButton.h).
#include "screens/map/CMapLocationButton.h"

#include "screens/map/CMapConfigFile.h"
#include "screens/map/CMapScreen.h"
#include "sprites/CastMemberTextImage.h"
#include "state/CDKGameStateData.h"
#include "screens/ScreenHost.h"

// Keeps the locations behind one map button, each with an open flag per set, and derives from
// those flags whether the button is enabled and which clue number it shows. Opening a set enables
// the button, closing the last open one disables it, and both then recount the clues through the
// map's host. The look is decided apart from this, in Show, from waitingForBoard and isRevealed,
// by swapping pictures with lockImage. UnInitialize lets the clue text and the arrows go; the
// destructor does not.
const char* const CMapLocationButton::kLockedImage = "map_locked";
const char* const CMapLocationButton::kBaseCampImage = "map_base_camp";
const char* const CMapLocationButton::kQuestArrowImage = "img_quest_arrow";
const char* const CMapLocationButton::kPuzzleArrowImage = "img_puzzle_arrow";

namespace {

const int kProvisionalId = 599;
const int kCentredJustification = 2;

// Lets a sprite go through its scene's deferred deletion.
void Release(CastMember*& member)
{
    if (!member)
        return;
    // The flag has to be set before the sprite leaves its scene, because leaving is what triggers
    // the deletion. A sprite without a scene would never get that trigger, so it is deleted
    // directly.
    member->DeleteOnRemovedFromCast(true);
    if (member->GetCast())
        member->SetCast(nullptr);
    else
        delete member;
    member = nullptr;
}

} // namespace

// Starts disabled, since no location has been added or opened yet; only the base camp picture
// starts revealed. The map's config must already be loaded here: without it the arrows sit exactly
// at the button's position and there is no clue text. The lock image is only borrowed from the
// caller.
CMapLocationButton::CMapLocationButton(CMapScreen* map, int pageIndex, int locationIndex,
                                       const std::string& imageKey, CastMemberImage* lock, FrPoint position)
    : CastMemberButton(map->GetScreenCast(), imageKey, kProvisionalId, position.x, position.y, kPriority),
      lockImage(lock),
      isRevealed(imageKey == kBaseCampImage),
      mapScreen(map),
      page(pageIndex)
{
    SetName("MapLocation");
    SetButtonListener(map);
    SetEnabled(false);

    FrPoint cluesOffset(0, 0);
    FrPoint questOffset(0, 0);
    FrPoint puzzleOffset(0, 0);
    CMapConfigFile* config = map->config;
    if (config) {
        const std::string section = CMapConfigFile::ButtonSection(pageIndex, locationIndex);
        cluesOffset = config->Point(section, "RemainedCluesPos");
        questOffset = config->Point(section, "QuestArrowPos");
        puzzleOffset = config->Point(section, "QuestArrowXPos");
    }
    // Without a font the button shows no clue number.
    if (config && config->mapFont) {
        cluesText = new CastMemberTextImage(map->GetScreenCast(), "", config->mapFont, config->fontColor,
                                            position.x, position.y, kCluesPriority, kCluesWidth, 0);
        cluesText->Justify(kCentredJustification, true);
        // In the group, the text belongs to the button until UnInitialize takes it out again.
        AddToGroup(cluesText);
        cluesText->CenterAt(position.x + cluesOffset.x, position.y + cluesOffset.y, true);
    }
    questArrow = new CastMemberImage(map->GetScreenCast(), kQuestArrowImage, position.x + questOffset.x,
                                     position.y + questOffset.y, kArrowPriority, false);
    questArrow->Hide();
    puzzleArrow = new CastMemberImage(map->GetScreenCast(), kPuzzleArrowImage, position.x + puzzleOffset.x,
                                      position.y + puzzleOffset.y, kArrowPriority, false);
    puzzleArrow->Hide();
}

CMapLocationButton::~CMapLocationButton() = default;

void CMapLocationButton::AddLocation(const std::string& name, int setCount)
{
    LocationDesc location;
    location.name = name;
    // A negative count is treated as 0, which gives a location that can never be opened.
    location.setUnlocked.assign(static_cast<size_t>(setCount > 0 ? setCount : 0), false);
    locations.push_back(location);
}

bool CMapLocationButton::HasLocation(const std::string& name) const
{
    return FindLocationIndex(name) >= 0;
}

int CMapLocationButton::FindLocationIndex(const std::string& name) const
{
    // The first match wins, so a second location added under the same name can't be reached by
    // name.
    for (size_t i = 0; i < locations.size(); ++i)
        if (locations[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::string CMapLocationButton::GetLocationId(int i) const
{
    return i >= 0 && i < static_cast<int>(locations.size()) ? locations[size_t(i)].name : std::string();
}

int CMapLocationButton::GetLocationSetsCount(int i) const
{
    return i >= 0 && i < static_cast<int>(locations.size())
               ? static_cast<int>(locations[size_t(i)].setUnlocked.size())
               : 0;
}

bool CMapLocationButton::GetLocationSetState(int i, int set) const
{
    if (set < 0 || set >= GetLocationSetsCount(i))
        return false;
    return locations[size_t(i)].setUnlocked[size_t(set)];
}

// True only for a set that exists and is closed. An unknown name or a set out of range also gives
// false, so false does not mean the set is open.
bool CMapLocationButton::IsLocked(const std::string& name, int set) const
{
    const int i = FindLocationIndex(name);
    return i >= 0 && set >= 0 && set < GetLocationSetsCount(i) && !GetLocationSetState(i, set);
}

bool CMapLocationButton::IsAvailable() const
{
    for (const LocationDesc& location : locations)
        for (bool unlocked : location.setUnlocked)
            if (unlocked)
                return true;
    return false;
}

bool CMapLocationButton::UnlockLocationSet(const std::string& name, int set, bool waiting)
{
    // Stored before the check, so a call that opens nothing still changes how the next Show draws
    // the button.
    waitingForBoard = waiting;
    if (!IsLocked(name, set))
        return false;
    locations[size_t(FindLocationIndex(name))].setUnlocked[size_t(set)] = true;
    SetEnabled(true);
    UpdateRemainedCluesText();
    return true;
}

bool CMapLocationButton::LockLocationSet(const std::string& name, int set)
{
    const int i = FindLocationIndex(name);
    if (i < 0 || set < 0 || set >= GetLocationSetsCount(i) || !GetLocationSetState(i, set))
        return false;
    locations[size_t(i)].setUnlocked[size_t(set)] = false;
    // The button stays enabled while any set of any location is open. Once the last one closes,
    // the recount finds nothing to add and blanks the number.
    if (!IsAvailable()) {
        SetEnabled(false);
        UpdateRemainedCluesText();
    }
    return true;
}

void CMapLocationButton::UnlockAllLocations()
{
    // Copies: unlocking never changes the list, but the names must not alias
    // the records they search.
    const std::vector<LocationDesc> all = locations;
    for (const LocationDesc& location : all)
        for (size_t set = 0; set < location.setUnlocked.size(); ++set)
            UnlockLocationSet(location.name, static_cast<int>(set), false);
    // Each unlock call already clears the flag, but a button without sets makes no such call.
    waitingForBoard = false;
}

void CMapLocationButton::LockAllLocations()
{
    const std::vector<LocationDesc> all = locations;
    for (const LocationDesc& location : all)
        for (size_t set = 0; set < location.setUnlocked.size(); ++set)
            LockLocationSet(location.name, static_cast<int>(set));
}

// Takes the first open set in list order, without any random choice: with flags {closed, open} in
// the first location it returns that location and set 1. When nothing is open, set is -1 and the
// location name is left as constructed.
LocationSetId CMapLocationButton::GetRandomLocationSet() const
{
    LocationSetId result;
    result.set = -1;
    for (const LocationDesc& location : locations) {
        for (size_t set = 0; set < location.setUnlocked.size(); ++set) {
            if (location.setUnlocked[set]) {
                result.location = location.name;
                result.set = static_cast<int>(set);
                return result;
            }
        }
    }
    return result;
}

int CMapLocationButton::CountRemainedClues() const
{
    ScreenHost* host = mapScreen ? mapScreen->GetScreenHost() : nullptr;
    if (!host)
        return 0;
    CDKGameStateData* state = host->GetGameState();
    const bool replay = state ? state->restartFlag : false;
    int total = 0;
    for (const LocationDesc& location : locations) {
        for (size_t set = 0; set < location.setUnlocked.size(); ++set) {
            if (!location.setUnlocked[set])
                continue;
            // Sets count from 0 here but from 1 in the host's search, so flag 0 asks for set 1.
            // Closed sets add nothing to the total.
            total += host->SearchCluesLeft(location.name, static_cast<int>(set) + 1, replay);
        }
    }
    return total;
}

void CMapLocationButton::UpdateRemainedCluesText()
{
    if (!cluesText)
        return;
    const int total = CountRemainedClues();
    if (total >= 1)
        cluesText->SetTextNumber(total, false);
    else
        cluesText->SetText("", false);
}

void CMapLocationButton::UnInitialize()
{
    // The text leaves the group before it is released, so the group isn't left holding a sprite
    // that is going away.
    if (cluesText)
        RemoveFromGroup(cluesText);
    CastMember* members[] = {cluesText, questArrow, puzzleArrow};
    for (CastMember*& member : members)
        Release(member);
    // Release cleared only the array's copies of the pointers. The fields need clearing too, as
    // Show, Hide and the clue update test cluesText, and a repeated call must find nothing to
    // release.
    cluesText = nullptr;
    questArrow = nullptr;
    puzzleArrow = nullptr;
}

bool CMapLocationButton::ShowsLockedLook()
{
    // The two pictures are always split between the button and lockImage, so if lockImage doesn't
    // hold the locked one, the button does. Deriving this from the keys saves a separate flag that
    // could drift from what is drawn. Without a lockImage the answer is false.
    return lockImage && lockImage->GetImageResourceKey() != kLockedImage;
}

CastMember* CMapLocationButton::Show()
{
    CastMemberButton::Show();
    // Waiting takes precedence over revealed and asks for the locked look; a revealed button gets
    // its own picture back; any other button is hidden again. The swap happens only when the wrong
    // picture is on, since a second one would undo the first.
    if (waitingForBoard) {
        if (!ShowsLockedLook() && lockImage)
            ExchangePictures();
    } else if (isRevealed) {
        if (ShowsLockedLook())
            ExchangePictures();
    } else {
        CastMemberButton::Hide();
    }
    if (cluesText)
        cluesText->Show(isRevealed);
    return this;
}

CastMember* CMapLocationButton::Hide()
{
    CastMemberButton::Hide();
    if (lockImage)
        lockImage->Hide();
    if (cluesText)
        cluesText->Hide();
    return this;
}

bool CMapLocationButton::OnPixel(int x, int y)
{
    // In the locked look while waiting, a plain square from the top left corner replaces the base
    // class's hit test. The comparisons are strict, so the square's border pixels don't count.
    if (waitingForBoard && ShowsLockedLook()) {
        const int left = GetX();
        const int top = GetY();
        return left < x && x < left + kLockedHitSize && top < y && y < top + kLockedHitSize;
    }
    return CastMemberButton::OnPixel(x, y);
}

void CMapLocationButton::ExchangePictures()
{
    // Needs a lockImage; both callers make sure of it. The sizes are read before any picture
    // changes, and the move keeps the centre in place: at x 100, going from width 80 to 40 gives
    // 100 + 40 - 20 = 120, and swapping back gives 120 + 20 - 40 = 100.
    const int w = GetW();
    const int h = GetH();
    const int w2 = lockImage->GetW();
    const int h2 = lockImage->GetH();
    Move(GetX() + w / 2 - w2 / 2, GetY() + h / 2 - h2 / 2, true);
    // Both keys are copied first, because setting the button's picture replaces the key that
    // lockImage is to receive.
    const std::string shown = GetImageResourceKey();
    const std::string kept = lockImage->GetImageResourceKey();
    SetImageResource(kept);
    lockImage->SetImageResource(shown);
    // A new picture starts at frame 0: show the frame of the button's state.
    SetEnabled(GetEnabled());
    CastMemberButton::Show();
    lockImage->Hide();
}
