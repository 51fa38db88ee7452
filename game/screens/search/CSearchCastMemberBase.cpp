/*
 * Connects a search object's config section to the messages of its scene. Both constructors run
 * CommonSetup, which fills the id, the priority requests and the event map. Later OnBroadcast
 * tries the fixed answers for the object's own messages and hands the rest to the map, whose
 * actions change the object's state. LoadAnimationNow is a separate step: until it has loaded a
 * script, named states resolve to kUndefinedState.
 */
#include "screens/search/CSearchCastMemberBase.h"

#include <cstdlib>
#include <vector>

#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "foundation/StringUtils.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"

namespace {

int LeadingNumber(const std::string& token)
{
    return int(std::strtol(token.c_str(), nullptr, 10));
}

} // namespace

CSearchCastMemberBase::CSearchCastMemberBase(CSearchScreen* owner, const std::string& imageKey, int x, int y,
                                             int priority, const std::string& section, ConfigFile& file)
    : CastMemberImage(owner->GetScreenCast(), imageKey, x, y, priority, false), screen(owner)
{
    CommonSetup(section, file);
}

CSearchCastMemberBase::CSearchCastMemberBase(CSearchScreen* owner, Image* image, int x, int y, int priority,
                                             const std::string& section, ConfigFile& file, bool adopt)
    : CastMemberImage(owner->GetScreenCast(), image, x, y, priority, adopt), screen(owner)
{
    CommonSetup(section, file);
}

CSearchCastMemberBase::~CSearchCastMemberBase()
{
    // The sprite's script pointer names the file deleted here.
    _animConfig = nullptr;
    delete animationScript;
    animationScript = nullptr;
}

void CSearchCastMemberBase::CommonSetup(const std::string& section, ConfigFile& file)
{
    if (MultiType::ToInt(double(file.Value(section, "UseHitRectangle", 0.0))) != 0)
        SetHotRect(0, 0, GetW(), GetH());
    // The id must be set before the priority step, which registers the object's priority under it.
    // A section without an id uses its own name.
    itemId = file.Value(section, "id", section).Text();
    // This virtual call runs inside the constructor, so it reaches this class's version even when
    // a derived class overrides it.
    HandlePriorityAdjustments(section, file);
    const std::string events = file.Value(section, "events", "").Text();
    if (events.empty())
        return;
    // The events value names another section of the same file. Each key there is a message and its
    // value the action, so a key "bell" with "state:3:100" sends the object to state 3 after 100
    // ms when "bell" is broadcast.
    for (const std::string& key : file.GetKeysInSection(events))
        eventMap[key] = BehaviorEventAction(key, events, file);
}

void CSearchCastMemberBase::SetInteractionEnable(bool on)
{
    AllowInput(on);
    AllowClicks(on);
}

int CSearchCastMemberBase::ReadDefineInt(const std::string& name)
{
    if (!animationScript)
        return kUndefinedState;
    return MultiType::ToInt(double(animationScript->Value("Defines", name, double(kUndefinedState))));
}

void CSearchCastMemberBase::DispatchActionEvents(CastMember* sender, const std::string& message)
{
    auto found = eventMap.find(message);
    if (found != eventMap.end())
        found->second.Action(this, sender);
}

// Goes straight to the event map and skips the fixed answers of HandleSelfMessage.
void CSearchCastMemberBase::SendSelfEventAction(const std::string& message)
{
    DispatchActionEvents(this, message);
}

void CSearchCastMemberBase::LoadAnimationNow(const std::string& section, ConfigFile& file)
{
    const std::string path = file.Value(section, "animation", "").Text();
    if (path.empty())
        return;
    // A section without a path has already returned, so it keeps the script loaded before.
    delete animationScript;
    animationScript = new ConfigFile(path);
    animationScript->AllowFlushes(false);
    // The object shows the image it was made with; its script's frame and
    // cycle commands act on that image (a script without [Init] names none).
    _hasImage = GetImage() != nullptr;
}

void CSearchCastMemberBase::HandlePriorityAdjustments(const std::string& section, ConfigFile& file)
{
    const std::string above = file.Value(section, "above", "").Text();
    if (!above.empty())
        screen->AddAboveRequest(this, above);
    const std::string below = file.Value(section, "below", "").Text();
    if (!below.empty())
        screen->AddBelowRequest(this, below);
    // Registered even when the section asks for neither above nor below, so the screen knows a
    // priority for each object's id.
    screen->SetAssociatedPriority(itemId, GetPriority());
}

void CSearchCastMemberBase::OnBroadcast(CastMember* sender, const std::string& message, va_list /*args*/)
{
    // The sender check keeps another object's "looped" from raising this object's count; such a
    // message can still match the event map.
    if (sender == this && HandleSelfMessage(message))
        return;
    DispatchActionEvents(sender, message);
}

bool CSearchCastMemberBase::HandleSelfMessage(const std::string& message)
{
    if (message == "looped") {
        // The count is not reset here, so an object "lamp" announces event:lamp_looped_1, then
        // event:lamp_looped_2, and listeners can react to one particular pass. If the announcement
        // comes back to this object, it matches no verb below and goes to its event map.
        ++loopedCount;
        screen->BroadcastFormat(this, "event:%s_looped_%d", itemId.c_str(), loopedCount);
        return true;
    }
    std::vector<std::string> tokens;
    StringUtils::Tokenize(message, tokens, ":");
    if (tokens.size() < 2)
        return false;
    const std::string& verb = tokens[0];
    if (verb == "priority") {
        // Words come in pairs with ids; an unpaired last word is dropped.
        for (size_t i = 1; i + 1 < tokens.size(); i += 2) {
            if (tokens[i] == "above")
                screen->AddAboveRequest(this, tokens[i + 1]);
            else if (tokens[i] == "below")
                screen->AddBelowRequest(this, tokens[i + 1]);
        }
        // Runs once after all pairs are queued: "priority:above:door:below:lamp" makes two
        // requests that are processed together.
        screen->ProcessPriorityChangeRequests();
        return true;
    }
    if (verb == "mirror_horizontal") {
        // "mirror_horizontal:1" turns mirroring on; 0 or a word that is not a number turns it off.
        MirrorHorizontal(LeadingNumber(tokens[1]) != 0);
        return true;
    }
    if (verb == "mirror_vertical") {
        MirrorVertical(LeadingNumber(tokens[1]) != 0);
        return true;
    }
    if (verb == "show") {
        for (size_t i = 1; i + 1 < tokens.size(); i += 2) {
            if (CSearchScreenItem* item = screen->LookupItemForId(tokens[i])) {
                item->Show(LeadingNumber(tokens[i + 1]) != 0);
                return true;
            }
        }
        // No id named an item, so the message still gets its chance in the event map.
        return false;
    }
    return false;
}
