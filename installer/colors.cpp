// color: the colour screen. A menu on the left picks one of the six colour roles of the door's
// texts; the arrow keys then step its colour through the numbers 1 to 6 while samples of the
// door's screens show every role in its colour. The screen writes like a console: at a cursor, in
// a current attribute, reading keys the PC way (an extended key is a 0 and then its scan code, so
// Home acts as G and the plain capitals K and M as the arrows).
#include <deque>
#include <string>

#include "installer.h"
#include "screen/keys.h"
#include "screen/terminal.h"
#include "screen/window.h"

namespace cork::inst {

namespace {

// The console the screen writes to: a cursor and a current attribute, over the screen's window.
struct Console {
  int row = 0, col = 0;
  screen::Attr attr = 0x0F;
  std::deque<int> pending;  // the scan code after an extended key's 0
};

void GotoXY(Console& con, int row, int col) {
  con.row = row;
  con.col = col;
}

void Write(Console& con, std::string_view text, screen::Attr attr) {
  for (const char c : text) {
    if (c == '\n') {
      ++con.row;
      con.col = 0;
      continue;
    }
    screen::PrintAt(con.row, con.col, attr, std::string_view(&c, 1));
    if (++con.col == 80) {
      con.col = 0;
      ++con.row;
    }
  }
}

void Say(Console& con, int row, int col, std::string_view text) {
  GotoXY(con, row, col);
  Write(con, text, con.attr);
}

// On the row, starting at column 39 - length / 2, the middle of the 80 columns.
void Center(Console& con, int row, std::string_view text) {
  Say(con, row, 39 - static_cast<int>(text.size()) / 2, text);
}

void ClearToEndOfLine(Console& con) {
  Write(con, std::string(80 - con.col, ' '), con.attr);
}

void SetForeground(Console& con, int color) {
  con.attr = static_cast<screen::Attr>((con.attr & 0xF0) | color);
}

// The colour each number stands for: bright red, green, yellow, blue, magenta, cyan on black.
// Any other number shows nothing.
void aprint(Console& con, std::int16_t a, std::string_view text) {
  static constexpr screen::Attr kShown[7] = {0, 0x0C, 0x0A, 0x0E, 0x09, 0x0D, 0x0B};
  if (a < 1 || a > 6) return;
  Write(con, text, kShown[a]);
}

void Sample(Console& con, std::int16_t a, int row, int col, std::string_view text) {
  GotoXY(con, row, col);
  aprint(con, a, text);
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

void DrawName(Console& con, const ColorRoles& c) {
  Sample(con, c.NameClr, 1, 34, "BBS Name");
  for (const int row : {13, 14, 15}) Sample(con, c.NameClr, row, 30, "Text Text Text Text Text Text Text Text");
}

void DrawBox(Console& con, const ColorRoles& c) {
  const std::int16_t a = c.BoxClr;
  Sample(con, a, 3, 0, "     \xC9" + Repeat('\xCD', 63) + "\xBB\n     \xBA\n");
  Sample(con, a, 4, 69, "\xBA\n     \xC8" + Repeat('\xCD', 63) + "\xBC\n");
  Sample(con, a, 9, 30, "\xD5" + Repeat('\xCD', 13) + "[");
  Sample(con, a, 9, 54, "]\xCD\xCD[");
  Sample(con, a, 9, 66, "]\xCD\xCD\xB8");
  Sample(con, a, 10, 30, "\xB3");
  Sample(con, a, 10, 69, "\xB3");
  Sample(con, a, 11, 30, "\xD4" + Repeat('\xCD', 38) + "\xBE");
}

void DrawPrompt(Console& con, const ColorRoles& c) {
  const std::int16_t a = c.PromptClr;
  Sample(con, a, 4, 8, Repeat('.', 43));
  Sample(con, a, 6, 20, "(");
  Sample(con, a, 6, 24, ", [");
  Sample(con, a, 6, 28, "]ownload, [");
  Sample(con, a, 6, 40, "] = Menu, [");
  Sample(con, a, 6, 52, "] to Quit):");
  Sample(con, a, 17, 30, "Do You Wish to View the Bulletins?");
}

void DrawPlease(Console& con, const ColorRoles& c) {
  const std::int16_t a = c.PunClr;
  Sample(con, a, 6, 5, "Please Choose");
  Sample(con, a, 9, 45, "Must Read");
  Sample(con, a, 9, 58, "04/06/91");
  Sample(con, a, 2, 34, Repeat('\xC4', 8));
  Sample(con, a, 17, 65, "(");
  Sample(con, a, 17, 67, "/");
  Sample(con, a, 17, 69, ")");
}

void DrawHighlite(Console& con, const ColorRoles& c) {
  const std::int16_t a = c.HighClr;
  Sample(con, a, 4, 7, "1");
  Sample(con, a, 6, 21, "1-1");
  Sample(con, a, 6, 27, "D");
  Sample(con, a, 6, 39, "?");
  Sample(con, a, 6, 51, "Q");
  Sample(con, a, 10, 32, "Title:");
  Sample(con, a, 17, 66, "Y");
  Sample(con, a, 17, 68, "N");
}

void DrawTitle(Console& con, const ColorRoles& c) {
  const std::int16_t a = c.TitleClr;
  Sample(con, a, 4, 51, "Top Ten User List");
  Sample(con, a, 10, 39, "Top Ten User List");
  Sample(con, a, 17, 71, "Yes");
}

void DrawAll(Console& con, const ColorRoles& c) {
  DrawName(con, c);
  DrawBox(con, c);
  DrawHighlite(con, c);
  DrawPrompt(con, c);
  DrawTitle(con, c);
  DrawPlease(con, c);
}

// One key the PC way: an extended key gives 0 now and its scan code at the next read.
int ReadConsoleKey(Console& con) {
  if (!con.pending.empty()) {
    const int code = con.pending.front();
    con.pending.pop_front();
    return code;
  }
  for (;;) {
    const int key = screen::ReadKey();
    int scan = -1;
    switch (key) {
      case screen::kHome: scan = 71; break;
      case screen::kUp: scan = 72; break;
      case screen::kPageUp: scan = 73; break;
      case screen::kLeft: scan = 75; break;
      case screen::kRight: scan = 77; break;
      case screen::kEnd: scan = 79; break;
      case screen::kDown: scan = 80; break;
      case screen::kPageDown: scan = 81; break;
      case screen::kInsert: scan = 82; break;
      case screen::kDelete: scan = 83; break;
      case screen::kBackTab: scan = 15; break;
      case screen::kCtrlEnter: return 10;
      case screen::kClick:
      case screen::kOther: continue;
      default:
        if (key >= screen::kF1 && key < screen::kF1 + 10) scan = 59 + (key - screen::kF1);
        else if (key >= screen::kF1 + 10 && key < screen::kF1 + 12) scan = 133 + (key - screen::kF1 - 10);
        else if (key < 0x100) return key;
        else continue;
    }
    con.pending.push_back(scan);
    return 0;
  }
}

struct Role {
  const char* menu_line;
  const char* name;
  std::int16_t ColorRoles::*number;
  void (*redraw)(Console&, const ColorRoles&);
};

constexpr Role kRoles[6] = {
    {"A] BBS Name", "BBS Name", &ColorRoles::NameClr, DrawName},
    {"B] Box", "Box", &ColorRoles::BoxClr, DrawBox},
    {"C] Prompt", "Prompt", &ColorRoles::PromptClr, DrawPrompt},
    {"D] Please Choose", "Please Choose", &ColorRoles::PunClr, DrawPlease},
    {"E] Highlighted", "Highlighted", &ColorRoles::HighClr, DrawHighlite},
    {"F] Title", "Title", &ColorRoles::TitleClr, DrawTitle},
};

// Steps role `choice` (1-6) with the arrows until RETURN: left goes down by one (1 to 6), right up
// by one (6 to 1), each step redrawn at once.
void DoIt(Console& con, ColorRoles& colors, int choice) {
  const Role& role = kRoles[choice - 1];
  std::int16_t& number = colors.*role.number;
  for (int key = ReadConsoleKey(con); key != 13; key = ReadConsoleKey(con)) {
    if (key == 75) {
      number = static_cast<std::int16_t>(number == 1 ? 6 : number - 1);
    } else if (key == 77) {
      number = static_cast<std::int16_t>(number == 6 ? 1 : number + 1);
    } else {
      continue;
    }
    role.redraw(con, colors);
  }
}

void MakeChoice(Console& con, ColorRoles& colors) {
  con.attr = 0x0F;
  Say(con, 9, 4, "Your Choice:");
  for (int i = 0; i < 6; ++i) Say(con, 10 + i, 9, kRoles[i].menu_line);
  Say(con, 16, 9, "G] Set to Defaults");
  Say(con, 17, 9, "Q] QUIT");
  for (;;) {
    Say(con, 18, 9, ":             ");
    GotoXY(con, 18, 10);
    const int key = ReadConsoleKey(con);
    SetForeground(con, 2);
    const int upper = key >= 'a' && key <= 'z' ? key - 32 : key;
    if (upper >= 'A' && upper <= 'F') {
      const int choice = upper - 'A' + 1;
      Write(con, kRoles[choice - 1].name, con.attr);
      SetForeground(con, 3);
      Center(con, 19, "Use Right & Left Arrows to Change Color");
      Center(con, 20, "Press [ENTER] When Satisfied");
      DoIt(con, colors, choice);
      GotoXY(con, 19, 0);
      ClearToEndOfLine(con);
      GotoXY(con, 20, 0);
      ClearToEndOfLine(con);
    } else if (upper == 'G') {
      Write(con, "Defaults", con.attr);
      colors = kDefaultColors;
      DrawAll(con, colors);
      screen::Update();  // "Defaults" is on show until the next pass writes the colon line again
    } else if (upper == 'Q') {
      return;
    }
  }
}

}  // namespace

void color(Config& config) {
  screen::OpenWindow(0, 0, 24, 79, screen::kNoFrame, 0x0F, 0x0F);
  Console con;
  DrawAll(con, config.colors);
  MakeChoice(con, config.colors);
  screen::CloseWindow();
}

}  // namespace cork::inst
