// Reading the launcher's command line.
#include "arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace cork {

namespace {

// The door options the launcher takes and passes on; --drop-file is the launcher's own business.
constexpr std::array<std::string_view, 6> kDoorOptions = {"idle",     "format",     "last-call",
                                                          "bbs-name", "sysop-name", "sysop-log"};

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

LaunchRequest Bad(LaunchStatus status, std::string message = {}) {
  LaunchRequest r;
  r.status = status;
  r.message = std::move(message);
  return r;
}

}  // namespace

LaunchRequest ParseLaunch(const std::vector<std::string>& args) {
  LaunchRequest r;
  std::vector<std::string> positional;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_end || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    if (arg == "--help") return Bad(LaunchStatus::help);
    if (arg == "--version") return Bad(LaunchStatus::version);
    if (arg.rfind("--", 0) != 0) return Bad(LaunchStatus::bad_usage, "unknown option " + arg);
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    if (std::find(kDoorOptions.begin(), kDoorOptions.end(), name) == kDoorOptions.end())
      return Bad(LaunchStatus::bad_usage, "unknown option --" + name);
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return Bad(LaunchStatus::bad_usage, "the option --" + name + " needs a value");
    }
    r.door_options.push_back("--" + name + "=" + value);
  }

  // The door's own reading of the options, so that a wrong value is reported here, before anything
  // is touched, in the words the door would use.
  std::vector<std::string> words = {"CORKDOOR"};
  words.insert(words.end(), r.door_options.begin(), r.door_options.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const ParsedOptions parsed = ParseOptions(static_cast<int>(words.size()), argv.data());
  if (parsed.status != ParseStatus::run) return Bad(LaunchStatus::bad_usage, parsed.message);
  r.format = parsed.options.format;

  if (positional.empty() || positional.size() > 3) return Bad(LaunchStatus::bad_usage);
  // A lone argument that is no number is a drop file without its node: the usage says more than
  // the node's rule would.
  if (positional.size() == 1 && !IsDigits(positional[0])) return Bad(LaunchStatus::bad_usage);
  const std::string& node = positional.size() == 1 ? positional[0] : positional[1];
  if (!IsDigits(node) || node.size() > 5) return Bad(LaunchStatus::bad_node);
  r.node = std::stoi(node);
  r.node_text = std::to_string(r.node);
  if (positional.size() == 1) {
    r.drop_path = "temp/" + r.node_text;  // the node-only shape: the host's temp directory for the node
  } else {
    r.drop_path = positional[0];
    if (positional.size() == 3) r.door_dir = positional[2];
  }
  if (r.drop_path.empty()) return Bad(LaunchStatus::bad_usage, "the drop file's path is empty");
  return r;
}

std::string LaunchUsage(const std::string& program) {
  return "usage: " + program + " [DOOR OPTIONS] DROPFILE|DROPDIR NODE [DOORDIR]\r\n" +
         "       " + program + " [DOOR OPTIONS] NODE\r\n" +
         "(WWIV: " + program + " %1 %N; the options and every host's line: man corkwall-door)\r\n";
}

}  // namespace cork
