#pragma once
// CPropFactory: builds one scenery prop (through the screen's LoadProp).

#include "screens/search/CSearchItemFactory.h"

class CPropFactory : public CSearchItemFactory {
public:
    using CSearchItemFactory::CSearchItemFactory;
    ~CPropFactory() override = default;

    void Create() override;
};
