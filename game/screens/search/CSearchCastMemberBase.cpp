#include "screens/search/CSearchCastMemberBase.h"

CSearchCastMemberBase::CSearchCastMemberBase(Cast* scene, const std::string& key, const std::string& itemId,
                                             int x, int y, int priority)
    : CastMemberImage(scene, key, x, y, priority, false), _itemId(itemId)
{}

CSearchCastMemberBase::~CSearchCastMemberBase() = default;
