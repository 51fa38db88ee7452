// CSearchScreen: behaviour broadcasts, depth requests and the loading of
// the props' pictures.
#include "screens/search/CSearchScreen.h"

#include <cstdarg>
#include <vector>

#include "app/Framework.h"
#include "media/Image.h"
#include "scene/Cast.h"
#include "screens/search/CSearchCastMemberBase.h"
#include "screens/search/CSearchScreenLoadThread.h"
#include "screens/search/CSearchScreenProp.h"
#include "screens/ScreenHost.h"

namespace {

// Chains of requests listed in an unhelpful order settle within this many
// passes; a longer chain stays where the last pass put it.
const int kPriorityPasses = 4;

} // namespace

// The arguments are walked twice, once to measure and once to print. The measuring pass uses its
// own va_copy because a va_list can't be read again after vsnprintf has used it.
void CSearchScreen::BroadcastFormat(CastMember* sender, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // One byte more than the measured length leaves room for the terminator: a text of 5
    // characters gets 6 bytes. A negative length, which is vsnprintf's failure, counts as 0.
    std::vector<char> text(size_t(length > 0 ? length : 0) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    Cast* hosted = GetScreenCast();
    if (!hosted)
        return;
    // The message is passed as a text, never as a format of its own.
    hosted->BroadcastToMembers(sender, text.data());
}

// Only notes the wish; the object moves when ProcessPriorityChangeRequests runs. The bare pointer
// is kept until then, so the object must still be alive at that point.
void CSearchScreen::AddAboveRequest(CSearchCastMemberBase* object, const std::string& id)
{
    aboveRequests.emplace_back(object, id);
}

void CSearchScreen::AddBelowRequest(CSearchCastMemberBase* object, const std::string& id)
{
    belowRequests.emplace_back(object, id);
}

// Returns 0 for an id without an entry, which ProcessPriorityChangeRequests takes as "not known
// yet".
int CSearchScreen::GetAssociatedPriority(const std::string& id) const
{
    auto found = associatedPriorities.find(id);
    return found == associatedPriorities.end() ? 0 : found->second;
}

void CSearchScreen::SetAssociatedPriority(const std::string& id, int priority)
{
    associatedPriorities[id] = priority;
}

// Hands out the counter, then advances it: with the counter at 100 and a step of 10, successive
// calls give 100, 110 and 120.
int CSearchScreen::GetNextHighestPriority()
{
    const int priority = priorityCounter;
    priorityCounter += priorityStep;
    return priority;
}

// Puts each object one priority number under its target (above) or over it (below). Say A wants to
// be above B, and B above C, with B at 30 and C at 50. The first pass sets A to 29 and B to 49,
// the second sets A to 48, and the third changes nothing.
void CSearchScreen::ProcessPriorityChangeRequests()
{
    for (int pass = 0; pass < kPriorityPasses; ++pass) {
        for (int side = 0; side < 2; ++side) {
            const auto& requests = side == 0 ? aboveRequests : belowRequests;
            for (const auto& request : requests) {
                const int target = GetAssociatedPriority(request.second);
                // An unknown target is skipped rather than dropped: a later pass tries again,
                // since another request may have recorded that id meanwhile.
                if (target == 0)
                    continue;
                const int wanted = side == 0 ? target - 1 : target + 1;
                CSearchCastMemberBase* object = request.first;
                if (object->GetPriority() != wanted) {
                    object->SetPriority(wanted, false);
                    // Recorded at once, so that requests aimed at this object see its new place.
                    SetAssociatedPriority(object->GetITEMID(), object->GetPriority());
                }
            }
        }
    }
    aboveRequests.clear();
    belowRequests.clear();
}

void CSearchScreen::RegisterProp(CSearchScreenProp* prop)
{
    liveProps.insert(prop);
}

// Called from the prop's destructor once its loader is gone, so no worker can queue another image
// after the queue has been cleared of this prop.
void CSearchScreen::ForgetProp(CSearchScreenProp* prop)
{
    liveProps.erase(prop);
    for (auto it = props.begin(); it != props.end(); ++it) {
        if (*it == prop) {
            props.erase(it);
            break;
        }
    }
    propsLoading.remove(prop);
    propQueue->Forget(prop);
}

MessageHandler* CSearchScreen::GetLoaderParent()
{
    return GetScreenHost()->GetFramework();
}

// The flag means that loading was asked for, not that the pictures are here; further calls do
// nothing until UnloadProps clears it.
void CSearchScreen::LoadProps()
{
    if (propsLoaded)
        return;
    for (CSearchScreenProp* prop : props)
        prop->LoadImageNow();
    propsLoaded = true;
}

void CSearchScreen::UnloadProps()
{
    for (CSearchScreenProp* prop : props)
        prop->UnloadImage();
    propsLoaded = false;
}

void CSearchScreen::PropLoadStart(CSearchScreenProp* prop)
{
    propsLoading.push_back(prop);
}

// A prop that isn't listed changes nothing, so only the finish that empties the list can make the
// screen ready.
void CSearchScreen::PropLoadFinish(CSearchScreenProp* prop)
{
    for (auto it = propsLoading.begin(); it != propsLoading.end(); ++it) {
        if (*it == prop) {
            propsLoading.erase(it);
            if (propsLoading.empty()) {
                // Pictures that arrive within the frame that asked for them
                // must not cancel the start still due: it builds the
                // screen's objects.
                if (GetNextState() == kStateStart)
                    readyAfterStart = true;
                else
                    ChangeState(kStateReady, 100);
            }
            return;
        }
    }
}

// Takes the whole queue in one go, so an image pushed during the loop waits for the next call. The
// prop's address is looked up in liveProps before it is used, because the prop may already be
// deleted.
void CSearchScreen::DrainPropQueue()
{
    for (auto& arrival : propQueue->TakeAll()) {
        // A prop that has left the search drops its picture.
        if (liveProps.count(arrival.first) == 0) {
            delete arrival.second;
            continue;
        }
        arrival.first->ImageArrived(arrival.second);
    }
}
