// The caller's and the host's values from each drop-file format, into the door's Chain. Each
// reader fills what its format carries and leaves the rest empty; the drop file's date of the
// caller's last call comes back as written, for the door to settle.
#pragma once

#include <optional>
#include <string>

#include "chain.h"
#include "dropfile/lines.h"
#include "dropfile/recognise.h"

namespace cork {

// The date of the caller's last call as the drop file writes it; nothing when the format has none.
using DropLastCall = std::optional<std::string>;

// CHAIN.TXT: the 30 lines into their fields as always. The sysop log is lines 17 and 19, except
// from Mystic, whose line 19 names no log the sysop reads: none then.
DropLastCall FromChainTxt(const DropLines& lines, DropKind kind, Chain& chain);

// DOOR.SYS, 52 lines or Synchronet's 31 (which has no alias and no sysop's name). No BBS name, no
// sysop log.
DropLastCall FromDoorSys(const DropLines& lines, Chain& chain);

// DOOR32.SYS: line 4 (the host's software name, on some hosts the board's) as the BBS name; no
// sysop's name, no sysop log, no date.
DropLastCall FromDoor32Sys(const DropLines& lines, Chain& chain);

// The fields every reader sets the same way.
void SetUserNumber(Chain& chain, std::string_view text);
void SetSecurityLevel(Chain& chain, std::string_view text);
void SetAnsi(Chain& chain, bool ansi);
void SetSecondsLeft(Chain& chain, long seconds);

// The whole number at the start of `text` (blanks before it skipped), held within a million
// either way so that minutes can become seconds; 0 without one.
long CountIn(std::string_view text);

}  // namespace cork
