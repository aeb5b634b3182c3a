// The caller's bulletin list: loading the configuration, choosing the bulletins the caller's
// security level allows, the must-read marks, the intro or news box and the view question.
#pragma once

#include "door.h"

namespace cork {

// Loads both configuration files (a missing one is a fatal error), builds UserRead and sets
// TopBul to its length, ends the door quietly (status 0, one log entry) when it is empty, clears
// the screen, shows the intro or the news box when the sysop uses an intro, and asks the view
// question when no compulsory bulletin is pending and the sysop wants it (No ends the door, 0).
void MassageBulletins(Door& door);

}  // namespace cork
