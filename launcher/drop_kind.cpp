// Telling a drop file's kind.
#include "drop_kind.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace cork {

namespace {

// Each byte goes to tolower as an unsigned char, so bytes above 127 never reach it as negative
// values.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// One leading minus is allowed, then at least one digit: "-3" and "12" are numbers, "" and "-" are
// not.
bool IsNumber(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The lines of DOS or Unix text up to a Ctrl-Z, carriage returns and surrounding blanks dropped.
std::vector<std::string_view> Lines(std::string_view bytes) {
  // A Ctrl-Z ends the text; without one find gives npos and substr keeps everything.
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    // A last line without a line feed runs to the end; the prefix removed below then empties
    // `bytes` and ends the loop.
    const std::size_t end = std::min(bytes.find('\n'), bytes.size());
    std::string_view line = bytes.substr(0, end);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    lines.push_back(line);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

std::string_view CanonicalName(DropKind kind) {
  switch (kind) {
    case DropKind::chain_txt: return "CHAIN.TXT";
    case DropKind::door_sys: return "DOOR.SYS";
    case DropKind::door32_sys: return "DOOR32.SYS";
    case DropKind::dorinfo:
    case DropKind::unknown: break;
  }
  return {};
}

std::optional<DropKind> KindOfFormat(DropFormat format) {
  switch (format) {
    case DropFormat::chain_txt: return DropKind::chain_txt;
    case DropFormat::door_sys: return DropKind::door_sys;
    case DropFormat::door32_sys: return DropKind::door32_sys;
    case DropFormat::automatic: break;
  }
  return std::nullopt;
}

DropKind KindOfName(std::string_view name) {
  const std::string lower = Lower(name);
  if (lower == "chain.txt") return DropKind::chain_txt;
  if (lower == "door.sys") return DropKind::door_sys;
  if (lower == "door32.sys") return DropKind::door32_sys;
  // "dorinfo1.def" has 12 characters, and its eighth, '1', must be a letter or digit;
  // "dorinfo.def" is too short and stays unknown.
  if (lower.size() == 12 && lower.rfind("dorinfo", 0) == 0 && lower.ends_with(".def") &&
      std::isalnum(static_cast<unsigned char>(lower[7])))
    return DropKind::dorinfo;
  return DropKind::unknown;
}

DropKind KindOfContent(std::string_view bytes) {
  const std::vector<std::string_view> lines = Lines(bytes);
  if (lines.empty()) return DropKind::unknown;
  const std::string first = Lower(lines[0]);
  // "com1:" gives the middle "1", a number; "com:" gives an empty middle and fails. The DOOR.SYS
  // test runs first, so its answer wins over the others.
  if (first.size() >= 4 && first.rfind("com", 0) == 0 && first.back() == ':' &&
      IsNumber(std::string_view(first).substr(3, first.size() - 4)))
    return DropKind::door_sys;
  // The first line must be a single character 0 to 3, and the fifth line (index 4) a number, in a
  // file of 9 to 13 lines.
  if (lines.size() >= 9 && lines.size() <= 13 && first.size() == 1 && first[0] >= '0' && first[0] <= '3' &&
      IsNumber(lines[4]))
    return DropKind::door32_sys;
  // Checked last: a file of 28 lines or more whose first line is a number, unless it already
  // matched above.
  if (lines.size() >= 28 && IsNumber(lines[0])) return DropKind::chain_txt;
  return DropKind::unknown;
}

}  // namespace cork
