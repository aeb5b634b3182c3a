// The bar menu: a window of lines, each with a selection character; the bar moves over the lines
// that can be selected and chooses one with Enter, its selection character (either case) or the
// mouse's left button.
#pragma once

#include <string>
#include <vector>

#include "attr.h"
#include "window.h"

namespace cork::screen {

struct MenuItem {
  int row = 0, col = 0;  // interior position
  std::string text;      // CP437
  char schar = 0;        // shown at its first occurrence in the text, case exact
  int tag = 0;
  bool selectable = true;
};

struct BarMenu {
  int top = 0, left = 0, bottom = 0, right = 0;
  Border style = kDouble;
  Attr border = 0x07, interior = 0x07;
  bool shadow = false;
  std::vector<MenuItem> items;
  int current_tag = 0;  // the bar's line
  Attr text_attr = 0x07, schar_attr = 0x0F, grey_attr = 0x07, bar_attr = 0x70;
  bool opened = false;
};

// The tag of the next line chosen; the menu's window is opened (with its shadow) on the first call
// and stays open, so later calls go on with the bar where it was. -1 when the window cannot be
// opened. Up and Down wrap around, Home and End go to the first and last selectable line; Esc and
// every other key are ignored.
int MenuGet(BarMenu& menu);

// Where the bar goes for a key, or -1 when the key does not move it (pure, for tests).
int MenuMove(const BarMenu& menu, int key);

}  // namespace cork::screen
