// The bar menu's drawing and keys.
#include "menu.h"

#include <cctype>

#include "keys.h"
#include "terminal.h"

namespace cork::screen {

namespace {

// The index of the first item carrying `tag`, or -1 when none does.
int IndexOf(const BarMenu& menu, int tag) {
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i)
    if (menu.items[i].tag == tag) return i;
  return -1;
}

void DrawItem(const BarMenu& menu, const MenuItem& item) {
  if (!item.selectable) {
    PrintAt(item.row, item.col, menu.grey_attr, item.text);
    return;
  }
  // The bar line is drawn whole in bar_attr, so its selection character gets no separate
  // highlight.
  if (item.tag == menu.current_tag) {
    PrintAt(item.row, item.col, menu.bar_attr, item.text);
    return;
  }
  PrintAt(item.row, item.col, menu.text_attr, item.text);
  // `find` is case exact, so the highlight lands on the first occurrence of schar in the text,
  // even when another case appears earlier.
  const std::size_t at = item.text.find(item.schar);
  if (at != std::string::npos)
    PrintAt(item.row, item.col + static_cast<int>(at), menu.schar_attr, std::string(1, item.schar));
}

void Draw(const BarMenu& menu) {
  for (const MenuItem& item : menu.items) DrawItem(menu, item);
}

// The selectable line under a click, or -1.
int Clicked(const BarMenu& menu, int row, int col) {
  // Item positions are interior coordinates but clicks are screen ones; for a framed menu at top
  // 5, an item at row 2 sits on screen row 5 + 1 + 2 = 8.
  const int o = menu.style == kNoFrame ? 0 : 1;
  for (const MenuItem& item : menu.items) {
    const int y = menu.top + o + item.row, x = menu.left + o + item.col;
    if (item.selectable && row == y && col >= x && col < x + static_cast<int>(item.text.size())) return item.tag;
  }
  return -1;
}

}  // namespace

int MenuMove(const BarMenu& menu, int key) {
  const int n = static_cast<int>(menu.items.size());
  const int here = IndexOf(menu, menu.current_tag);
  auto scan = [&](int from, int step) {
    for (int k = 1; k <= n; ++k) {
      // The second modulo keeps the index non-negative going up: with n = 5, from 0 and step -1,
      // (-1 % 5 + 5) % 5 = 4.
      const int i = ((from + step * k) % n + n) % n;
      if (menu.items[i].selectable) return menu.items[i].tag;
    }
    return -1;
  };
  switch (key) {
    case kDown: return scan(here, 1);
    case kUp: return scan(here, -1);
    // Starting one before the first item (or one past the last for End) makes index 0 (or n - 1)
    // the first one checked.
    case kHome: return scan(-1, 1);
    case kEnd: return scan(n, -1);
    default: return -1;
  }
}

int MenuGet(BarMenu& menu) {
  if (!menu.opened) {
    if (!OpenWindow(menu.top, menu.left, menu.bottom, menu.right, menu.style, menu.border, menu.interior))
      return -1;
    if (menu.shadow) DoShadow();
    menu.opened = true;
    if (IndexOf(menu, menu.current_tag) < 0 || !menu.items[IndexOf(menu, menu.current_tag)].selectable)
      menu.current_tag = MenuMove(menu, kHome);
  }
  ShowCursor(false);
  for (;;) {
    Draw(menu);
    const int key = ReadKey();
    if (key == kEnter) return menu.current_tag;
    if (key == kClick) {
      const int tag = Clicked(menu, ClickRow(), ClickCol());
      if (tag < 0) continue;
      menu.current_tag = tag;
      // Drawn again before returning, so the chosen line shows the bar.
      Draw(menu);
      return tag;
    }
    // Control codes below 0x7F, such as Tab and Backspace, also land here and are swallowed unless
    // some schar equals them.
    if (key > 0 && key < 0x7F && key != kEsc) {
      for (const MenuItem& item : menu.items)
        if (item.selectable && std::toupper(key) == std::toupper(static_cast<unsigned char>(item.schar))) {
          menu.current_tag = item.tag;
          Draw(menu);
          return item.tag;
        }
      continue;
    }
    const int moved = MenuMove(menu, key);
    if (moved >= 0) menu.current_tag = moved;
  }
}

}  // namespace cork::screen
