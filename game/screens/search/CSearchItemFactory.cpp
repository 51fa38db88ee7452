/*
 * Stores what a derived Create() reads; the config files are kept as pointers and must outlive the
 * factory.
 */
#include "screens/search/CSearchItemFactory.h"

CSearchItemFactory::CSearchItemFactory(CSearchScreen* owner, const std::string& objectSection,
                                       ConfigFile& namesFile, ConfigFile& layoutFile, ConfigFile& itemsFile)
    : screen(owner), section(objectSection), names(&namesFile), layout(&layoutFile), items(&itemsFile)
{
    SetName("CSearchItemFactory");
}
