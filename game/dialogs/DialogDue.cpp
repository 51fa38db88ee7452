// When the game's dialogs with clocked work of their own next change what
// they show, for the idle frame loop.
#include "dialogs/LevelCompleteDialog.h"

unsigned int LevelCompleteDialog::NextDueTime(unsigned int now)
{
    // The score rolls one step in each 2 ms tick that a frame sees.
    return isRolling ? now : DueTimeIfKind(now, typeid(LevelCompleteDialog));
}
