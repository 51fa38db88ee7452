/*
 * Decides whether a click on a search item counts as a find and then takes the item out of the
 * scene. A press passes MouseDown and Clicked, which stop at the first test that fails; a find
 * then enters kCollectState, at once for an unscripted item or when its own script broadcasts
 * event:ready_for_collection. DoState turns that state into StartCollectionProcess, which moves
 * the item to the game scene, starts the effects and tells the screen. The collected script is one
 * object shared by all items.
 */
#include "screens/search/CSearchScreenItem.h"

#include <cmath>
#include <memory>

#include "app/Framework.h"
#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CStoopidParticle.h"
#include "scene/Cast.h"

namespace {

// Made on the first call. Releasing empties the pointer but keeps the holder, so a later
// GetSharedCollectedCfg builds the script anew.
std::unique_ptr<ConfigFile>& SharedCollected()
{
    static std::unique_ptr<ConfigFile> shared;
    return shared;
}

} // namespace

CSearchScreenItem::CSearchScreenItem(CSearchScreen* owner, const std::string& imageKey, int x, int y,
                                     int priority, const std::string& section, ConfigFile& file)
    : CSearchCastMemberBase(owner, imageKey, x, y, priority, section, file)
{
    Construct(section, file);
    LoadAnimationNow(section, file);
    if (animationScript)
        ContinueAnimation(animationScript, nullptr, 0, 1);
}

CSearchScreenItem::CSearchScreenItem(CSearchScreen* owner, Image* image, int x, int y, int priority,
                                     const std::string& section, ConfigFile& file, bool adopt)
    : CSearchCastMemberBase(owner, image, x, y, priority, section, file, adopt)
{
    Construct(section, file);
}

CSearchScreenItem::~CSearchScreenItem() = default;

void CSearchScreenItem::Construct(const std::string& section, ConfigFile& file)
{
    SetItemDetails(section, file);
    SetInteractionEnable(true);
    SetHighestPriorityOnDrag(false);
}

void CSearchScreenItem::SetItemDetails(const std::string& section, ConfigFile& file)
{
    SetName("Search.Item:{id:" + section + "}");
    const std::string pet = file.Value(section, "pet_id", "").Text();
    if (!pet.empty())
        petId = pet;
    // A section without the key gets 1 and so counts as a clue item; only an explicit 0 makes
    // HasClue false.
    clue = MultiType::ToInt(double(file.Value(section, "clue", 1.0)));
}

ConfigFile* CSearchScreenItem::GetSharedCollectedCfg()
{
    std::unique_ptr<ConfigFile>& shared = SharedCollected();
    if (!shared) {
        // The folder is read only when the script is built, so a change of folder has no effect
        // until the script is released.
        const std::string folder = CSearchScreen::SearchFolder();
        shared.reset(new ConfigFile("cfg/animations/" + folder + "/ClickAndGoAway.cfg"));
        shared->AllowFlushes(false);
    }
    return shared.get();
}

void CSearchScreenItem::ReleaseSharedCollectedCfg()
{
    SharedCollected().reset();
}

bool CSearchScreenItem::PreventInput()
{
    // Unlike the sprite default, a moving item still takes input.
    return !IsVisible() || !AllowInput() || CheckInputOverride();
}

bool CSearchScreenItem::MouseDown(int x, int y, int button)
{
    // The hosted scene hears presses before the screen does: the focus
    // guard that holds the screen's presses back holds the items' here.
    if (screen->clickSuppression > 0 || screen->OnToolTip(x, y))
        return false;
    return CSearchCastMemberBase::MouseDown(x, y, button);
}

bool CSearchScreenItem::OnPixel(int x, int y)
{
    // A disabled item has no pixels to hit, whatever its image shows.
    if (!enabled)
        return false;
    return CSearchCastMemberBase::OnPixel(x, y);
}

bool CSearchScreenItem::Clicked(Receiver* receiver, int button)
{
    // While any balloon is up, only an item that has had one of its own may go on; for the rest
    // the click does nothing.
    if (!screen->NoToolTipsActive() && !balloonShown)
        return true;
    // A jewel's or coin's first click may open its balloon instead.
    if ((jewel || coin) && screen->OfferItemBalloon(this))
        return true;
    if (!screen->AnyClueItemOpen())
        return true;
    if (!findable || !screen->searchRunning)
        return true;
    // The base class handles the click first. The item's enabled flag and the screen's state are
    // read afterwards, so a change made during that handling keeps the click from counting as a
    // find.
    const bool result = CSearchCastMemberBase::Clicked(receiver, button);
    if (!enabled || screen->GetState() != CSearchScreen::kStatePlaying)
        return result;
    // Comes before the clue test, so hitting an item whose clue isn't on show yet resets the
    // penalizer although nothing is collected.
    screen->ResetPenalizer();
    if (HasClue() && !screen->IsClueForItemVisible(this))
        return result;
    // Cleared before the broadcasts, so a further click can't count twice and hints no longer pick
    // the item.
    findable = false;
    // Numbered from 1: with the counter at 4 this sends event:clue_5_clicked. The item's own click
    // number is likewise raised before it is sent.
    screen->BroadcastFormat(this, "event:clue_%d_clicked", screen->collectionCounter + 1);
    ++clickCount;
    screen->BroadcastFormat(this, "event:%s_click_%d", itemId.c_str(), clickCount);
    screen->BroadcastFormat(this, "event:%s_clicked", itemId.c_str());
    screen->CloseItemBalloons(this);
    // A scripted item stays until its script reports that it is ready for collection.
    if (!animationScript)
        ChangeState(kCollectState, 1);
    return result;
}

void CSearchScreenItem::DoState(int state)
{
    if (state == kCollectState) {
        StartCollectionProcess();
        return;
    }
    CSearchCastMemberBase::DoState(state);
}

void CSearchScreenItem::OnBroadcast(CastMember* sender, const std::string& message, va_list args)
{
    // These events concern only the item that sent them; without the test, one item's script would
    // enable, disable or collect others that hear it.
    if (sender == this) {
        if (message == "event:ready_for_collection") {
            ChangeState(kCollectState, 1);
            return;
        }
        if (message == "event:not_enable") {
            enabled = false;
            return;
        }
        if (message == "event:enable") {
            enabled = true;
            return;
        }
    }
    CSearchCastMemberBase::OnBroadcast(sender, message, args);
}

void CSearchScreenItem::StartCollectionProcess()
{
    SetName("Search.Item:" + itemId);
    SetScaleOriginCentered(true);
    UseSmoothing(false);
    SetInteractionEnable(false);
    // Both this mark and the collecting set must be in place before lastCollection is worked out
    // below, or this item could still count as outside collection.
    inCollection = true;
    screen->collecting.insert(this);
    // An item still in motion is sent to the spot where it already is, so its flight starts from
    // there.
    if (IsMoving())
        Move(GetX(), GetY(), false);
    SetPriority(kCollectPriority, false);
    ContinueAnimation(GetSharedCollectedCfg(), screen, 0, 1);
    Cast* gameScene = screen->GetCast();
    if (gameScene)
        SetCast(gameScene);
    SetPriority(kFlightPriority, false);

    const int cx = GetX() + GetW() / 2;
    const int cy = GetY() + GetH() / 2;
    const int fade = Framework::RandInt(1000, 1500);
    if (jewel || coin) {
        const char* sparkle = jewel ? "particles_jewels" : "particles_coinstrip";
        if (gameScene)
            new CStoopidParticle(gameScene, sparkle, cx, cy, Framework::RandFloat(0.0f, 360.0f), 1000, 0,
                                 fade, kSparklePriority);
        screen->LaunchReward(jewel, cx, cy);
        // Out of sight while its reward flies; fully transparent rather than
        // hidden, since a hidden sprite's scaling, which times the collected
        // script, stands still.
        SetAlpha(0);
    } else if (gameScene) {
        new CStoopidParticle(gameScene, "particles_hiddenobject3B", cx, cy,
                             Framework::RandFloat(0.0f, 360.0f), unsigned(fade + 100), 0, 1000,
                             kSparklePriority);
    }
    // A restart already under way must not be replaced by the collecting state.
    if (screen->GetState() != CSearchScreen::kStateRestart) {
        screen->lastCollection = !screen->AnyClueItemOutsideCollection();
        screen->ChangeState(CSearchScreen::kStateCollecting);
    }
    SetInteractionEnable(false);
    AllowInput(false);
    screen->RemoveClueForItem(this);
}
