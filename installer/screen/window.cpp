// The window stack. Each window keeps its own cells (CP437 character and attribute) for its whole
// rectangle, and shows them through a curses panel cut to the terminal; a shadow is two more
// panels holding copies of the cells beneath it in the shadow attribute. After a resize or a
// Ctrl-L the panels are made again from the cells, so everything open comes back as it was.
#include "window.h"

#include <panel.h>

#include <algorithm>
#include <vector>

#include "terminal.h"

namespace cork::screen {

namespace {

struct Strip {
  WINDOW* win = nullptr;
  PANEL* panel = nullptr;
};

struct Cell {
  unsigned char c = ' ';
  Attr a = 0x07;
};

struct Win {
  WINDOW* win = nullptr;  // none while the window lies wholly off the terminal
  PANEL* panel = nullptr;
  int top = 0, left = 0, bottom = 0, right = 0;
  bool framed = false;
  Attr interior = 0x07;
  int cur_row = 0, cur_col = 0;
  std::vector<Cell> cells;  // (bottom - top + 1) rows of (right - left + 1)
  bool shadowed = false;
  Strip shadow[2];

  int Width() const { return right - left + 1; }
};

std::vector<Win> g_stack;
unsigned char g_fill = ' ';

struct Frame {
  unsigned char tl, tr, bl, br, h, v;
};

Frame FrameOf(Border style) {
  switch (style) {
    case kSingle: return {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
    case kDouble: return {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
    case kDoubleSingle: return {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};
    case kNoFrame: break;
  }
  return {};
}

// One cell of a window (window coordinates): kept, and shown when it lies on the terminal.
void Put(Win& w, int y, int x, unsigned char c, Attr a) {
  if (y < 0 || x < 0 || y > w.bottom - w.top || x >= w.Width()) return;
  w.cells[static_cast<std::size_t>(y * w.Width() + x)] = {c, a};
  if (!w.win || y >= getmaxy(w.win) || x >= getmaxx(w.win)) return;
  const cchar_t cell = MakeCell(c, a);
  mvwadd_wch(w.win, y, x, &cell);
}

// Draws a frame on `w` around its rectangle (window coordinates).
void DrawFrame(Win& w, int top, int left, int bottom, int right, Border style, Attr a) {
  if (style == kNoFrame) return;
  const Frame f = FrameOf(style);
  for (int x = left + 1; x < right; ++x) {
    Put(w, top, x, f.h, a);
    Put(w, bottom, x, f.h, a);
  }
  for (int y = top + 1; y < bottom; ++y) {
    Put(w, y, left, f.v, a);
    Put(w, y, right, f.v, a);
  }
  Put(w, top, left, f.tl, a);
  Put(w, top, right, f.tr, a);
  Put(w, bottom, left, f.bl, a);
  Put(w, bottom, right, f.br, a);
}

Win* Active() { return g_stack.empty() ? nullptr : &g_stack.back(); }

int Offset(const Win& w) { return w.framed ? 1 : 0; }

void FreeStrip(Strip& s) {
  if (s.panel) del_panel(s.panel);
  if (s.win) delwin(s.win);
  s = {};
}

// The window's curses window and panel, cut to the terminal, showing its cells.
void Show(Win& w) {
  const int bottom = std::min(w.bottom, LINES - 1), right = std::min(w.right, COLS - 1);
  if (w.top > bottom || w.left > right) return;
  w.win = newwin(bottom - w.top + 1, right - w.left + 1, w.top, w.left);
  if (!w.win) return;
  w.panel = new_panel(w.win);
  for (int y = 0; y <= bottom - w.top; ++y)
    for (int x = 0; x <= right - w.left; ++x) {
      const Cell& c = w.cells[static_cast<std::size_t>(y * w.Width() + x)];
      const cchar_t cell = MakeCell(c.c, c.a);
      mvwadd_wch(w.win, y, x, &cell);
    }
}

void Hide(Win& w) {
  FreeStrip(w.shadow[0]);
  FreeStrip(w.shadow[1]);
  if (w.panel) del_panel(w.panel);
  if (w.win) delwin(w.win);
  w.panel = nullptr;
  w.win = nullptr;
}

// Copies the cells now on screen in a rectangle into a new panel, in `attr`.
Strip MakeShadowStrip(int top, int left, int bottom, int right, Attr attr) {
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, LINES - 1);
  right = std::min(right, COLS - 1);
  Strip s;
  if (top > bottom || left > right) return s;
  s.win = newwin(bottom - top + 1, right - left + 1, top, left);
  if (!s.win) return s;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      cchar_t under;
      wchar_t text[CCHARW_MAX + 1] = {L' '};
      attr_t attrs = A_NORMAL;
      short pair = 0;
      if (mvwin_wch(newscr, y, x, &under) == OK) getcchar(&under, text, &attrs, &pair, nullptr);
      const cchar_t cell = MakeWideCell(text[0] ? text[0] : L' ', attr, (attrs & A_BLINK) != 0);
      mvwadd_wch(s.win, y - top, x - left, &cell);
    }
  s.panel = new_panel(s.win);
  return s;
}

// The shadow's strips, copied from what the screen now shows beneath them.
void ShowShadow(Win& w, Attr attr) {
  if (!w.panel) return;
  update_panels();  // newscr now holds what the shadow will cover
  w.shadow[0] = MakeShadowStrip(w.top + 1, w.right + 1, w.bottom, w.right + 2, attr);
  w.shadow[1] = MakeShadowStrip(w.bottom + 1, w.left + 2, w.bottom + 1, w.right + 2, attr);
  top_panel(w.panel);
}

}  // namespace

void DropCursesWindows() {
  for (Win& w : g_stack) Hide(w);
}

void BuildCursesWindows() {
  for (Win& w : g_stack) {
    Show(w);
    if (w.shadowed) ShowShadow(w, kShadowAttr);
  }
}

void SetFillChar(unsigned char c) { g_fill = c; }

bool OpenWindow(int top, int left, int bottom, int right, Border style, Attr border, Attr interior) {
  if (!StartScreen()) return false;
  Win w;
  w.top = top;
  w.left = left;
  w.bottom = bottom;
  w.right = right;
  w.framed = style != kNoFrame;
  w.interior = interior;
  const int height = bottom - top + 1, width = right - left + 1;
  if (height <= 0 || width <= 0) return false;
  w.cells.assign(static_cast<std::size_t>(height * width), Cell{});
  if (!ScreenTooSmall()) Show(w);
  const int o = w.framed ? 1 : 0;
  for (int y = o; y < height - o; ++y)
    for (int x = o; x < width - o; ++x) Put(w, y, x, g_fill, interior);
  DrawFrame(w, 0, 0, height - 1, width - 1, style, border);
  g_stack.push_back(std::move(w));
  return true;
}

void DoShadow(Attr attr) {
  Win* w = Active();
  if (!w || w->shadowed) return;
  w->shadowed = true;
  ShowShadow(*w, attr);
}

void CloseWindow() {
  Win* w = Active();
  if (!w) return;
  Hide(*w);
  g_stack.pop_back();
}

void CloseAllWindows() {
  while (!g_stack.empty()) CloseWindow();
}

bool HasWindow() { return !g_stack.empty(); }

int InteriorWidth() {
  const Win* w = Active();
  return w ? w->right - w->left + 1 - 2 * Offset(*w) : 0;
}

int InteriorHeight() {
  const Win* w = Active();
  return w ? w->bottom - w->top + 1 - 2 * Offset(*w) : 0;
}

void PrintAt(int row, int col, Attr attr, std::string_view text) {
  Win* w = Active();
  if (!w || row < 0 || row >= InteriorHeight()) return;
  const int width = InteriorWidth();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int x = col + static_cast<int>(i);
    if (x < 0) continue;
    if (x >= width) break;
    Put(*w, row + Offset(*w), x + Offset(*w), static_cast<unsigned char>(text[i]), attr);
  }
}

void CenterText(int row, Attr attr, std::string_view text) {
  const int width = InteriorWidth();
  const int length = static_cast<int>(text.size());
  if (length > width) return;
  PrintAt(row, width / 2 - length / 2, attr, text);
}

void PutText(std::string_view text) {
  Win* w = Active();
  if (!w) return;
  for (const char c : text) {
    if (c == '\n') {
      w->cur_row++;
      w->cur_col = 0;
      continue;
    }
    if (w->cur_col >= InteriorWidth()) {
      w->cur_row++;
      w->cur_col = 0;
    }
    PrintAt(w->cur_row, w->cur_col, w->interior, std::string_view(&c, 1));
    w->cur_col++;
  }
}

void MoveCursor(int row, int col) {
  Win* w = Active();
  if (!w) return;
  w->cur_row = row;
  w->cur_col = col;
  if (w->win) wmove(w->win, row + Offset(*w), col + Offset(*w));
}

int CursorRow() { return Active() ? Active()->cur_row : 0; }
int CursorCol() { return Active() ? Active()->cur_col : 0; }

void ScreenFill(int top, int left, int bottom, int right, unsigned char c, Attr attr) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      for (auto it = g_stack.rbegin(); it != g_stack.rend(); ++it) {
        if (y < it->top || y > it->bottom || x < it->left || x > it->right) continue;
        Put(*it, y - it->top, x - it->left, c, attr);
        break;
      }
}

void ScreenBox(int top, int left, int bottom, int right, Border style, Attr attr) {
  if (style == kNoFrame) return;
  const Frame f = FrameOf(style);
  for (int x = left + 1; x < right; ++x) {
    ScreenFill(top, x, top, x, f.h, attr);
    ScreenFill(bottom, x, bottom, x, f.h, attr);
  }
  for (int y = top + 1; y < bottom; ++y) {
    ScreenFill(y, left, y, left, f.v, attr);
    ScreenFill(y, right, y, right, f.v, attr);
  }
  ScreenFill(top, left, top, left, f.tl, attr);
  ScreenFill(top, right, top, right, f.tr, attr);
  ScreenFill(bottom, left, bottom, left, f.bl, attr);
  ScreenFill(bottom, right, bottom, right, f.br, attr);
}

// The cursor's window for Update: the active one.
WINDOW* ActiveCursesWindow() {
  Win* w = Active();
  if (!w || !w->win) return nullptr;
  wmove(w->win, w->cur_row + Offset(*w), w->cur_col + Offset(*w));
  return w->win;
}

}  // namespace cork::screen
