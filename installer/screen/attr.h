// PC text attributes (bits 0-3 foreground, 4-6 background, 7 blink, in the PC palette's order
// black, blue, green, cyan, red, magenta, brown, light grey, then their bright halves) and the
// curses cells that show them.
#pragma once

#include <curses.h>

namespace cork::screen {

using Attr = unsigned char;

// The PC palette index of a colour as the curses (ANSI) palette numbers it: the PC orders
// blue-green-cyan-red in its low bits, curses red-green-yellow-blue.
constexpr short PcToCursesColor(int pc) {
  constexpr short kOrder[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return static_cast<short>(kOrder[pc & 7] + ((pc & 8) ? 8 : 0));
}

// Prepares the colours once curses has started.
void InitColors();

// A curses cell showing CP437 byte `c` in attribute `a`. Where the terminal has 16 colours the
// bright half is a colour of its own; otherwise a bright foreground is shown in bold. Without
// colours, attributes with a non-blue background are shown reversed.
cchar_t MakeCell(unsigned char c, Attr a);

// The same with a glyph already in Unicode (a cell read back from the screen), keeping `blink`.
cchar_t MakeWideCell(wchar_t glyph, Attr a, bool blink);

}  // namespace cork::screen
