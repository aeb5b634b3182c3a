// The sysop log.
#include "sysop_log.h"

#include <string>

#include "files.h"
#include "records.h"

namespace cork {

void WriteLog(const Door& door, std::string_view text) {
  if (!IsYes(door.config.GenInfo.WriteLog)) return;
  std::string entry = "\r\n\0032CORKDOOR: ";
  entry.reserve(entry.size() + text.size() + 8);
  for (const char c : text) {
    if (c == '\n') entry += '\r';
    entry += c;
  }
  AppendRecord(SysopLogPath(door.chain), std::move(entry));
}

}  // namespace cork
