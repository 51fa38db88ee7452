/*
 * Detaches a dying listener from the channels that hold its cues.
 */
#include "media/CueListener.h"

#include "media/Channel.h"

CueListener::~CueListener()
{
    Channel::DetachCueListener(this);
}
