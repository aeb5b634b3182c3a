// CORKDOOR: the bulletin door. The BBS starts it for one caller in a directory that holds the
// caller's drop file and the door's configuration and tracking files; it talks to the caller
// through standard input and output.
#include <unistd.h>

#include <cstdio>

#include "door.h"
#include "options.h"
#include "stages.h"

int main(int argc, char** argv) {
  cork::ParsedOptions parsed = cork::ParseOptions(argc, argv);
  switch (parsed.status) {
    case cork::ParseStatus::run: break;
    case cork::ParseStatus::help: std::fputs(cork::Usage().c_str(), stdout); return 0;
    case cork::ParseStatus::version: std::puts("CORKDOOR (Corkwall) 3.0"); return 0;
    case cork::ParseStatus::bad:
      std::fprintf(stderr, "CORKDOOR: %s\n%s", parsed.message.c_str(), cork::Usage().c_str());
      return 2;
  }
  cork::CallerLine line(STDIN_FILENO, STDOUT_FILENO);
  cork::Door door{line, std::move(parsed.options)};
  try {
    cork::RunCall(door);
    line.Flush();
    return 0;
  } catch (const cork::DoorExit& exit) {
    try {
      line.Flush();
    } catch (const cork::HangUp&) {
    }
    return exit.status;
  } catch (const cork::HangUp&) {
    // The caller is gone: end quietly, leaving the tracking files as they were.
    return 0;
  }
}
