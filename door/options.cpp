// Reading the door's command line.
#include "options.h"

#include <getopt.h>

#include <charconv>
#include <string_view>

namespace cork {

namespace {

// Ids start at 256 so that none can equal a short-option character or the '?' that getopt_long
// returns for errors.
enum OptionId { kDropFile = 256, kFormat, kLastCall, kIdle, kBbsName, kSysopName, kSysopLog, kHelp, kVersion };

// No flag pointers are set, so getopt_long returns each entry's id; the all-zero entry ends the
// table.
constexpr option kLongOptions[] = {
    {"drop-file", required_argument, nullptr, kDropFile},
    {"format", required_argument, nullptr, kFormat},
    {"last-call", required_argument, nullptr, kLastCall},
    {"idle", required_argument, nullptr, kIdle},
    {"bbs-name", required_argument, nullptr, kBbsName},
    {"sysop-name", required_argument, nullptr, kSysopName},
    {"sysop-log", required_argument, nullptr, kSysopLog},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Names are exact and case-sensitive; on anything else format is left as it was and false is
// returned.
bool ParseFormat(std::string_view text, DropFormat& format) {
  if (text == "auto") format = DropFormat::automatic;
  else if (text == "chain.txt") format = DropFormat::chain_txt;
  else if (text == "door.sys") format = DropFormat::door_sys;
  else if (text == "door32.sys") format = DropFormat::door32_sys;
  else return false;
  return true;
}

bool ParseLastCall(std::string_view text, LastCallSource& source) {
  if (text == "auto") source = LastCallSource::automatic;
  else if (text == "drop-file") source = LastCallSource::drop_file;
  else if (text == "record") source = LastCallSource::record;
  else return false;
  return true;
}

// Whole seconds, 0 to one day; "off" is 0.
bool ParseSeconds(std::string_view text, int& seconds) {
  if (text == "off") {
    seconds = 0;
    return true;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars refuses an empty value, a leading '+' or blank, and numbers beyond int. end must
  // reach the text's end, so "5m" fails. "-1" parses but is below 0, and 86401 is above one day.
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 86400) return false;
  seconds = value;
  return true;
}

}  // namespace

ParsedOptions ParseOptions(int argc, char** argv) {
  ParsedOptions parsed;
  DoorOptions& o = parsed.options;
  // Marks the result bad and returns a copy, keeping whatever options were read before the
  // mistake.
  auto bad = [&](std::string message) {
    parsed.status = ParseStatus::bad;
    parsed.message = std::move(message);
    return parsed;
  };
  ::optind = 0;  // a fresh scan (also when called more than once, as tests do)
  ::opterr = 0;
  for (;;) {
    const int id = ::getopt_long(argc, argv, "", kLongOptions, nullptr);
    if (id == -1) break;
    // optarg is null for --help and --version, which take no value.
    const std::string_view value = ::optarg ? ::optarg : "";
    switch (id) {
      case kDropFile: o.drop_file = value; break;
      case kFormat:
        if (!ParseFormat(value, o.format)) return bad("--format takes auto, chain.txt, door.sys or door32.sys");
        break;
      case kLastCall:
        if (!ParseLastCall(value, o.last_call)) return bad("--last-call takes auto, drop-file or record");
        break;
      case kIdle:
        if (!ParseSeconds(value, o.idle_seconds)) return bad("--idle takes seconds (0 to 86400) or off");
        break;
      case kBbsName: o.bbs_name = value; break;
      case kSysopName: o.sysop_name = value; break;
      case kSysopLog: o.sysop_log = value; break;
      // Help and version return at once, so words after them are never checked.
      case kHelp: parsed.status = ParseStatus::help; return parsed;
      case kVersion: parsed.status = ParseStatus::version; return parsed;
      default: {
        // getopt_long returned '?' here. argv[optind - 1] is taken as the word it stopped on, with
        // "?" when optind is out of range. A nonzero optopt picks the wording that also covers a
        // missing value.
        const std::string option = ::optind > 0 && ::optind <= argc ? argv[::optind - 1] : "?";
        return bad(::optopt ? "the option " + option + " needs a value or is unknown"
                            : "unknown option " + option);
      }
    }
  }
  // GNU getopt_long moves non-option words past optind by default, so a stray word anywhere, such
  // as CHAIN.TXT, is refused here.
  if (::optind < argc) return bad(std::string("unexpected argument ") + argv[::optind]);
  return parsed;
}

std::string Usage() {
  return "usage: CORKDOOR [--drop-file=PATH] [--format=auto|chain.txt|door.sys|door32.sys]\n"
         "                [--last-call=auto|drop-file|record] [--idle=SECONDS|off]\n"
         "                [--bbs-name=NAME] [--sysop-name=NAME] [--sysop-log=PATH]\n"
         "Without options the door reads CHAIN.TXT in its working directory.\n";
}

}  // namespace cork
