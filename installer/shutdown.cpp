// Leaving the installer: the screen handed back, and the fatal configuration-file error.
#include <cstdlib>

#include "installer.h"
#include "screen/terminal.h"

namespace cork::inst {

void shutdown() { screen::StopScreen(); }

void fatalerror(std::string_view message) {
  shutdown();
  screen::ConsoleWrite("Error in CORKINST.EXE!!\n");
  screen::ConsoleWrite(message);
  std::exit(kExitFileError);
}

}  // namespace cork::inst
