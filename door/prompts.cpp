// Clearing the screen, erasing characters and waiting for RETURN.
#include "prompts.h"

namespace cork {

void cls(Door& door) { door.line.Write(door.chain.ANSI ? "\033[2J" : "\n\n\n"); }

void BackSpace(Door& door, std::int16_t bkup) {
  for (std::int16_t i = 0; i < bkup; ++i) door.line.Write("\b \b");
}

void WaitForReturn(Door& door) {
  while (door.line.ReadKey() != '\r') {
  }
}

void PressReturn(Door& door) {
  aprint(door, door.config.colors.PunClr, "\n\nPress RETURN:");
  WaitForReturn(door);
  BackSpace(door, 13);
}

}  // namespace cork
