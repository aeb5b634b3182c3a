// The list screen and the command prompt.
//
// Columns on screen (from 1): one column box from 4 to 73, the number from 6, the mark in 72;
// two-column box sides at 4, 39 and 74, cells starting at 6 and 41. Number, dots and title fill
// 65 columns (one column) or 32 (a cell), then comes the mark: "*" or a plain space.
#include "menu.h"

#include <string>

#include "prompts.h"

namespace cork {

namespace {

constexpr char kRule = '\xCD';  // double horizontal line

// The mark after a title: "*" in HighClr while the entry must still be read, else a plain blank.
// Returns whether a "*" was written.
bool Mark(Door& door, const UserReadRec& entry) {
  if (IsYes(entry.BulRead)) {
    aprint(door, door.config.colors.HighClr, "*");
    return true;
  }
  door.line.Write(" ");
  return false;
}

bool OneColumn(Door& door) {
  const ColorRoles& c = door.config.colors;
  bool marked = false;
  aprint(door, c.BoxClr, "   \xD5" + Times(68, kRule) + "\xB8\n");
  for (int k = 0; k < door.config.TopBul; ++k) {
    const UserReadRec& entry = door.UserRead[k];
    const std::string_view title = FieldText(entry.BulTitle);
    const int number = k + 1;
    aprint(door, c.BoxClr, "   \xB3 ");
    aprint(door, c.HighClr, std::to_string(number));
    aprint(door, c.PromptClr, Times(65 - static_cast<int>(title.size()) - (number >= 10), '.'));
    aprint(door, c.TitleClr, title);
    marked |= Mark(door, entry);
    aprint(door, c.BoxClr, "\xB3\n");
  }
  aprint(door, c.BoxClr, "   \xD4" + Times(68, kRule) + "\xBE\n");
  return marked;
}

// One cell of the two-column box: 32 columns of number, dots and title (a title of 30 or more
// characters shows ".." and as much of its start as fits), then the mark.
bool Cell(Door& door, int k) {
  const ColorRoles& c = door.config.colors;
  const UserReadRec& entry = door.UserRead[k];
  const std::string_view title = FieldText(entry.BulTitle);
  const int number = k + 1;
  const int wide = number >= 10;
  aprint(door, c.HighClr, std::to_string(number));
  if (title.size() <= 29) {
    aprint(door, c.PromptClr, Times(31 - static_cast<int>(title.size()) - wide, '.'));
    aprint(door, c.TitleClr, title);
  } else {
    aprint(door, c.PromptClr, "..");
    aprint(door, c.TitleClr, title.substr(0, static_cast<std::size_t>(29 - wide)));
  }
  return Mark(door, entry);
}

bool TwoColumns(Door& door) {
  const ColorRoles& c = door.config.colors;
  bool marked = false;
  const std::string half = Times(34, kRule);
  aprint(door, c.BoxClr, "   \xD5" + half + "\xD1" + half + "\xB8\n");
  for (int k = 0; k < door.config.TopBul; k += 2) {
    aprint(door, c.BoxClr, "   \xB3 ");
    marked |= Cell(door, k);
    aprint(door, c.BoxClr, "\xB3 ");
    if (k + 1 < door.config.TopBul) {
      marked |= Cell(door, k + 1);
    } else {
      aprint(door, c.HighClr, "N/A ");
      aprint(door, c.PromptClr, Times(29, '.'));
    }
    aprint(door, c.BoxClr, "\xB3\n");
  }
  aprint(door, c.BoxClr, "   \xD4" + half + "\xCF" + half + "\xBE\n");
  return marked;
}

}  // namespace

void DisplayMenu(Door& door) {
  const ColorRoles& c = door.config.colors;
  const bool two = door.config.TopBul >= 20;
  cls(door);
  // The heading is never cut, so a very long BBS name makes a heading wider than the screen.
  const std::string heading = std::string(FieldText(door.chain.SysName)) + " Bulletins";
  const int len = static_cast<int>(heading.size());
  const std::string indent = Times(40 - len / 2 - (two ? 2 : 0), ' ');
  door.line.Write(indent);
  aprint(door, c.NameClr, heading);
  door.line.Write("\n");
  door.line.Write(indent);
  aprint(door, c.PunClr, Times(len, '\xC4'));
  door.line.Write("\n");

  if (two ? TwoColumns(door) : OneColumn(door)) {
    door.line.Write(Times(two ? 31 : 33, ' '));
    aprint(door, c.BoxClr, "[");
    aprint(door, c.HighClr, "* ");
    aprint(door, c.PunClr, "= ");
    aprint(door, c.HighClr, "Must Read");
    aprint(door, c.BoxClr, "]\n");
  }
}

void ShowPrompt(Door& door) {
  const ColorRoles& c = door.config.colors;
  door.line.Write("\n");
  aprint(door, c.PunClr, "   Please Choose ");
  aprint(door, c.PromptClr, "(");
  aprint(door, c.PromptClr, "[");
  aprint(door, c.HighClr, "R");
  aprint(door, c.PromptClr, "]ead, [");
  aprint(door, c.HighClr, "M");
  aprint(door, c.PromptClr, "]enu, [");
  aprint(door, c.HighClr, "I");
  aprint(door, c.PromptClr, "]ntro, [");
  aprint(door, c.HighClr, "Q");
  aprint(door, c.PromptClr, "]uit): ");
}

}  // namespace cork
