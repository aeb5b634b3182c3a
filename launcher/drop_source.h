// Finding and reading the drop file the host wrote for this call: the file it names, or, given a
// directory (Mystic's temp path, Talisman's temp/<node>), the one of its drop files the door
// reads best.
#pragma once

#include <optional>
#include <string>

#include "drop_kind.h"

namespace cork {

inline constexpr long kLargestDropFile = 64 * 1024;

enum class DropProblem { none, cannot_read, dorinfo, unknown_kind };

struct DropFile {
  DropProblem problem = DropProblem::none;
  std::string why;     // for the sysop
  std::string source;  // the file read (path), for the sysop
  DropKind kind = DropKind::unknown;
  std::string bytes;
};

// Reads the drop file at `path`. The kind is `forced` when given, else told from the name and,
// for a name of no known drop file, from the content. In a directory the first kind present of
// CHAIN.TXT, DOOR.SYS, DOOR32.SYS is taken (only `forced` when given), names matched without regard
// to case; of several spellings of one name, the one written last.
DropFile ReadDropFile(const std::string& path, std::optional<DropKind> forced);

}  // namespace cork
