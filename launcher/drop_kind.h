// The kinds of drop file the door reads, told from a file's name (case aside) or, when the name
// says nothing, from its content; and the name each kind has in a node directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "options.h"

namespace cork {

enum class DropKind { chain_txt, door_sys, door32_sys, dorinfo, unknown };

// CHAIN.TXT, DOOR.SYS or DOOR32.SYS: the name under which the launcher puts a drop file of this kind
// in the node directory. Empty for dorinfo and unknown.
std::string_view CanonicalName(DropKind kind);

// The kind a --format value names; nothing for "auto".
std::optional<DropKind> KindOfFormat(DropFormat format);

// The kind a file name stands for: chain.txt, door.sys, door32.sys, dorinfo<n>.def in any case.
DropKind KindOfName(std::string_view name);

// The kind the content shows: DOOR.SYS starts with its COM port ("COM1:", "COM0:"); DOOR32.SYS is
// about eleven lines starting with the line type 0 to 3 and holding the user number in line 5;
// CHAIN.TXT has 28 lines or more and the user number in line 1.
DropKind KindOfContent(std::string_view bytes);

}  // namespace cork
