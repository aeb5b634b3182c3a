// Runs one of the real programs as a child process on pipes, the way a BBS would start it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace cork::testing {

struct RunResult {
  std::string out;      // every byte written to standard output
  int status = -1;      // exit status, or 128 + signal number
  bool timed_out = false;
};

struct RunOptions {
  std::string directory;  // working directory of the child
  std::string input;      // bytes on standard input, which is then closed (the caller hangs up)
  std::chrono::milliseconds timeout{10000};
};

// Path of a built program (CORKDOOR, CORKRSET, CORKINST) from CORKWALL_BIN.
std::string ProgramPath(const std::string& name);

// Starts `program` with no arguments, feeds it `input`, closes standard input, collects standard
// output until the child ends and returns what it wrote and its status. A child still running at
// the time-out is killed and reported as timed out.
RunResult RunProgram(const std::string& program, const RunOptions& options);

}  // namespace cork::testing
