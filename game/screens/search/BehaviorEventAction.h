#pragma once
// BehaviorEventAction: one reaction of a search object to a message, read
// from the object's events section of items.cfg. The value
// "state:<n or name>[:<delay>]" sends the object to a state of its animation
// script after the delay (at least 1 ms); a name is looked up, each time the
// action runs, in the [Defines] of the object's script. Any other value does
// nothing. Copied by value into the object's event map.

#include <string>
#include <vector>

#include "foundation/Debug.h"

class CastMember;
class ConfigFile;
class CSearchCastMemberBase;

class BehaviorEventAction : public Debug {
public:
    enum Kind { kNone = 0, kNumbered = 1, kNamed = 2 };

    BehaviorEventAction();
    BehaviorEventAction(const std::string& key, const std::string& section, ConfigFile& file);
    BehaviorEventAction(const BehaviorEventAction& other);
    BehaviorEventAction& operator=(const BehaviorEventAction& other);
    ~BehaviorEventAction() override = default;

    void ParseAction(const std::string& value);
    // Sends the object to the action's state; the sender is not used.
    void Action(CSearchCastMemberBase* object, CastMember* sender);

    int kind = kNone;
    int state = 0;
    int delay = 0;
    std::vector<std::string> tokens;
};
