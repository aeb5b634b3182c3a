// The drop file the door was given on its command line, in any format it reads, into the Chain.
#pragma once

#include <string>

#include "chain.h"
#include "dropfile/formats.h"
#include "options.h"

namespace cork {

enum class DropStatus {
  read,         // the Chain holds the caller's and the host's values
  cannot_open,  // the file is missing or cannot be read
  dorinfo,      // DORINFOn.DEF: it names no user number, so the caller cannot be told apart
  unknown,      // not a drop file the door reads
};

struct DropFile {
  DropStatus status = DropStatus::cannot_open;
  std::string name;             // the file's name without its directory, for messages
  DropKind kind = DropKind::unknown;
  DropLastCall last_call;       // the drop file's date of the last call, as written
};

// The texts used where neither the drop file nor the command line gives a value.
inline constexpr std::string_view kNoBbsName = "System";     // the list heading: "System Bulletins"
inline constexpr std::string_view kNoSysopName = "The Sysop";

// Reads options.drop_file (CHAIN.TXT when empty) in the format options.format names, or the one
// recognised. --bbs-name, --sysop-name and --sysop-log win over what the file says; a BBS or sysop
// name that neither gives is the text above, a sysop log that neither gives is none.
DropFile ReadDropFile(const DoorOptions& options, Chain& chain);

}  // namespace cork
