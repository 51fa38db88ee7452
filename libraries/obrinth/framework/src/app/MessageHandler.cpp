/*
 * Passes messages up a chain of parents: SendMessage offers each one to the object's own OnMessage
 * and climbs until a handler returns true. Changes of parent travel the same way, as notices that
 * end in OnAddChild or OnRemoveChild on the parent. The ids of both notices come from the shared
 * counter behind GetNextMSGID.
 */
#include "app/MessageHandler.h"

unsigned MessageHandler::_nextMSGID = 0;
// Drawn in this order during static initialisation: 0 and 1.
const unsigned MessageHandler::MSGID_AddChild = MessageHandler::GetNextMSGID();
const unsigned MessageHandler::MSGID_RemoveChild = MessageHandler::GetNextMSGID();

MessageHandler::MessageHandler() : Debug("MessageHandler") {}

MessageHandler::MessageHandler(MessageHandler* parent) : Debug("MessageHandler")
{
    SetParent(parent);
}

MessageHandler::~MessageHandler()
{
    // Tells the parent so that it never keeps a pointer to a dead child.
    SetParent(nullptr);
}

unsigned MessageHandler::GetNextMSGID()
{
    return _nextMSGID++;
}

void MessageHandler::SetParent(MessageHandler* parent)
{
    // Sent before _parent changes, because the notice reaches the old parent only through that
    // link.
    if (_parent)
        SendMessage(MSGID_RemoveChild, _parent, this, nullptr, nullptr);
    _parent = parent;
    if (_parent)
        SendMessage(MSGID_AddChild, _parent, this, nullptr, nullptr);
}

MessageHandler* MessageHandler::GetParent() const
{
    return _parent;
}

bool MessageHandler::HasParent() const
{
    return GetParent() != nullptr;
}

bool MessageHandler::SendMessage(unsigned id, void* a, void* b, void* c, void* d)
{
    if (OnMessage(id, a, b, c, d))
        return true;
    if (_parent)
        return _parent->SendMessage(id, a, b, c, d);
    return false;
}

bool MessageHandler::OnMessage(unsigned id, void* a, void* b, void* /*c*/, void* /*d*/)
{
    // The child sees its own notice first; comparing a with this lets it pass on to the parent it
    // names.
    if (id == MSGID_AddChild && a == this) {
        OnAddChild(static_cast<MessageHandler*>(b));
        return true;
    }
    if (id == MSGID_RemoveChild && a == this) {
        OnRemoveChild(static_cast<MessageHandler*>(b));
        return true;
    }
    return false;
}

void MessageHandler::OnAddChild(MessageHandler* /*child*/) {}

void MessageHandler::OnRemoveChild(MessageHandler* /*child*/) {}
