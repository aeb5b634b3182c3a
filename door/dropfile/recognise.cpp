// Recognising a drop file.
#include "dropfile/recognise.h"

namespace cork {

namespace {

bool StartsAscii(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameAsciiText(text.substr(0, prefix.size()), prefix);
}

bool AllDigits(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// DORINFOn.DEF: 13 lines, the port ("COM1", "COM0" for a local call) in line 4 and the speed with
// "BAUD" in line 5.
bool LooksLikeDorinfo(const DropLines& lines) {
  return lines.size() >= 13 && lines.size() <= 15 && StartsAscii(Trimmed(Line(lines, 4)), "COM") &&
         Line(lines, 5).find("BAUD") != std::string_view::npos;
}

DropFormat FormatFromName(std::string_view name) {
  if (SameAsciiText(name, "chain.txt")) return DropFormat::chain_txt;
  if (SameAsciiText(name, "door.sys")) return DropFormat::door_sys;
  if (SameAsciiText(name, "door32.sys")) return DropFormat::door32_sys;
  return DropFormat::automatic;
}

bool IsDorinfoName(std::string_view name) {
  return StartsAscii(name, "dorinfo") && name.size() >= 11 && SameAsciiText(name.substr(name.size() - 4), ".def");
}

DropFormat FormatFromContent(const DropLines& lines) {
  // DOOR.SYS opens with the port ("COM1:", "COM0:" for a local call).
  if (lines.size() >= 31 && StartsAscii(Trimmed(Line(lines, 1)), "COM")) return DropFormat::door_sys;
  // CHAIN.TXT opens with the user number.
  if (lines.size() >= 30 && AllDigits(Line(lines, 1))) return DropFormat::chain_txt;
  // DOOR32.SYS: the connection type (0 local, 1 serial, 2 telnet) and the user number in line 5.
  if (lines.size() >= 11 && lines.size() <= 13 && AllDigits(Line(lines, 1)) && Trimmed(Line(lines, 1)).size() == 1 &&
      AllDigits(Line(lines, 5)))
    return DropFormat::door32_sys;
  return DropFormat::automatic;
}

DropKind ChainWriter(const DropLines& lines) {
  if (lines.size() <= 30) {
    const std::string_view log = Trimmed(Line(lines, 19));
    if (SameAsciiText(log, "node.log")) return DropKind::chain_synchronet;
    if (StartsAscii(log, "SYSOP.") && AllDigits(log.substr(6))) return DropKind::chain_mystic;
  }
  return DropKind::chain_wwiv;
}

}  // namespace

DropKind Recognise(DropFormat format, std::string_view name, const DropLines& lines) {
  if (format == DropFormat::automatic) {
    if (IsDorinfoName(name)) return DropKind::dorinfo;
    format = FormatFromName(name);
  }
  if (format == DropFormat::automatic) {
    if (LooksLikeDorinfo(lines)) return DropKind::dorinfo;
    format = FormatFromContent(lines);
  }
  switch (format) {
    case DropFormat::chain_txt: return ChainWriter(lines);
    case DropFormat::door_sys: return DropKind::door_sys;
    case DropFormat::door32_sys: return DropKind::door32_sys;
    case DropFormat::automatic: break;
  }
  return DropKind::unknown;
}

}  // namespace cork
