#pragma once
// RemoveListener: told when a sprite has left its scene at the end of an
// animation cycle. Reporters hold the listener as a plain pointer and never
// own or delete it.

class CastMember;

class RemoveListener {
public:
    RemoveListener() = default;
    virtual ~RemoveListener() = default;
    RemoveListener(const RemoveListener&) = delete;
    RemoveListener& operator=(const RemoveListener&) = delete;

    // deleted is true when the sprite deletes itself right after this call:
    // the listener must then drop the pointer and never use it again.
    virtual void Remove(CastMember* member, bool deleted)
    {
        (void)member;
        (void)deleted;
    }
};
