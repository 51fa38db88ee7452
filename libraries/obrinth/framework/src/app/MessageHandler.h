#pragma once
// An object that may have a parent and passes messages (an integer id and
// four pointer words) up its chain of parents until one of them handles it.
// The application object and every thread object derive from it. The parent
// is not owned: a child tells its parent when it leaves, in its destructor.

#include "foundation/Debug.h"

class MessageHandler : public Debug {
public:
    MessageHandler();
    explicit MessageHandler(MessageHandler* parent);
    ~MessageHandler() override;
    MessageHandler(const MessageHandler&) = delete;
    MessageHandler& operator=(const MessageHandler&) = delete;

    // Tells the old parent that the child leaves, then the new one that it
    // arrives, each through SendMessage.
    virtual void SetParent(MessageHandler* parent);
    virtual MessageHandler* GetParent() const;
    virtual bool HasParent() const;
    // Offers the message to this object, then to each parent in turn; true
    // when somebody handled it.
    virtual bool SendMessage(unsigned id, void* a, void* b, void* c, void* d);
    // This object's own handling; the base handles the add-child and
    // remove-child notices addressed to it.
    virtual bool OnMessage(unsigned id, void* a, void* b, void* c, void* d);
    virtual void OnAddChild(MessageHandler* child);
    virtual void OnRemoveChild(MessageHandler* child);

    // The next free message id (2 after static initialisation).
    static unsigned GetNextMSGID();

    static unsigned _nextMSGID;
    static const unsigned MSGID_AddChild;
    static const unsigned MSGID_RemoveChild;

private:
    MessageHandler* _parent = nullptr; // not owned
};
