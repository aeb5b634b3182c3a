// The command loop: Read, Menu, Intro and Quit, with the must-read rule.
#pragma once

#include "door.h"

namespace cork {

// Shows the prompt and runs command keys until the caller leaves through Quit: allowed when no
// entry carries the must-read mark, or always for user number 1; otherwise the reminder table
// of unread compulsory bulletins is shown. On leaving, records the caller in BULLETIN.CHK
// (scanned first, appended once).
void choose(Door& door);

}  // namespace cork
