// Which drop file the door was given: from its name (letter case aside) and its content, or as
// the sysop named the format on the command line.
#pragma once

#include <string_view>

#include "dropfile/lines.h"
#include "options.h"

namespace cork {

enum class DropKind {
  chain_wwiv,        // CHAIN.TXT as WWIV 5 writes it (37 lines), and any other CHAIN.TXT
  chain_synchronet,  // CHAIN.TXT from Synchronet: 30 lines, line 19 "node.log"
  chain_mystic,      // CHAIN.TXT from Mystic: 30 lines, line 19 "SYSOP.<node>"
  door_sys,          // DOOR.SYS, 52 lines or Synchronet's 31
  door32_sys,        // DOOR32.SYS, 11 lines
  dorinfo,           // DORINFOn.DEF: no user number, refused
  unknown,           // nothing the door reads
};

// The kind of the drop file named `name` (the file's name without its directory) that holds
// `lines`. A format given on the command line decides the format; otherwise the name does when it
// is one of the drop files' own names, and the content when it is not. The content always tells
// the CHAIN.TXT writers apart.
DropKind Recognise(DropFormat format, std::string_view name, const DropLines& lines);

}  // namespace cork
