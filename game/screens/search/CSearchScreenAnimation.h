#pragma once
// CSearchScreenAnimation: an animated object of a search scene that takes no
// input; its animation-state script and its behaviour events make it react
// to what happens on the screen (a door that opens when a key is clicked).
// An object whose section names no script shows its image and only answers
// self-messages.
//
// Ownership: a sprite of the screen's hosted scene, deleted by its scene.

#include <string>

#include "screens/search/CSearchCastMemberBase.h"

class CSearchScreenAnimation : public CSearchCastMemberBase {
public:
    CSearchScreenAnimation(CSearchScreen* screen, const std::string& imageKey, int x, int y, int priority,
                           const std::string& section, ConfigFile& file);
    ~CSearchScreenAnimation() override = default;
};
