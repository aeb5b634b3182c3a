// DOOR32.SYS: 11 lines, no date of the last call.
#include "dropfile/formats.h"

#include <string>

#include "records.h"

namespace cork {

DropLastCall FromDoor32Sys(const DropLines& lines, Chain& chain) {
  const std::string_view host = Trimmed(Line(lines, 4));
  const std::string_view real_name = Trimmed(Line(lines, 6));
  const std::string_view alias = Trimmed(Line(lines, 7));
  SetUserNumber(chain, Line(lines, 5));
  SetField(chain.UserAlias, alias.empty() ? real_name : alias);
  SetField(chain.UserRealName, real_name);
  SetSecurityLevel(chain, Line(lines, 8));
  // Line 10: 0 plain text, 1 ANSI, 2 Avatar, 3 RIP, 4 the most the host offers: all but 0 take ANSI.
  SetAnsi(chain, CountIn(Line(lines, 10)) > 0);
  // Line 9 is the minutes left; WWIV writes seconds there.
  const long left = CountIn(Line(lines, 9));
  const bool seconds = host.size() >= 4 && SameAsciiText(host.substr(0, 4), "WWIV");
  SetSecondsLeft(chain, seconds ? left : 60 * left);
  SetField(chain.SysName, host);
  return std::nullopt;
}

}  // namespace cork
