// Start-up of the screen: the size check (80x24 at least; a terminal that cannot place its cursor
// is refused as an unknown one) and the terminal's restoration on every way out. Curses
// itself starts with the first window, so the first run's console texts stand on the plain console.
#include <cstdio>

#include "installer.h"
#include "screen/terminal.h"

namespace cork::inst {

bool setup() {
  int rows = 0, cols = 0;
  switch (screen::CheckScreenSize(rows, cols)) {
    case screen::SizeCheck::ok:
      break;
    case screen::SizeCheck::not_a_terminal:
      std::fputs("CORKINST must be run on a terminal.\n", stdout);
      return false;
    case screen::SizeCheck::unknown_terminal:
      std::fputs("CORKINST does not know this terminal: set TERM to its type (for example xterm or linux).\n",
                 stdout);
      return false;
    case screen::SizeCheck::too_small:
      std::fprintf(stdout, "CORKINST needs a screen of %d columns and %d rows.\nThis one has %d columns and %d rows.\n",
                   screen::kScreenCols, screen::kMinRows, cols, rows);
      return false;
  }
  screen::InstallSignalHandlers();
  return true;
}

}  // namespace cork::inst
