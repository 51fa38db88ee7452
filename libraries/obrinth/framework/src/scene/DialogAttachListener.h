#pragma once
// DialogAttachListener: told by a scene when a dialog takes or leaves one of
// its two dialog slots (attached, or stacked over the attached one). One
// listener per scene, set with Cast::SetDialogAttachListener; the scene holds
// it as a plain pointer and never owns it; a listener that dies before its
// scene is taken off every live scene by its destructor. Both operations are
// empty by default.

class CastMemberDialog;

class DialogAttachListener {
public:
    DialogAttachListener() = default;
    // Every live scene that holds this listener forgets it.
    virtual ~DialogAttachListener();
    DialogAttachListener(const DialogAttachListener&) = delete;
    DialogAttachListener& operator=(const DialogAttachListener&) = delete;

    // The dialog became the scene's attached dialog (stacked false) or its
    // stacked dialog (stacked true); an attached dialog is announced again
    // when the dialog stacked over it leaves.
    virtual void DialogAttached(CastMemberDialog* dialog, int dialogId, bool stacked)
    {
        (void)dialog;
        (void)dialogId;
        (void)stacked;
    }
    // The dialog left that slot.
    virtual void DialogDetached(CastMemberDialog* dialog, int dialogId, bool stacked)
    {
        (void)dialog;
        (void)dialogId;
        (void)stacked;
    }
};
