// Reading the drop file.
#include "chain.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "decimal.h"
#include "dropfile/lines.h"
#include "dostext.h"
#include "records.h"

namespace cork {

namespace {

// Lets the table in StoreChainLines treat 30 character arrays of different sizes alike: where each
// one starts, and its full size including the terminator.
struct Field {
  char* text;
  std::size_t size;
};

// The size comes from the array's own type, so a table entry cannot disagree with its field.
template <std::size_t N>
Field F(char (&field)[N]) {
  return {field, N};
}

}  // namespace

// When the file cannot be read, `c` is left as it was.
bool ReadChain(Chain& c, std::string_view path) {
  DropLines lines;
  if (!ReadDropLines(path, kChainLines, lines)) return false;
  StoreChainLines(c, lines);
  return true;
}

void StoreChainLines(Chain& c, const std::vector<std::string>& lines) {
  // Entry i is line i + 1 of the drop file, so the order of this table is the file's line order.
  const Field fields[kChainLines] = {
      F(c.CharUserNumber), F(c.UserAlias),    F(c.UserRealName), F(c.UserCallSign),  F(c.UserAge),
      F(c.UserSex),        F(c.UserGold),     F(c.UserLastOn),   F(c.UserColums),    F(c.UserWidth),
      F(c.CharUserSL),     F(c.UserCoSys),    F(c.UserSysop),    F(c.UserAnsi),      F(c.UserRemote),
      F(c.UserSeconds),    F(c.SysGfilesDir), F(c.SysDataDir),   F(c.SysLog),        F(c.SysBaud),
      F(c.SysComPort),     F(c.SysName),      F(c.SysSysop),     F(c.TimeFromMid),   F(c.TimeOn),
      F(c.UserUploadK),    F(c.UserNumUpload), F(c.UserDownloadK), F(c.UserNumDownload), F(c.UserParity),
  };
  for (int line = 0; line < kChainLines; ++line) {
    // A line longer than its field is cut to it; a line the file does not have is empty.
    const std::string_view text = Line(lines, line + 1);
    // One byte is always left for the terminator. "11/30/2026" in the 9-byte UserLastOn keeps 8
    // characters, "11/30/20".
    const std::size_t n = std::min(text.size(), fields[line].size - 1);
    text.copy(fields[line].text, n);
    fields[line].text[n] = '\0';
  }
  // Only the first character counts, so "10" and "1x" also turn ANSI on.
  c.ANSI = c.UserAnsi[0] == '1';
  c.UserNumber = UserNumberFrom(FieldText(c.CharUserNumber));
  c.UserSL = atoi16(FieldText(c.CharUserSL));
  // strtol stops at the '.', so "    2710.00" gives 2710. A line with no number gives 0, which
  // means no limit.
  c.SecondsLeft = std::strtol(c.UserSeconds, nullptr, 10);  // "    2710.00" as WWIV writes it
}

std::int32_t UserNumberFrom(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits = true;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so the value never exceeds ten times INT32_MAX plus 9 and stays
    // within long long.
    if (value > INT32_MAX) return 0;  // too large: stop before the value could overflow
  }
  // A sign alone, "0" and any negative number all give 0. "0012" gives 12.
  if (!digits || negative || value == 0) return 0;
  return static_cast<std::int32_t>(value);
}

std::string SysopLogPath(const Chain& chain) {
  if (FieldText(chain.SysLog).empty()) return "";
  std::string path(FieldText(chain.SysGfilesDir));
  // An empty directory gets no separator, so the path is then the log's name alone.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += FieldText(chain.SysLog);
  return path;
}

}  // namespace cork
