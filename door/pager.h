// The bulletin pager.
#pragma once

#include <cstdint>

#include "door.h"

namespace cork {

// Shows entry `num` (1 to TopBul) of the caller's list: a framed heading with date, title and,
// for a compulsory bulletin, "Must Read"; then the file as DOS text in NameClr, with a page prompt
// after the 18th line end and every 23 after (continuous, next page, and abort for bulletins that
// are not compulsory); then "End of File", the sysop-log entry and a wait for RETURN. The entry's
// mark is cleared in every case, also when the file cannot be opened (reported through error).
void ShowBul(Door& door, std::int16_t num);

}  // namespace cork
