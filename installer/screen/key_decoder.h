// The bytes a terminal sends for keys turned into the screens' key codes, apart from the terminal
// itself so that every sequence can be tested byte by byte. It knows the sequences the terminal's
// description names and, whatever that says, the common forms of today's terminals: xterm and
// VT220 (ESC [ A, ESC O A, ESC [ 1~ ... ESC [ 24~), rxvt (ESC [ 7~, ESC [ 8~), the Linux console
// (ESC [ [ A to ESC [ [ E for F1 to F5), keypad application mode, and the mouse reports (SGR and
// X10). A sequence it does not know is swallowed whole and comes back as kOther: its bytes never
// reach a form or a menu as typed characters.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace cork::screen {

struct KeyDecoder {
  // Sequences the terminal's description names, each with its key code; these win over the
  // common forms.
  std::vector<std::pair<std::string, int>> named;
  // How long the next byte of a sequence may take (ESCDELAY); an Esc followed by nothing within it
  // is the Esc key.
  int escdelay_ms = 25;
  // Bytes read ahead that belong to the next key.
  std::deque<int> held;
  // Screen position of the last kClick.
  int click_row = -1, click_col = -1;
};

// The next byte from the terminal, waiting at most `timeout_ms` (-1: as long as it takes); -1 when
// none came in time.
using ByteSource = std::function<int(int timeout_ms)>;

// Reads bytes through `next` until one whole key is in, and returns its code (keys.h), kNothing
// for a mouse report that is not a press of the left button.
int DecodeKey(KeyDecoder& decoder, const ByteSource& next);

// The ESCDELAY environment variable in milliseconds (0 to 10000), or `fallback` when it is unset
// or not a number.
int EscDelayFromEnvironment(int fallback);

}  // namespace cork::screen
