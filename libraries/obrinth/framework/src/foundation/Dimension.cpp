// Dimension is wholly inline: its operations run per sprite per frame.
#include "foundation/Dimension.h"
