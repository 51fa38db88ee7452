// The count of what runs a game's handlers between the frames' own steps.
#include "scene/SceneWork.h"

namespace {

unsigned int notes = 0;

} // namespace

namespace scenework {

void Note()
{
    ++notes;
}

unsigned int Stamp()
{
    return notes;
}

} // namespace scenework
