// The launcher's command line: the door options it passes on to CORKDOOR, the drop file (or the
// directory that holds it), the node number and the door directory.
#pragma once

#include <string>
#include <vector>

#include "options.h"

namespace cork {

enum class LaunchStatus { run, help, version, bad_usage, bad_node };

struct LaunchRequest {
  LaunchStatus status = LaunchStatus::run;
  std::string message;                    // what was wrong, for bad_usage
  std::vector<std::string> door_options;  // "--name=value", in the order given
  DropFormat format = DropFormat::automatic;
  std::string drop_path;  // a drop file or a directory holding one; "temp/<N>" for the node-only shape
  int node = 0;
  std::string node_text;  // the node number as a directory name (leading zeros dropped)
  std::string door_dir;   // empty: the directory set when the launcher was built
};

// Reads the arguments after the program's name. Options may stand anywhere before "--", as
// "--name=value" or "--name value".
LaunchRequest ParseLaunch(const std::vector<std::string>& args);

// The usage text, naming the program as it was called; lines end in CR LF.
std::string LaunchUsage(const std::string& program);

}  // namespace cork
