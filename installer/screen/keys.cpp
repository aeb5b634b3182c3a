// Key input: bytes read from the terminal by the installer itself (curses only draws), decoded
// into the screens' key codes, with Ctrl-L and the terminal's resizes handled on the way.
#include "keys.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "key_decoder.h"
#include "terminal.h"

namespace cork::screen {

namespace {

KeyDecoder g_decoder;
unsigned char g_buffer[256];
long g_buffered = 0, g_taken = 0;

// The next byte typed, waiting at most `timeout_ms` (-1: for ever); -1 when none came in time. End
// of input or a read error means the terminal is gone, even when no SIGHUP says so (the installer
// may run in a session of its own): the program ends as on a hang-up, writing nothing.
int NextByte(int timeout_ms) {
  while (g_taken == g_buffered) {
    if (!WaitForInput(timeout_ms)) return -1;
    const ssize_t n = ::read(STDIN_FILENO, g_buffer, sizeof g_buffer);
    if (n > 0) {
      g_buffered = n;
      g_taken = 0;
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      EndOnSignal(SIGHUP);
    }
  }
  return g_buffer[g_taken++];
}

}  // namespace

void SetNamedKeys(std::vector<std::pair<std::string, int>> named) {
  g_decoder.named = std::move(named);
  g_decoder.escdelay_ms = EscDelayFromEnvironment(25);
}

int ReadKey() {
  for (;;) {
    Update();
    const int key = DecodeKey(g_decoder, NextByte);
    if (key == kCtrlL) {
      RedrawScreen();
      continue;
    }
    if (key == kNothing || ScreenTooSmall()) continue;
    return key;
  }
}

int ClickRow() { return g_decoder.click_row; }
int ClickCol() { return g_decoder.click_col; }

}  // namespace cork::screen
