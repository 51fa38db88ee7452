#pragma once
// CSearchScreenItem: one findable item of a search screen: whether it is on
// the clue list, whether it hides a pet (and which), and whether it may be
// collected now. Owned by the search screen's scene.

#include <string>

#include "screens/search/CSearchCastMemberBase.h"

class CSearchScreenItem : public CSearchCastMemberBase {
public:
    CSearchScreenItem(Cast* scene, const std::string& key, const std::string& itemId, int x, int y,
                      int priority);
    ~CSearchScreenItem() override;

    bool HasClue() const { return hasClue; }
    bool IsPet() const { return !petId.empty(); }
    const std::string& GetPetId() const { return petId; }

    bool hasClue = false;
    std::string petId;               // empty when the item hides no pet
    bool readyForCollection = false; // the item may be collected now
};
