#include "DialogAttachListener.h"

#include "Cast.h"

DialogAttachListener::~DialogAttachListener()
{
    Cast::ForgetDialogAttachListenerEverywhere(this);
}
