// FrPoint is wholly inline: its operations run per sprite per frame.
#include "foundation/FrPoint.h"
