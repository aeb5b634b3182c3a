// The sysop's intro screen.
#pragma once

#include "door.h"

namespace cork {

// Clears the screen and sends the intro file unchanged: IntroName + ".ANS" for an ANSI caller,
// else (or when that does not open) IntroName + ".ASC". Neither opening is reported through
// error. Every showing, shown or not, appends the caller to INTRO.CHK. Does not wait for a key.
void DisplayIntro(Door& door);

}  // namespace cork
