// Leaving the installer: the screen handed back, and the fatal configuration-file error.
#include <cstdlib>
#include <cstring>
#include <string>

#include "installer.h"
#include "screen/terminal.h"

namespace cork::inst {

void shutdown() { screen::StopScreen(); }

std::string SystemReason(int error, const std::string& path, std::string_view name, std::string_view reason) {
  const std::string text = !reason.empty() ? std::string(reason) : error ? std::strerror(error) : "unknown error";
  return path.empty() || path == name ? text : path + ": " + text;
}

void fatalerror(std::string_view message) {
  shutdown();
  screen::ConsoleWrite("Error in CORKINST.EXE!!\n");
  screen::ConsoleWrite(message);
  std::exit(kExitFileError);
}

}  // namespace cork::inst
