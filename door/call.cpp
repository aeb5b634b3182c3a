// One call through the door, stage by stage.
#include "stages.h"

#include "bulletins.h"
#include "commands.h"
#include "dropfile/last_call.h"
#include "dropfile/start.h"
#include "menu.h"

namespace cork {

void RunCall(Door& door) {
  StartCall(door);
  MassageBulletins(door);
  DisplayMenu(door);
  choose(door);
  RecordVisit(door);
}

}  // namespace cork
