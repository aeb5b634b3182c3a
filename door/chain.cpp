// Reading the drop file.
#include "chain.h"

#include <cstddef>
#include <cstdlib>

#include "decimal.h"
#include "dostext.h"
#include "files.h"
#include "records.h"

namespace cork {

namespace {

struct Field {
  char* text;
  std::size_t size;
};

template <std::size_t N>
Field F(char (&field)[N]) {
  return {field, N};
}

}  // namespace

bool ReadChain(Chain& c, std::string_view path) {
  UniqueFd fd = OpenForReading(path);
  if (!fd) return false;
  const Field fields[kChainLines] = {
      F(c.CharUserNumber), F(c.UserAlias),    F(c.UserRealName), F(c.UserCallSign),  F(c.UserAge),
      F(c.UserSex),        F(c.UserGold),     F(c.UserLastOn),   F(c.UserColums),    F(c.UserWidth),
      F(c.CharUserSL),     F(c.UserCoSys),    F(c.UserSysop),    F(c.UserAnsi),      F(c.UserRemote),
      F(c.UserSeconds),    F(c.SysGfilesDir), F(c.SysDataDir),   F(c.SysLog),        F(c.SysBaud),
      F(c.SysComPort),     F(c.SysName),      F(c.SysSysop),     F(c.TimeFromMid),   F(c.TimeOn),
      F(c.UserUploadK),    F(c.UserNumUpload), F(c.UserDownloadK), F(c.UserNumDownload), F(c.UserParity),
  };
  for (const Field& f : fields) f.text[0] = '\0';

  DosTextReader reader(std::move(fd));
  int line = 0;
  std::size_t at = 0;
  for (std::string_view block = reader.Next(); !block.empty() && line < kChainLines; block = reader.Next()) {
    for (const char ch : block) {
      const Field& f = fields[line];
      if (ch == '\n') {
        f.text[at] = '\0';
        at = 0;
        if (++line == kChainLines) break;
      } else if (at + 1 < f.size) {
        f.text[at++] = ch;  // characters beyond the field are dropped: the line is cut
      }
    }
  }
  if (line < kChainLines) fields[line].text[at] = '\0';  // a last line without a line end

  c.ANSI = c.UserAnsi[0] == '1';
  c.UserNumber = UserNumberFrom(FieldText(c.CharUserNumber));
  c.UserSL = atoi16(FieldText(c.CharUserSL));
  c.SecondsLeft = std::strtol(c.UserSeconds, nullptr, 10);  // "    2710.00" as WWIV writes it
  return true;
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
    if (value > INT32_MAX) return 0;  // too large: stop before the value could overflow
  }
  if (!digits || negative || value == 0) return 0;
  return static_cast<std::int32_t>(value);
}

std::string SysopLogPath(const Chain& chain) {
  std::string path(FieldText(chain.SysGfilesDir));
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += FieldText(chain.SysLog);
  return path;
}

}  // namespace cork
