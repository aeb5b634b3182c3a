// Windows over the screen in the installer's terms: screen rows 0-24 and columns 0-79, PC
// attributes, CP437 texts. A window saves what it covers and gives it back when it closes;
// windows stack, and the last one opened is the active one. Positions inside a window count from
// its interior's top-left cell (one in from the frame when there is one).
#pragma once

#include <string_view>

#include "attr.h"

namespace cork::screen {

// Frame styles: the CP437 corners, horizontal and vertical lines of each.
enum Border : int {
  kSingle = 0,         // single line
  kDouble = 1,         // double line
  kDoubleSingle = 3,   // double horizontal, single vertical
  kNoFrame = 5,        // no frame; the interior is the whole window
};

inline constexpr Attr kShadowAttr = 0x08;

// Character that fills the interior of windows opened from now on (a blank unless changed).
void SetFillChar(unsigned char c);

// Opens a window (inclusive screen coordinates), draws its frame in `border`, fills the interior
// in `interior` and makes it active. False when curses cannot make it.
bool OpenWindow(int top, int left, int bottom, int right, Border style, Attr border, Attr interior);

// Gives the active window its shadow: the two columns right of it, from its second row to its
// bottom row, and the row below it, from its third column to two columns beyond its right edge,
// keep their characters and take `attr` (blink kept). The shadow goes when the window closes.
void DoShadow(Attr attr = kShadowAttr);

// Closes the active window and its shadow; what they covered is seen again.
void CloseWindow();
void CloseAllWindows();
bool HasWindow();

// The active window's interior width and height.
int InteriorWidth();
int InteriorHeight();

// Text in the active window, on one interior row; what would fall outside the interior is cut.
// CenterText starts at width/2 - length/2 and shows nothing when the text is wider than the
// interior.
void CenterText(int row, Attr attr, std::string_view text);
void PrintAt(int row, int col, Attr attr, std::string_view text);

// Flowing text at the active window's cursor in its interior attribute; a line feed goes to column
// 0 of the next row. A new window's cursor stands at row 0, column 0.
void PutText(std::string_view text);
void MoveCursor(int row, int col);
int CursorRow();
int CursorCol();

// Screen-level drawing at screen coordinates. It lands on the topmost window covering the cells
// and goes with that window when it closes. ScreenBox draws only the frame.
void ScreenBox(int top, int left, int bottom, int right, Border style, Attr attr);
void ScreenFill(int top, int left, int bottom, int right, unsigned char c, Attr attr);

}  // namespace cork::screen
