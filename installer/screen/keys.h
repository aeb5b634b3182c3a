// Keys as the installer's screens see them: printable characters as their own codes, the named
// keys below as codes above 0xFF. Kept apart from curses so the form rules can be tested alone.
#pragma once

namespace cork::screen {

enum Key : int {
  kBackspace = 8,
  kTab = 9,
  kCtrlEnter = 10,  // Ctrl-Enter (Ctrl-J): completes a form from any field
  kEnter = 13,
  kEsc = 27,
  kUp = 0x100,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kBackTab,
  kClick,  // left mouse button; ClickRow/ClickCol tell where
  kF1,     // kF1 .. kF1 + 11 are F1 to F12
  kOther = kF1 + 12,
};

// Waits for the next key. A terminal resize, mouse events other than the left button and keys
// curses has no name for come back as kOther, except the resize, which is skipped.
int ReadKey();

// Screen position of the last kClick.
int ClickRow();
int ClickCol();

}  // namespace cork::screen
