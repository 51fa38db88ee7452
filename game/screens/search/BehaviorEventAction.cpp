/*
 * Turns a config value into a state change on a search object. ParseAction does the text work once
 * and leaves the result in kind, state, delay and tokens; Action only reads them, so one parsed
 * action can run many times. A numbered target is converted while parsing, while a named one stays
 * as text for the object to resolve.
 */
#include "screens/search/BehaviorEventAction.h"

#include <cctype>
#include <cstdlib>

#include "foundation/ConfigFile.h"
#include "foundation/StringUtils.h"
#include "screens/search/CSearchCastMemberBase.h"

namespace {

// The leading decimal number of a token (strtol), clamped to the int range.
int LeadingNumber(const std::string& token)
{
    // Trailing text is ignored, so "12abc" gives 12, and a token without a leading number gives 0.
    // The clamps matter where long is wider than int, since the cast would otherwise change the
    // value.
    const long value = std::strtol(token.c_str(), nullptr, 10);
    if (value > 2147483647L)
        return 2147483647;
    if (value < -2147483647L - 1)
        return -2147483647 - 1;
    return int(value);
}

} // namespace

BehaviorEventAction::BehaviorEventAction()
{
    SetName("BehaviorEventAction");
}

BehaviorEventAction::BehaviorEventAction(const std::string& key, const std::string& section, ConfigFile& file)
{
    SetName("BehaviorEventAction");
    const std::string value = file.Value(section, key, "").Text();
    if (!value.empty())
        ParseAction(value);
}

// The Debug base is default-constructed rather than copied, so the name has to be set again here.
BehaviorEventAction::BehaviorEventAction(const BehaviorEventAction& other)
    : Debug(), kind(other.kind), state(other.state), delay(other.delay), tokens(other.tokens)
{
    SetName("BehaviorEventAction");
}

BehaviorEventAction& BehaviorEventAction::operator=(const BehaviorEventAction& other)
{
    kind = other.kind;
    state = other.state;
    delay = other.delay;
    tokens = other.tokens;
    return *this;
}

void BehaviorEventAction::ParseAction(const std::string& value)
{
    // The old result goes first, so a value rejected below leaves kNone and Action does nothing.
    tokens.clear();
    kind = kNone;
    state = 0;
    StringUtils::Tokenize(value, tokens, ":");
    // "state" alone names no state: the action does nothing.
    if (tokens.size() < 2 || tokens[0] != "state")
        return;
    const std::string& target = tokens[1];
    // Only the first character decides: "state:5:200" gives kNumbered, state 5 and delay 200,
    // while "state:open" gives kNamed and delay 1. The cast is needed because isdigit is undefined
    // for negative char values.
    if (!target.empty() && std::isdigit(static_cast<unsigned char>(target[0]))) {
        kind = kNumbered;
        state = LeadingNumber(target);
    } else {
        kind = kNamed;
    }
    delay = tokens.size() > 2 ? LeadingNumber(tokens[2]) : 1;
    if (delay < 1)
        delay = 1;
}

void BehaviorEventAction::Action(CSearchCastMemberBase* object, CastMember* /*sender*/)
{
    if (!object)
        return;
    // ParseAction sets kNamed only after it has found two tokens, so tokens[1] exists in the named
    // branch.
    if (kind == kNumbered)
        object->ChangeState(state, delay);
    else if (kind == kNamed)
        object->ChangeState(object->ReadDefineInt(tokens[1]), delay);
}
