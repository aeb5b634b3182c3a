// The sysop log.
#include "sysop_log.h"

#include <cctype>
#include <string>

#include "files.h"
#include "records.h"

namespace cork {

void WriteLog(const Door& door, std::string_view text) {
  if (!IsYes(door.config.GenInfo.WriteLog)) return;
  // CR LF, then byte 3 and '2' as a colour code, before the door's tag.
  std::string entry = "\r\n\0032CORKDOOR: ";
  entry.reserve(entry.size() + text.size() + 8);
  for (const char c : text) {
    // A CR goes before each LF, so "a\nb" is logged as "a\r\nb".
    if (c == '\n') entry += '\r';
    entry += c;
  }
  AppendRecord(SysopLogPath(door.chain), std::move(entry));
}

std::string LogText(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    const auto b = static_cast<unsigned char>(c);
    // The control test runs before the pipe test, so each byte gets at most one replacement.
    if (b < 0x20 || b == 0x7F || b == 0x9B || b == 0x9D) c = '?';
    if (c == '|') c = '!';
  }
  return shown;
}

std::string LoggedAlias(const Door& door) { return LogText(FieldText(door.chain.UserAlias)); }

void LogLimitReached(const Door& door, CallLimit which) {
  std::string limit = LimitText(door.options.idle_seconds);
  // Lowered so the limit reads as part of the sentence below.
  for (char& c : limit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string what =
      which == CallLimit::idle ? "Idle for " + limit + ", call ended" : std::string("Time online used up, call ended");
  // The alias, the colon and the message each start with their own colour code, and the alias has
  // already passed through LogText.
  WriteLog(door, "\0031" + LoggedAlias(door) + "\0033: \0032" + what + "\n");
}

}  // namespace cork
