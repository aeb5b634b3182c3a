// Entries in the BBS's sysop log.
#pragma once

#include <string_view>

#include "door.h"

namespace cork {

// Appends "\n\0032CORKDOOR: " and `text` to the sysop log (the drop file's text-file directory and
// log name) with a single append, every line feed written as CR LF. Only while GenInfo.WriteLog is
// "Y"; a log that cannot be opened loses the entry silently. The entry is never cut.
void WriteLog(const Door& door, std::string_view text);

}  // namespace cork
