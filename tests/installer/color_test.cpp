// CORKINST's colour screen: the menu, the samples in the colour of each role's number, the ring of
// six colours under the arrow keys, G for the defaults, Q back to the main menu.
#include "installer_fixture.h"

namespace cork::testing {
namespace {

// What each colour number shows as: bright red, green, yellow, blue, magenta, cyan on black.
constexpr int kShown[7] = {-1, 0x0C, 0x0A, 0x0E, 0x09, 0x0D, 0x0B};

// One sample cell per role, and where every role's samples stand.
struct SampleCell {
  int row, col;
  const char* text;
};
constexpr SampleCell kName[] = {{1, 34, "BBS Name"}, {13, 30, "Text Text"}, {15, 68, "t"}};
constexpr SampleCell kBox[] = {{3, 5, "╔═"}, {3, 69, "╗"}, {4, 5, "║"}, {4, 69, "║"}, {5, 5, "╚"}, {5, 69, "╝"},
                               {9, 30, "╒═"}, {9, 44, "["}, {9, 54, "]══["}, {9, 66, "]══╕"}, {10, 30, "│"},
                               {10, 69, "│"}, {11, 30, "╘"}, {11, 69, "╛"}};
constexpr SampleCell kPrompt[] = {{4, 8, "...."}, {4, 50, "."}, {6, 20, "("}, {6, 24, ", ["}, {6, 28, "]ownload, ["},
                                  {6, 40, "] = Menu, ["}, {6, 52, "] to Quit):"}, {17, 30, "Do You Wish to View the Bulletins?"}};
constexpr SampleCell kPlease[] = {{6, 5, "Please Choose"}, {9, 45, "Must Read"}, {9, 58, "04/06/91"},
                                  {2, 34, "────────"}, {17, 65, "("}, {17, 67, "/"}, {17, 69, ")"}};
constexpr SampleCell kHigh[] = {{4, 7, "1"}, {6, 21, "1-1"}, {6, 27, "D"}, {6, 39, "?"}, {6, 51, "Q"},
                                {10, 32, "Title:"}, {17, 66, "Y"}, {17, 68, "N"}};
constexpr SampleCell kTitle[] = {{4, 51, "Top Ten User List"}, {10, 39, "Top Ten User List"}, {17, 71, "Yes"}};

struct RoleSamples {
  char key;
  const SampleCell* cells;
  std::size_t count;
};
constexpr RoleSamples kRoles[] = {{'a', kName, std::size(kName)},     {'b', kBox, std::size(kBox)},
                                  {'c', kPrompt, std::size(kPrompt)}, {'d', kPlease, std::size(kPlease)},
                                  {'e', kHigh, std::size(kHigh)},     {'f', kTitle, std::size(kTitle)}};

class ColorScreenTest : public InstallerTest {
 protected:
  // The samples of a role all show `number`'s colour (for a number outside 1-6: stand blank).
  ::testing::AssertionResult RoleShows(const RoleSamples& role, int number) {
    for (std::size_t i = 0; i < role.count; ++i) {
      const SampleCell& cell = role.cells[i];
      const std::string text = cell.text;
      int length = 0;
      for (const char c : text) length += (c & 0xC0) != 0x80;
      const std::string shown = screen->Text(cell.row, cell.col, length);
      if (number < 1 || number > 6) {
        if (shown != std::string(static_cast<std::size_t>(length), ' '))
          return ::testing::AssertionFailure() << "expected no sample at " << cell.row << "," << cell.col << ": " << shown;
        continue;
      }
      if (shown != text) return ::testing::AssertionFailure() << cell.row << "," << cell.col << " shows " << shown;
      for (int c = 0; c < length; ++c)
        if (screen->Attr(cell.row, cell.col + c) != kShown[number])
          return ::testing::AssertionFailure() << cell.row << "," << cell.col + c << " attr "
                                               << screen->Attr(cell.row, cell.col + c) << " for " << number;
    }
    return ::testing::AssertionSuccess();
  }
  bool WaitRole(const RoleSamples& role, int number) {
    return WaitShown([&] { return static_cast<bool>(RoleShows(role, number)); });
  }
  void OpenColorScreen() {
    Type("c");
    See("Q] QUIT");
  }
};

TEST_F(ColorScreenTest, MenuAndSamplesInEachRolesColour) {
  WriteFiles(ThreeBulletins());  // colours 1 to 6 in role order
  Start();
  OpenColorScreen();
  const PtyScreen& s = *screen;
  const struct {
    int row, col;
    const char* text;
  } menu[] = {{9, 4, "Your Choice:"},      {10, 9, "A] BBS Name"}, {11, 9, "B] Box"},
              {12, 9, "C] Prompt"},         {13, 9, "D] Please Choose"}, {14, 9, "E] Highlighted"},
              {15, 9, "F] Title"},          {16, 9, "G] Set to Defaults"}, {17, 9, "Q] QUIT"},
              {18, 9, ":             "}};
  for (const auto& m : menu) {
    EXPECT_EQ(s.Text(m.row, m.col, static_cast<int>(std::string(m.text).size())), m.text);
    EXPECT_EQ(s.Attr(m.row, m.col), 0x0F) << m.text;
  }
  for (int role = 0; role < 6; ++role) EXPECT_TRUE(RoleShows(kRoles[role], role + 1)) << kRoles[role].key;
  EXPECT_EQ(s.Attr(0, 0), 0x0F);
  EXPECT_EQ(s.Attr(24, 79), 0x0F);
  EXPECT_FALSE(s.Contains("WWIV Bulletin Installation Menu"));
  Type("q");
  ASSERT_TRUE(WaitMenu(kColor)) << s.Dump();
  EXPECT_EQ(s.Char(12, 10), U'▒');
  Type("e");
  EXPECT_EQ(Exit(), 0);
}

TEST_F(ColorScreenTest, ArrowsStepARoleThroughTheRingAndRedrawItsSamples) {
  Start();  // first run: the defaults 3, 6, 1, 2, 5, 4
  OpenColorScreen();
  const PtyScreen& s = *screen;
  ASSERT_TRUE(RoleShows(kRoles[0], 3));
  Type("a");
  See("Use Right & Left Arrows to Change Color");
  EXPECT_EQ(s.Text(18, 9, 9), ":BBS Name");
  EXPECT_EQ(s.Attr(18, 10), 0x02);
  EXPECT_EQ(s.Text(19, 20, 39), "Use Right & Left Arrows to Change Color");
  EXPECT_EQ(s.Attr(19, 20), 0x03);
  EXPECT_EQ(s.Text(20, 25, 28), "Press [ENTER] When Satisfied");
  EXPECT_EQ(s.Attr(20, 25), 0x03);
  for (const int expected : {4, 5, 6, 1, 2, 3}) {
    Right();
    ASSERT_TRUE(WaitRole(kRoles[0], expected)) << RoleShows(kRoles[0], expected);
    EXPECT_TRUE(RoleShows(kRoles[1], 6));  // the other roles stay as they were
  }
  for (const int expected : {2, 1, 6}) {
    Left();
    ASSERT_TRUE(WaitRole(kRoles[0], expected)) << RoleShows(kRoles[0], expected);
  }
  // The capitals K and M are the arrows' scan codes; k and m are nothing.
  Type("km");
  Type("M");
  ASSERT_TRUE(WaitRole(kRoles[0], 1));
  Type("K");
  ASSERT_TRUE(WaitRole(kRoles[0], 6));
  Type("\r");
  ASSERT_TRUE(WaitShown([&] { return !s.Contains("Use Right"); })) << s.Dump();
  EXPECT_FALSE(s.Contains("Press [ENTER]"));
  // The colon line is written again in the attribute last set: cyan after a role.
  EXPECT_EQ(s.Text(18, 9, 14), ":             ");
  EXPECT_EQ(s.Attr(18, 9), 0x03);
  // Each other role, one step right.
  const int defaults[6] = {6, 6, 1, 2, 5, 4};
  for (int role = 1; role < 6; ++role) {
    Type(std::string(1, static_cast<char>(kRoles[role].key - 32)));
    See("Press [ENTER] When Satisfied");
    Right();
    const int next = defaults[role] == 6 ? 1 : defaults[role] + 1;
    ASSERT_TRUE(WaitRole(kRoles[role], next)) << RoleShows(kRoles[role], next);
    Type("\r");
    ASSERT_TRUE(WaitShown([&] { return !s.Contains("Use Right"); }));
  }
  Type("Q");
  ASSERT_TRUE(WaitMenu(kColor)) << s.Dump();
  const Config saved = SaveAndLoad();
  const ColorRoles& c = saved.colors;
  EXPECT_EQ((std::vector<int>{c.NameClr, c.BoxClr, c.PromptClr, c.PunClr, c.HighClr, c.TitleClr}),
            (std::vector<int>{6, 1, 2, 3, 6, 5}));
}

TEST_F(ColorScreenTest, DefaultsByGOrHomeAndNumbersOutsideTheRingShowNothing) {
  Config config = ThreeBulletins();
  config.colors = {0, 7, 2, 2, 2, 2};  // a damaged GENBUL.CFG
  WriteFiles(config);
  Start();
  OpenColorScreen();
  const PtyScreen& s = *screen;
  EXPECT_TRUE(RoleShows(kRoles[0], 0));
  EXPECT_TRUE(RoleShows(kRoles[1], 7));
  EXPECT_TRUE(RoleShows(kRoles[2], 2));
  Type("x");  // a key without a meaning: the name slot is cleared, the colour set to green
  Type("A");
  See("Use Right");
  Right();  // 0 to 1
  ASSERT_TRUE(WaitRole(kRoles[0], 1)) << RoleShows(kRoles[0], 1);
  Type("\r");
  Type("b");
  See("Use Right");
  Left();  // 7 to 6
  ASSERT_TRUE(WaitRole(kRoles[1], 6)) << RoleShows(kRoles[1], 6);
  Type("\r");
  const std::size_t before = s.Transcript().size();
  Type("g");
  ASSERT_TRUE(WaitRole(kRoles[0], 3)) << RoleShows(kRoles[0], 3);
  // "Defaults" stood after the colon until the next pass of the menu wrote the colon line again,
  // now in green, the colour set for the answer.
  EXPECT_NE(s.Transcript().find("Defaults", before), std::string::npos);
  EXPECT_EQ(s.Text(18, 9, 14), ":             ");
  EXPECT_EQ(s.Attr(18, 9), 0x02);
  const int defaults[6] = {3, 6, 1, 2, 5, 4};
  for (int role = 0; role < 6; ++role) EXPECT_TRUE(RoleShows(kRoles[role], defaults[role])) << kRoles[role].key;
  // Home arrives as 0 and its scan code 71, which is G: the defaults again after a change.
  Type("c");
  See("Use Right");
  Right();
  ASSERT_TRUE(WaitRole(kRoles[2], 2));
  Type("\r");
  Home();
  ASSERT_TRUE(WaitRole(kRoles[2], 1)) << s.Dump();
  Type("q");
  ASSERT_TRUE(WaitMenu(kColor));
  const Config saved = SaveAndLoad();
  EXPECT_EQ(saved.colors.NameClr, 3);
  EXPECT_EQ(saved.colors.TitleClr, 4);
}

}  // namespace
}  // namespace cork::testing
