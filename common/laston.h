// LASTON.CHK, the door's own record of each caller's last visit, shared by all nodes: DOS text, one
// line per visit ("%d %s": the user number, a blank, the date MM/DD/YYYY, CR LF), only ever
// appended to, one whole line in one write. A caller's last visit is their last line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cork {

inline constexpr std::string_view kLastOnChk = "LASTON.CHK";

enum class VisitScan { found, not_found, cannot_open };

// Finds the last line of `number` (written as the door writes it, "%d" then a blank) whose date has
// the form MM/DD/YYYY, and puts that date in `date`. A line of another shape (a write cut short by
// a crash, a hand edit) is passed over. The file is read from its end, so a regular caller is
// found after a short read.
VisitScan FindLastVisit(std::string_view path, std::int32_t number, std::string& date);

// Appends the line "`number` `date`" CR LF with one write on the file opened for appending (created
// when missing), after ending a last line left unfinished. False when it cannot be opened or
// written.
bool AppendVisit(std::string_view path, std::int32_t number, std::string_view date);

}  // namespace cork
