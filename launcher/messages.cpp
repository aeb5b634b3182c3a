// The launcher's messages to the caller and to the sysop.
#include "messages.h"

#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdlib>

#include "files.h"
#include "linger.h"

namespace cork {

namespace {

int message_node = -1;

// Standard error is worth writing to when it is neither a terminal (the caller's, most likely) nor
// the caller's line itself (a host that joins standard error to standard output).
bool StderrIsTheSysops() {
  if (::isatty(STDERR_FILENO)) return false;
  struct stat err, out;
  if (::fstat(STDERR_FILENO, &err) != 0) return false;
  if (::fstat(STDOUT_FILENO, &out) == 0 && err.st_dev == out.st_dev && err.st_ino == out.st_ino) return false;
  return true;
}

}  // namespace

void SetMessageNode(int node) { message_node = node; }

void TellAndExit(std::string_view text, int status) {
  WriteAll(STDOUT_FILENO, text);
  LetOutputReachCaller(STDOUT_FILENO);
  std::exit(status);
}

void CannotStart(std::string_view reason, const std::string& detail) {
  const std::string line =
      message_node >= 0 ? "node " + std::to_string(message_node) + ": " + detail : detail;
  ::openlog("corkwall-door", LOG_PID, LOG_USER);
  ::syslog(LOG_ERR, "%s", line.c_str());
  ::closelog();
  if (StderrIsTheSysops()) WriteAll(STDERR_FILENO, "corkwall-door: " + line + "\n");
  std::string text = "\r\nCorkwall cannot start: ";
  text += reason;
  text += "\r\nPlease tell the sysop.\r\n";
  TellAndExit(text, 1);
}

}  // namespace cork
