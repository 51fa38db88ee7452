#pragma once
// CSearchCastMemberBase: the common base of the search objects that take
// part in behaviour events (findable items and animated objects). It carries
// the object's id, its optional animation-state script and its event map,
// reads the settings common to all such objects from the object's section
// of the location's items.cfg, and answers the messages broadcast in the
// search screen's hosted scene (self-messages with fixed meanings, others
// through the event map).
//
// Ownership: a sprite of the screen's hosted scene, deleted by its scene;
// it owns its animation script. The screen outlives its objects.

#include <cstdarg>
#include <map>
#include <string>

#include "screens/search/BehaviorEventAction.h"
#include "sprites/CastMemberImage.h"

class ConfigFile;
class CSearchScreen;
class Image;

class CSearchCastMemberBase : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    static constexpr int kUndefinedState = -999;

    CSearchCastMemberBase(CSearchScreen* screen, const std::string& imageKey, int x, int y, int priority,
                          const std::string& section, ConfigFile& file);
    CSearchCastMemberBase(CSearchScreen* screen, Image* image, int x, int y, int priority,
                          const std::string& section, ConfigFile& file, bool adopt);
    ~CSearchCastMemberBase() override;

    virtual void SetInteractionEnable(bool on);
    // The [Defines] value of the name in the object's script; -999 when the
    // object has no script or the script lacks the name.
    virtual int ReadDefineInt(const std::string& name);
    virtual void DispatchActionEvents(CastMember* sender, const std::string& message);
    virtual void SendSelfEventAction(const std::string& message);
    virtual void LoadAnimationNow(const std::string& section, ConfigFile& file);
    virtual void HandlePriorityAdjustments(const std::string& section, ConfigFile& file);

    using CastMemberImage::OnBroadcast;
    void OnBroadcast(CastMember* sender, const std::string& message, va_list args) override;

    const std::string& GetITEMID() const { return itemId; }
    ConfigFile* GetAnimationScript() const { return animationScript; }
    const std::map<std::string, BehaviorEventAction>& GetEventMap() const { return eventMap; }
    CSearchScreen* GetScreen() const { return screen; }

protected:
    void CommonSetup(const std::string& section, ConfigFile& file);
    // The fixed answers to the object's own messages; false when the
    // message has none and goes to the event map.
    bool HandleSelfMessage(const std::string& message);

    CSearchScreen* screen; // not owned; the screen outlives its objects
    std::map<std::string, BehaviorEventAction> eventMap;
    std::string itemId;
    ConfigFile* animationScript = nullptr; // owned
    int loopedCount = 0;
    int clickCount = 0;
};
