/*
 * Passes the prop's section and both config files to the screen.
 */
#include "screens/search/CPropFactory.h"

#include "screens/search/CSearchScreen.h"

void CPropFactory::Create()
{
    screen->LoadProp(section, *names, *layout);
}
