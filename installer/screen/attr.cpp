// Mapping PC attributes to curses colour pairs, allocated as attributes come into use.
#include "attr.h"

#include "cp437.h"

namespace cork::screen {

namespace {

// The index drops bit 7 because blink is drawn as A_BLINK, not as a colour, so attributes that
// differ only in blink share one pair.
short g_pair_of[128];  // pair number of attribute & 0x7F; 0 until allocated
short g_next_pair = 1;
bool g_sixteen = false;

struct Look {
  short pair = 0;
  attr_t attrs = A_NORMAL;
};

Look LookOf(Attr a) {
  Look look;
  if (a & 0x80) look.attrs |= A_BLINK;
  const int fg = a & 0x0F, bg = (a >> 4) & 0x07;
  if (!has_colors()) {
    // Without colours, a black or blue background is drawn plainly and any other background is
    // drawn reversed.
    if (bg != 0 && bg != 1) look.attrs |= A_REVERSE;
    if (fg & 8) look.attrs |= A_BOLD;
    return look;
  }
  // With only 8 colours, a bright foreground is drawn in bold and its pair uses the dark colour
  // (fg & 7).
  if (!g_sixteen && (fg & 8)) look.attrs |= A_BOLD;
  short& pair = g_pair_of[a & 0x7F];
  // A pair is made only the first time an attribute is used; once COLOR_PAIRS runs out, the
  // attribute keeps pair 0 and a later call tries again.
  if (pair == 0 && g_next_pair < COLOR_PAIRS) {
    const short curses_fg = g_sixteen ? PcToCursesColor(fg) : PcToCursesColor(fg & 7);
    if (init_pair(g_next_pair, curses_fg, PcToCursesColor(bg)) == OK) pair = g_next_pair++;
  }
  look.pair = pair;
  return look;
}

}  // namespace

void InitColors() {
  if (!has_colors()) return;
  start_color();
  g_sixteen = COLORS >= 16;
}

cchar_t MakeWideCell(wchar_t glyph, Attr a, bool blink) {
  const Look look = LookOf(a);
  const wchar_t text[2] = {glyph, L'\0'};
  cchar_t cell;
  setcchar(&cell, text, look.attrs | (blink ? A_BLINK : A_NORMAL), look.pair, nullptr);
  return cell;
}

cchar_t MakeCell(unsigned char c, Attr a) {
  return MakeWideCell(static_cast<wchar_t>(Cp437ToUnicode(c)), a, false);
}

}  // namespace cork::screen
