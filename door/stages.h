// The stages of one call, in the order main runs them.
#pragma once

#include "door.h"

namespace cork {

// Runs the whole call: the drop file, the caller's list, the list screen and the command loop.
// Returns when the caller quits; other ends go through EndDoor or HangUp.
void RunCall(Door& door);

}  // namespace cork
