#pragma once
// CSearchCastMemberBase: the base of every sprite a search screen builds from
// its location files; it carries the item id that the clue list, the save
// file and the pet catalogue name it by. Owned by the search screen's scene.

#include <string>

#include "sprites/CastMemberImage.h"

class CSearchCastMemberBase : public CastMemberImage {
public:
    CSearchCastMemberBase(Cast* scene, const std::string& key, const std::string& itemId, int x, int y,
                          int priority);
    ~CSearchCastMemberBase() override;

    const std::string& GetITEMID() const { return _itemId; }

protected:
    std::string _itemId;
};
