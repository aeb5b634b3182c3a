// Reading a drop file's lines.
#include "dropfile/lines.h"

#include "dostext.h"
#include "files.h"

namespace cork {

bool ReadDropLines(std::string_view path, int most, DropLines& lines) {
  // Cleared first, so a file that cannot be opened leaves no lines.
  lines.clear();
  UniqueFd fd = OpenForReading(path);
  if (!fd) return false;
  DosTextReader reader(std::move(fd));
  std::string line;
  bool open = false;  // characters read since the last line end
  for (std::string_view block = reader.Next(); !block.empty(); block = reader.Next()) {
    for (const char c : block) {
      if (c == '\n') {
        lines.push_back(std::move(line));
        line.clear();
        open = false;
        // Stops once `most` complete lines are held, leaving the rest unread; a `most` of 0 or
        // less never matches, so then every line is read.
        if (static_cast<int>(lines.size()) == most) return true;
      } else {
        open = true;
        // Characters past kDropLineMost are dropped, but the line still ends at its own line feed,
        // so the lines after it keep their numbers.
        if (line.size() < kDropLineMost) line += c;
      }
    }
  }
  // "a\nb" gives two lines, but "a\n" gives one: there is no empty last line after a final line
  // feed.
  if (open) lines.push_back(std::move(line));
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool SameAsciiText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded; any other byte, including bytes above 127, must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace cork
