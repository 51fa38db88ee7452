/*
 * Clears the plain pointers that scenes keep to a listener being destroyed.
 */
#include "scene/DialogAttachListener.h"

#include "scene/Cast.h"

DialogAttachListener::~DialogAttachListener()
{
    Cast::ForgetDialogAttachListenerEverywhere(this);
}
