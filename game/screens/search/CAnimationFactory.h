#pragma once
// CAnimationFactory: builds one animated object of a search scene, with img and pos taken from items.cfg where present.

#include "screens/search/CSearchItemFactory.h"

class CAnimationFactory : public CSearchItemFactory {
public:
    using CSearchItemFactory::CSearchItemFactory;
    ~CAnimationFactory() override = default;

    void Create() override;
};
