// CORKDOOR: the bulletin door. The BBS starts it for one caller in a directory that holds the
// caller's drop file and the door's configuration and tracking files; it talks to the caller
// through standard input and output.
#include <unistd.h>

#include <cstdio>

#include "door.h"
#include "linger.h"
#include "options.h"
#include "stages.h"
#include "sysop_log.h"

namespace {

// Every way the door ends with the caller still there: what it wrote last must reach the caller
// even through a host that stops copying the moment the door has exited.
int End(cork::CallerLine& line, int status) {
  try {
    line.Flush();
  } catch (const cork::HangUp&) {
    return status;
  }
  line.Linger();
  return status;
}

int EndWithText(std::FILE* stream, int status) {
  std::fflush(stream);
  cork::LetOutputReachCaller(fileno(stream));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  cork::ParsedOptions parsed = cork::ParseOptions(argc, argv);
  switch (parsed.status) {
    case cork::ParseStatus::run: break;
    case cork::ParseStatus::help: std::fputs(cork::Usage().c_str(), stdout); return EndWithText(stdout, 0);
    case cork::ParseStatus::version: std::puts("CORKDOOR (Corkwall) 3.0"); return EndWithText(stdout, 0);
    case cork::ParseStatus::bad:
      std::fprintf(stderr, "CORKDOOR: %s\n%s", parsed.message.c_str(), cork::Usage().c_str());
      return EndWithText(stderr, 2);
  }
  cork::CallerLine line(STDIN_FILENO, STDOUT_FILENO);
  cork::Door door{line, std::move(parsed.options)};
  line.WatchLimits(door.options.idle_seconds, &door.chain.SecondsLeft, &door.chain.ANSI, &door.config.colors);
  try {
    cork::RunCall(door);
    return End(line, 0);
  } catch (const cork::DoorExit& exit) {
    return End(line, exit.status);
  } catch (const cork::LimitReached& limit) {
    // Ended like a hang-up (the caller has not quit: nothing is recorded), after a word to the
    // caller and one to the sysop.
    cork::LogLimitReached(door, limit.which);
    return End(line, 0);
  } catch (const cork::HangUp&) {
    // The caller is gone: end quietly, leaving the tracking files as they were.
    return 0;
  }
}
