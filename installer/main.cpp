// CORKINST, the sysop's configuration program: start-up, loading (or first-run creation) of the
// configuration, then the main screen until Save or Abort ends the run.
#include "installer.h"

int main() {
  using namespace cork::inst;
  if (!setup()) return kExitNoScreen;
  static cork::Config config;  // lives for the whole run; the operations that end it call exit()
  GetConfig(config);
  mainscr(config);
}
