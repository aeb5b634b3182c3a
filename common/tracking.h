// The tracking files BULLETIN.CHK and INTRO.CHK: DOS text, one user number per line ("%d" and
// CR LF), appended to and never rewritten; only the reset program starts them afresh. User numbers
// run from 1 to 2,147,483,647 and are written and compared as themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cork {

inline constexpr std::string_view kBulletinChk = "BULLETIN.CHK";
inline constexpr std::string_view kIntroChk = "INTRO.CHK";

enum class ScanResult { found, not_found, cannot_open };

// Looks for `number` among the numbers of a tracking file, compared as values ("0012" is 12).
// Numbers are read as a decimal conversion reads them: white space skipped, an optional sign,
// digits up to the first non-digit. A token that does not start a number (letters, a lone sign,
// other garbage) is skipped up to the next white space, so any content ends the scan. A Ctrl-Z
// ends the data.
ScanResult ScanNumber(std::string_view path, std::int32_t number);

// The same scan over text already in memory (no Ctrl-Z or carriage-return handling).
bool TextHasNumber(std::string_view text, std::int32_t number);

// Appends `number` as one line ("%d" CR LF) with a single write, creating the file when missing.
// A last line left without a line end (a hand-edited file) is ended first, in the same write, so
// the new number never runs into the old one. False when the file cannot be opened or written.
bool AppendNumber(std::string_view path, std::int32_t number);

// For AppendRecord: puts a line end in front of `data` when the open file's last line has none
// (a hand-edited file, or a write cut short by a crash).
void EndLastLine(int fd, std::string& data);

}  // namespace cork
