// Key input through curses, turned into the screens' key codes.
#include "keys.h"

#include <curses.h>
#include <signal.h>

#include <cerrno>

#include "terminal.h"

namespace cork::screen {

namespace {

int g_click_row = -1, g_click_col = -1;

int NamedKey(wint_t k) {
  switch (k) {
    case KEY_UP: return kUp;
    case KEY_DOWN: return kDown;
    case KEY_LEFT: return kLeft;
    case KEY_RIGHT: return kRight;
    case KEY_HOME: return kHome;
    case KEY_END: return kEnd;
    case KEY_PPAGE: return kPageUp;
    case KEY_NPAGE: return kPageDown;
    case KEY_IC: return kInsert;
    case KEY_DC: return kDelete;
    case KEY_BTAB: return kBackTab;
    case KEY_BACKSPACE: return kBackspace;
    case KEY_ENTER: return kEnter;
    default: break;
  }
  if (k >= static_cast<wint_t>(KEY_F(1)) && k <= static_cast<wint_t>(KEY_F(12)))
    return kF1 + static_cast<int>(k - KEY_F(1));
  return kOther;
}

}  // namespace

int ReadKey() {
  Update();
  for (;;) {
    wint_t k = 0;
    errno = 0;
    const int kind = get_wch(&k);
    if (kind == ERR) {
      if (errno == EINTR) continue;
      // End of input or a read error: the terminal is gone, even when no SIGHUP says so (the
      // installer may run in a session of its own). End as on a hang-up, writing nothing.
      ::raise(SIGHUP);
    }
    if (kind == KEY_CODE_YES) {
      if (k == KEY_RESIZE) continue;
      if (k == KEY_MOUSE) {
        MEVENT event;
        if (getmouse(&event) != OK || !(event.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED))) continue;
        g_click_row = event.y;
        g_click_col = event.x;
        return kClick;
      }
      return NamedKey(k);
    }
    if (k == 127) return kBackspace;
    return static_cast<int>(k);
  }
}

int ClickRow() { return g_click_row; }
int ClickCol() { return g_click_col; }

}  // namespace cork::screen
