// Error reports.
#include "errors.h"

#include <string>

#include "prompts.h"
#include "sysop_log.h"

namespace cork {

void error(Door& door, std::string_view message) {
  const ColorRoles& c = door.config.colors;
  aprint(door, c.TitleClr, "\n\nAnd Error Has Occured:\n\n");
  // The one report string is both logged and shown, so the sysop log and the caller's screen hold
  // the same words.
  const std::string report = "\0036Error: \0031" + std::string(message);
  WriteLog(door, report);
  aprint(door, c.HighClr, report);
  aprint(door, c.TitleClr, "\n\n** Please Report This Error to the Sysop\n\n");
  // The wait lets the caller read the report before the door goes on.
  PressReturn(door);
}

void fatalerror(Door& door, std::string_view message) {
  aprint(door, door.config.colors.HighClr, "\n\n\n!!! Fatal Error -- Aborting !!!\n\n\n");
  WriteLog(door, "\n\0036Fatal Error: \0031" + std::string(message) + "\n");
  // Runs after the log is written, so the message reaches the sysop even though the caller sees
  // only the banner.
  EndDoor(1);
}

}  // namespace cork
