// CORKDOOR: the bulletin door. The BBS starts it for one caller in a directory that holds the
// caller's drop file and the door's configuration and tracking files; it talks to the caller
// through standard input and output.
#include <unistd.h>

#include "door.h"
#include "stages.h"

int main() {
  cork::CallerLine line(STDIN_FILENO, STDOUT_FILENO);
  cork::Door door{line};
  try {
    cork::RunCall(door);
    line.Flush();
    return 0;
  } catch (const cork::DoorExit& exit) {
    try {
      line.Flush();
    } catch (const cork::HangUp&) {
    }
    return exit.status;
  } catch (const cork::HangUp&) {
    // The caller is gone: end quietly, leaving the tracking files as they were.
    return 0;
  }
}
