#pragma once
// DraggingListener: told when a sprite's drag starts, when the dragged sprite
// moves and when the drag ends. The sprite holds it as a plain pointer and
// never owns it; a listener that dies before the sprite must detach itself
// (CastMember::SetDraggingListener(nullptr)). Every operation is empty by
// default.

class CastMember;

class DraggingListener {
public:
    DraggingListener() = default;
    virtual ~DraggingListener() = default;
    DraggingListener(const DraggingListener&) = delete;
    DraggingListener& operator=(const DraggingListener&) = delete;

    virtual void DragStarted(CastMember* member) { (void)member; }
    // refused is true when no receiver took the sprite (or the drag was
    // cancelled); the sprite then goes back where it came from.
    virtual void DragEnded(CastMember* member, bool refused)
    {
        (void)member;
        (void)refused;
    }
    // The sprite moved while some sprite of its scene is being dragged.
    virtual void DraggedMemberMoved(CastMember* member) { (void)member; }
};
