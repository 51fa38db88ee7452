#pragma once
// DialogListener: what a dialog tells the one object that listens to it.
// Every dialog reports each event first to its own operations of this
// interface (a dialog is itself a DialogListener, so one dialog can listen to
// another) and then to its listener. Every operation is empty by default.
//
// A listener is never owned by the dialog that calls it. The dialog forgets
// its listener right after DialogDetached; a listener that dies while its
// dialog is up must take itself out (CastMemberDialog::SetListener(nullptr)).

#include <string>

class DialogListener {
public:
    DialogListener() = default;
    virtual ~DialogListener() = default;
    DialogListener(const DialogListener&) = delete;
    DialogListener& operator=(const DialogListener&) = delete;

    // The dialog's time-out ran out.
    virtual void DialogTimesUp(int dialogId) { (void)dialogId; }
    // A button or clickable text was clicked. how is the mouse button for a
    // click; 0 to the dialog itself and 1 to the listener for Enter and Esc.
    virtual void DialogButtonClicked(int dialogId, int itemId, int how)
    {
        (void)dialogId;
        (void)itemId;
        (void)how;
    }
    // A check box or radio button was committed, an immediate-action item was
    // clicked, or a slider moved (subId then carries the value, state false).
    virtual void DialogItemSet(int dialogId, int itemId, int subId, bool state)
    {
        (void)dialogId;
        (void)itemId;
        (void)subId;
        (void)state;
    }
    // The trimmed text of a text input, committed when the dialog closes.
    virtual void DialogItemSet(int dialogId, int itemId, int subId, std::string text)
    {
        (void)dialogId;
        (void)itemId;
        (void)subId;
        (void)text;
    }
    // The dialog left its scene's dialog slot.
    virtual void DialogDetached(int dialogId) { (void)dialogId; }
};
