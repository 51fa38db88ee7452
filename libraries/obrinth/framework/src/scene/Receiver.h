#pragma once
// Receiver: a drop or click target registered with a scene. The scene asks
// the receivers, in registration order, whether they contain a point and
// accept a sprite; the sprite that was accepted remembers its receiver and
// tells it when a move that ends there is over. Neither the scene nor the
// sprite owns a receiver: one that dies first must unregister itself
// (Cast::RemoveReceiver) and make sure no sprite still points at it.

class CastMember;

class Receiver {
public:
    Receiver() = default;
    virtual ~Receiver() = default;
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    // Whether the point (in the scene's coordinates) lies on the receiver.
    virtual bool ReceiverContains(int x, int y) = 0;
    // Whether the receiver takes the sprite: isDrop is true for the end of a
    // drag, false for a click.
    virtual bool AcceptMember(CastMember* member, bool isDrop) = 0;
    // A move of the sprite that ended in this receiver is over.
    virtual void MemberArrived(CastMember* member) { (void)member; }
};
