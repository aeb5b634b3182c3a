/*
 * Checks the list screen and prompt byte for byte: each test fills the bulletin list with h.List,
 * draws it, and compares either the output's lines from h.Lines() or its raw bytes from
 * h.Written(). Most tests run without ANSI, so columns can be counted straight off the strings.
 */
#include "menu.h"

#include <gtest/gtest.h>

#include "door_harness.h"

namespace cork {
namespace {

using testing::DoorHarness;

// n copies of c, for building expected rows.
std::string S(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }
const std::string kV = "\xB3";  // the box's sides

// Without ANSI the list screen is plain text: three line feeds clear it, then heading (line 3),
// underline (4), top edge (5), the rows, the bottom edge and the legend.
TEST(DisplayMenu, OneColumnKeepsTheRightSideInColumn73) {
  // The heading "Harbour Lights BBS Bulletins" is 28 characters, so its indent is 40 - 28/2 = 26.
  // Row 1 gets 65 - 7 = 58 dots before "Title 1". Row 9's 60-character title leaves 5 dots, and
  // row 10 one fewer for its two-digit number. Entries 1 and 9 carry the mark, and 2 and 10 a
  // blank.
  DoorHarness h;
  SetField(h.door.chain.SysName, "Harbour Lights BBS");
  h.List(10, [](int k) { return k >= 8 ? S(60, 'T') : "Title " + std::to_string(k + 1); }, "ai");
  DisplayMenu(h.door);
  const auto lines = h.Lines();
  ASSERT_EQ(lines.size(), 3u + 2 + 1 + 10 + 1 + 1 + 1);
  EXPECT_EQ(lines[0] + lines[1] + lines[2], "");
  EXPECT_EQ(lines[3], S(26, ' ') + "Harbour Lights BBS Bulletins");
  EXPECT_EQ(lines[4], S(26, ' ') + S(28, '\xC4'));
  EXPECT_EQ(lines[5], "   \xD5" + S(68, '\xCD') + "\xB8");
  EXPECT_EQ(lines[6], "   " + kV + " 1" + S(58, '.') + "Title 1*" + kV);
  EXPECT_EQ(lines[7], "   " + kV + " 2" + S(58, '.') + "Title 2 " + kV);
  EXPECT_EQ(lines[14], "   " + kV + " 9" + S(5, '.') + S(60, 'T') + "*" + kV);
  EXPECT_EQ(lines[15], "   " + kV + " 10" + S(4, '.') + S(60, 'T') + " " + kV);
  EXPECT_EQ(lines[16], "   \xD4" + S(68, '\xCD') + "\xBE");
  EXPECT_EQ(lines[17], S(33, ' ') + "[* = Must Read]");
  for (int i = 5; i <= 16; ++i) EXPECT_EQ(lines[i].size(), 73u) << i;
}

// Each case gives all 21 entries one title. A 29-character title still fits, with 31 - 29 = 2
// dots, or 1 for bulletin 11. At 30 characters it is cut to ".." and 29 characters, or 28 after a
// two-digit number. With an empty BBS name, " Bulletins" is indented 40 - 5 - 2 = 33.
TEST(DisplayMenu, TwoColumnsFromTwentyWithShortenedTitlesAndTheEmptyCell) {
  const struct {
    std::string title;
    std::string cell1;   // as bulletin 1
    std::string cell11;  // as bulletin 11 (two digits)
  } cases[] = {
      {S(29, 'a'), "1.." + S(29, 'a'), "11." + S(29, 'a')},
      {S(30, 'b'), "1.." + S(29, 'b'), "11.." + S(28, 'b')},
      {"", "1" + S(31, '.'), "11" + S(30, '.')},
      {"News", "1" + S(27, '.') + "News", "11" + S(26, '.') + "News"},
  };
  for (const auto& c : cases) {
    DoorHarness h;
    h.List(21, [&](int) { return c.title; });
    DisplayMenu(h.door);
    const auto lines = h.Lines();
    ASSERT_EQ(lines.size(), 3u + 2 + 1 + 11 + 1 + 1) << "no legend without marks";
    EXPECT_EQ(lines[3], S(33, ' ') + " Bulletins") << "empty BBS name, two columns";
    EXPECT_EQ(lines[5], "   \xD5" + S(34, '\xCD') + "\xD1" + S(34, '\xCD') + "\xB8");
    // The first cell is 32 columns plus the mark's blank, so the middle side falls at index 38 and
    // the second number at 40.
    EXPECT_EQ(lines[6], "   " + kV + " " + c.cell1 + " " + kV + " 2" + lines[6].substr(41));
    EXPECT_EQ(lines[11].substr(0, 5 + c.cell11.size()), "   " + kV + " " + c.cell11);
    EXPECT_EQ(lines[16].substr(38), kV + " N/A " + S(29, '.') + kV) << "bulletin 21 has no partner";
    EXPECT_EQ(lines[17], "   \xD4" + S(34, '\xCD') + "\xCF" + S(34, '\xCD') + "\xBE");
    for (int i = 5; i <= 17; ++i) EXPECT_EQ(lines[i].size(), 74u) << i;
    for (int i = 6; i <= 16; ++i) EXPECT_EQ(lines[i][38], '\xB3') << "middle side in column 39, row " << i;
  }
}

// The indent is 40 - len/2, less 2 in two columns. " Bulletins" alone gives 35 and 33, and 11 x's
// make a 21-character heading indented 40 - 10 = 30. A 90-character heading would give -5, which
// comes out as no indent. The legend sits at 33, or at 31 from 20 entries.
TEST(DisplayMenu, HeadingIndentAndLegendPlace) {
  const struct {
    std::string name;
    int entries;
    int indent;
    int legend;
  } cases[] = {
      {"", 19, 35, 33},   {"", 20, 33, 31},          {S(11, 'x'), 1, 30, 33},  // heading of 21 characters
      {S(80, 'L'), 1, 0, 33},                                                 // longer than the screen: no indent
  };
  for (const auto& c : cases) {
    DoorHarness h;
    SetField(h.door.chain.SysName, c.name);
    h.List(c.entries, [](int) { return std::string("t"); }, "a");
    DisplayMenu(h.door);
    const auto lines = h.Lines();
    EXPECT_EQ(lines[3], S(c.indent, ' ') + c.name + " Bulletins") << c.name.size() << ' ' << c.entries;
    EXPECT_EQ(lines[4], S(c.indent, ' ') + S(static_cast<int>(c.name.size()) + 10, '\xC4'));
    EXPECT_EQ(lines[lines.size() - 2], S(c.legend, ' ') + "[* = Must Read]");
  }
}

// Six distinct numbers let each role be told apart: heading 3, underline and "Please Choose" 2,
// box 6, numbers and keys 5, dots and brackets 1, title 4. Indents and the mark's blank carry no
// sequence, and aprint sends a sequence again even when the colour is unchanged.
TEST(DisplayMenu, ColoursEachPieceAndWritesFillerPlain) {
  DoorHarness h;
  h.door.chain.ANSI = true;
  h.door.config.colors = {3, 6, 1, 2, 5, 4};
  SetField(h.door.chain.SysName, "B");
  h.List(1, [](int) { return std::string("T"); });
  DisplayMenu(h.door);
  ShowPrompt(h.door);
  const auto col = [](int n) { return std::string(ColorSequence(static_cast<std::int16_t>(n))); };
  const std::string expected =
      "\033[2J" + S(35, ' ') + col(3) + "B Bulletins\r\n" + S(35, ' ') + col(2) + S(11, '\xC4') + "\r\n" + col(6) +
      "   \xD5" + S(68, '\xCD') + "\xB8\r\n" + col(6) + "   " + kV + " " + col(5) + "1" + col(1) + S(64, '.') + col(4) + "T " +
      col(6) + kV + "\r\n" + col(6) + "   \xD4" + S(68, '\xCD') + "\xBE\r\n" + "\r\n" + col(2) + "   Please Choose " + col(1) +
      "(" + col(1) + "[" + col(5) + "R" + col(1) + "]ead, [" + col(5) + "M" + col(1) + "]enu, [" + col(5) + "I" + col(1) +
      "]ntro, [" + col(5) + "Q" + col(1) + "]uit): ";
  EXPECT_EQ(h.Written(), expected);
}

}  // namespace
}  // namespace cork
