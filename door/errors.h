// The two error reports: one that lets the door go on, one that ends it.
#pragma once

#include <string_view>

#include "door.h"

namespace cork {

// Shows "And Error Has Occured:", the report "\0036Error: \0031" + message (also written to the
// sysop log) and the request to tell the sysop, then waits for RETURN. Messages are never cut.
void error(Door& door, std::string_view message);

// Shows the fatal-error banner in HighClr, logs "\n\0036Fatal Error: \0031" + message + "\n" and
// ends the door with exit status 1. The message itself is not shown to the caller.
[[noreturn]] void fatalerror(Door& door, std::string_view message);

}  // namespace cork
