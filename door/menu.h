// The list screen: the heading with the BBS name, the box of the caller's bulletins (one column
// below 20 entries, two from 20), the must-read legend, and the command prompt.
#pragma once

#include "door.h"

namespace cork {

// Clears the screen and draws heading, box and legend from TopBul, UserRead and SysName.
void DisplayMenu(Door& door);

// An empty line, then "   Please Choose ([R]ead, [M]enu, [I]ntro, [Q]uit): " in its colours.
void ShowPrompt(Door& door);

}  // namespace cork
