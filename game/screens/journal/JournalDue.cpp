// When the journal next changes anything by itself, for the idle frame loop.
#include "screens/journal/CJournalScreen.h"

unsigned int CJournalScreen::NextDueTime(unsigned int now)
{
    // The pages change on input only; the hosted scene holds the rest.
    return HostedDueTime(now);
}
