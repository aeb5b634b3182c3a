// The lines of a drop file: DOS text or Unix text (carriage returns dropped, a Ctrl-Z ends the
// data), whatever format it is in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cork {

inline constexpr std::size_t kDropLineMost = 4096;  // a longer line is cut to this many characters
inline constexpr int kDropLinesMost = 64;           // more than any drop file the door reads has

using DropLines = std::vector<std::string>;

// Reads at most `most` lines of the file at `path` (found without regard to case). A line ends at
// a line feed; a last line without one counts when it holds anything. False when the file cannot
// be opened.
bool ReadDropLines(std::string_view path, int most, DropLines& lines);

// Line `n` (counted from 1), or an empty text when the file has fewer lines.
inline std::string_view Line(const DropLines& lines, int n) {
  return n >= 1 && static_cast<std::size_t>(n) <= lines.size() ? std::string_view(lines[n - 1]) : std::string_view("");
}

// `text` without the blanks and tabs around it.
std::string_view Trimmed(std::string_view text);

// ASCII `a` and `b` equal but for letter case.
bool SameAsciiText(std::string_view a, std::string_view b);

}  // namespace cork
