// Keys as the installer's screens see them: printable characters as their own codes, the named
// keys below as codes above 0xFF. Kept apart from curses so the form rules can be tested alone.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cork::screen {

enum Key : int {
  kBackspace = 8,
  kTab = 9,
  kCtrlEnter = 10,  // Ctrl-Enter (Ctrl-J): completes a form from any field
  kCtrlK = 11,      // clears a form's field from the cursor to its end
  kCtrlL = 12,      // redraws the screen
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
  kOther = kF1 + 12,  // a key or sequence with no meaning here (swallowed whole)
  kNothing,           // no key: a mouse report other than a left-button press
};

// Waits for the next key. Ctrl-L and a change of the terminal's size redraw the screen and are not
// returned; while the terminal is too small for the screens, keys are not returned either. Mouse
// reports other than the left button's press are skipped; keys with no meaning here come back as
// kOther. End of input ends the program as a hang-up does.
int ReadKey();

// The sequences the terminal's description names for keys (ESC and more), each with its code;
// set once curses has started.
void SetNamedKeys(std::vector<std::pair<std::string, int>> named);

// Screen position of the last kClick.
int ClickRow();
int ClickCol();

}  // namespace cork::screen
