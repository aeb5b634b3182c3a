// One call through the door, stage by stage.
#include "stages.h"

#include "bulletins.h"
#include "commands.h"
#include "menu.h"

namespace cork {

void RunCall(Door& door) {
  if (!ReadChain(door.chain)) {
    // No drop file: nothing else is shown or touched (the sysop log's place is in that file).
    door.line.Write("\0033Can't Open CHAIN.TXT!");
    EndDoor(1);
  }
  if (door.chain.UserNumber == 0) {
    // A caller the door cannot identify is neither held to nor recorded under another's number.
    door.line.Write("\0033Can't Identify the Caller from CHAIN.TXT!");
    EndDoor(1);
  }
  MassageBulletins(door);
  DisplayMenu(door);
  choose(door);
}

}  // namespace cork
