// The start of a call: the caller's and the host's values from the drop file, and the caller's
// last call for the date tests.
#pragma once

#include "door.h"

namespace cork {

// Without drop-file options (no --drop-file, --format or --last-call) reads CHAIN.TXT exactly as the
// door always has. Otherwise reads the drop file named by the options in its format and settles
// the caller's last call. Ends the door with status 1 and a message to the caller when the drop
// file cannot be opened or read, or names no caller the door can tell apart.
void StartCall(Door& door);

}  // namespace cork
