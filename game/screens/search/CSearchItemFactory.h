#pragma once
// CSearchItemFactory: the base of the small objects that read the settings
// of one search object and build it (an item, an animated object or a
// prop). The screen's LoadItem makes one, runs Create() once and deletes it;
// a factory keeps nothing afterwards.

#include <string>

#include "foundation/Debug.h"

class ConfigFile;
class CSearchScreen;

class CSearchItemFactory : public Debug {
public:
    CSearchItemFactory(CSearchScreen* screen, const std::string& section, ConfigFile& names,
                       ConfigFile& layout, ConfigFile& items);
    ~CSearchItemFactory() override = default;

    // Builds the object and hands it to the screen.
    virtual void Create() = 0;

protected:
    CSearchScreen* screen; // not owned; the screen outlives the factory
    std::string section;   // the section that describes the object
    ConfigFile* names;     // not owned; names.cfg of the location
    ConfigFile* layout;    // not owned; the file that holds the section
    ConfigFile* items;     // not owned; items.cfg of the location
};
