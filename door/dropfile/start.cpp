// Starting a call from the drop file.
#include "dropfile/start.h"

#include <string>

#include "dropfile/calendar.h"
#include "dropfile/dropfile.h"
#include "dropfile/last_call.h"

namespace cork {

namespace {

[[noreturn]] void Refuse(Door& door, const std::string& text) {
  door.line.Write("\0033" + text + "!");
  EndDoor(1);
}

bool PlainCall(const DoorOptions& o) {
  return o.drop_file.empty() && o.format == DropFormat::automatic && o.last_call == LastCallSource::automatic;
}

}  // namespace

void StartCall(Door& door) {
  if (PlainCall(door.options)) {
    if (!ReadChain(door.chain)) {
      // No drop file: nothing else is shown or touched (the sysop log's place is in that file).
      Refuse(door, "Can't Open CHAIN.TXT");
    }
    // A caller the door cannot identify is neither held to nor recorded under another's number.
    if (door.chain.UserNumber == 0) Refuse(door, "Can't Identify the Caller from CHAIN.TXT");
    return;
  }
  const DropFile drop = ReadDropFile(door.options, door.chain);
  switch (drop.status) {
    case DropStatus::read: break;
    case DropStatus::cannot_open: Refuse(door, "Can't Open " + drop.name);
    case DropStatus::dorinfo:
      Refuse(door, drop.name + " Names No User Number: Use CHAIN.TXT, DOOR.SYS or DOOR32.SYS");
    case DropStatus::unknown: Refuse(door, "Can't Read " + drop.name + ": Not CHAIN.TXT, DOOR.SYS or DOOR32.SYS");
  }
  if (door.chain.UserNumber == 0) Refuse(door, "Can't Identify the Caller from " + drop.name);
  SettleLastCall(door, drop.last_call, Today());
}

}  // namespace cork
