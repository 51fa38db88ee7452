#include "CueListener.h"

#include "Channel.h"

CueListener::~CueListener()
{
    Channel::DetachCueListener(this);
}
