#pragma once
// The scene's walks over every sprite of a pass. Between two passes at rest
// the sprites fall out of the processor's caches, so a walk asks for the
// sprites a few places on while it visits one: their wait overlaps, where a
// walk from sprite to sprite would wait for each in turn.

#include <cstddef>
#include <vector>

#include "sprites/CastMember.h"

namespace castwalk {

constexpr size_t kAhead = 4;

// Asks for the sprite kAhead places after the one at i (at the start, for the
// first ones too). The sprites asked for must be alive.
inline void AskAhead(const std::vector<CastMember*>& members, size_t i)
{
    if (i == 0)
        for (size_t k = 0; k < members.size() && k < kAhead; ++k)
            members[k]->PrefetchForWalk();
    if (i + kAhead < members.size())
        members[i + kAhead]->PrefetchForWalk();
}

// Visits the sprites in order, all of them alive; stops where visit answers
// false.
template <typename Visit> void WalkAhead(const std::vector<CastMember*>& members, Visit visit)
{
    for (size_t i = 0; i < members.size(); ++i) {
        AskAhead(members, i);
        if (!visit(members[i]))
            return;
    }
}

} // namespace castwalk
