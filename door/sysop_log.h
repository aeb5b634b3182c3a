// Entries in the BBS's sysop log.
#pragma once

#include <string>
#include <string_view>

#include "door.h"

namespace cork {

// Appends "\n\0032CORKDOOR: " and `text` to the sysop log (the drop file's text-file directory and
// log name) with a single append, every line feed written as CR LF. Only while GenInfo.WriteLog is
// "Y"; a log that cannot be opened loses the entry silently. The entry is never cut.
void WriteLog(const Door& door, std::string_view text);

// Text taken from the drop file, made harmless for the log, which the sysop views through the BBS
// or a terminal: every control byte (C0, DEL, and the 8-bit CSI 0x9B and OSC 0x9D) becomes "?", so
// no escape sequence and no WWIV colour code (byte 3 and a digit) comes through, and every "|"
// becomes "!", so no pipe code ("|12", "|CL") of WWIV, Mystic, ENiGMA or Talisman does.
std::string LogText(std::string_view text);

// The caller's alias as the log shows it (LogText).
std::string LoggedAlias(const Door& door);

// The entry for a call ended by the caller's inactivity limit or time left.
void LogLimitReached(const Door& door, CallLimit which);

}  // namespace cork
