// Small caller operations: clearing the screen, erasing characters, the "Press RETURN:" pause.
#pragma once

#include <cstdint>

#include "door.h"

namespace cork {

// Clears the caller's screen: the erase-display sequence with ANSI, three line feeds without.
void cls(Door& door);

// Erases `bkup` characters left of the cursor (backspace, space, backspace each).
void BackSpace(Door& door, std::int16_t bkup);

// Shows "\n\nPress RETURN:" in PunClr, waits for RETURN (13) and erases the 13 characters.
void PressReturn(Door& door);

// Reads keys until RETURN (13) comes.
void WaitForReturn(Door& door);

}  // namespace cork
