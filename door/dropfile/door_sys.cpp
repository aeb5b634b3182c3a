// DOOR.SYS: 52 lines, or the 31 that Synchronet can also write.
#include "dropfile/formats.h"

#include <string>

#include "records.h"

namespace cork {

namespace {

// A value that stands for nothing ("N/A" from ENiGMA½ for the sysop's name).
std::string_view Given(std::string_view text) {
  text = Trimmed(text);
  return SameAsciiText(text, "N/A") ? std::string_view("") : text;
}

}  // namespace

DropLastCall FromDoorSys(const DropLines& lines, Chain& chain) {
  const std::string_view real_name = Trimmed(Line(lines, 10));
  const std::string_view alias = Given(Line(lines, 36));
  SetUserNumber(chain, Line(lines, 26));
  SetField(chain.UserAlias, alias.empty() ? real_name : alias);
  SetField(chain.UserRealName, real_name);
  SetSecurityLevel(chain, Line(lines, 15));
  // Line 20: "GR" for ANSI colour, "NG" for none, "7E" for 7-bit text.
  SetAnsi(chain, SameAsciiText(Trimmed(Line(lines, 20)), "GR"));
  // Line 18 holds the seconds left, line 19 the minutes.
  const long seconds = CountIn(Line(lines, 18));
  SetSecondsLeft(chain, seconds > 0 ? seconds : 60 * CountIn(Line(lines, 19)));
  SetField(chain.SysSysop, Given(Line(lines, 35)));
  return std::string(Line(lines, 17));
}

}  // namespace cork
