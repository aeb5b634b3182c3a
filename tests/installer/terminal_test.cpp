// CORKINST on the terminals sysops have today: 80x24 and larger windows, resizing while it runs,
// Ctrl-L, and the keys of terminals whose sequences differ from what TERM describes, arriving one
// byte at a time.
#include <unistd.h>

#include "cp437.h"
#include "installer_fixture.h"

namespace cork::testing {
namespace {

// Every cell of the top-left rows x cols: glyph and attribute.
std::string Picture(const PtyScreen& s, int rows, int cols = 80) {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      AppendUtf8(out, s.Char(r, c));
      out += "/" + std::to_string(s.Attr(r, c)) + " ";
    }
    out += "\n";
  }
  return out;
}

class TerminalTest : public InstallerTest {
 protected:
  void StartAt(int rows, int cols, std::vector<std::string> env = {}) {
    Run({.rows = rows, .cols = cols, .env = std::move(env)});
    ASSERT_TRUE(WaitShown([&] { return BarLine() >= 0; })) << screen->Dump();
  }
  // Waits until the screen shows `picture` again with the cursor at (row, col).
  bool WaitPicture(const std::string& picture, int rows, int row, int col) {
    return WaitShown([&] {
      return Picture(*screen, rows) == picture && screen->CursorRow() == row && screen->CursorCol() == col;
    });
  }
  // Sends the bytes one by one, each in a read of its own.
  void TypeSlowly(std::string_view bytes, std::chrono::milliseconds pause) {
    for (const char c : bytes) {
      Type(std::string_view(&c, 1));
      screen->WaitUntil([] { return false; }, pause);
    }
  }
};

TEST_F(TerminalTest, At80x24AndLargerTheScreensAreThoseOf80x25) {
  WriteFiles(ThreeBulletins());
  StartAt(25, 80);
  const std::string main25 = Picture(*screen, 24);
  Type("l");
  See("Bulletin #20:");
  const std::string list25 = Picture(*screen, 21);
  EXPECT_EQ(screen->Text(23, 35, 11), "Press a Key");
  screen.reset();

  StartAt(24, 80);
  EXPECT_EQ(Picture(*screen, 24), main25) << screen->Dump();
  EXPECT_EQ(screen->Text(23, 0, 3), "▒▒▒");  // the backdrop down to the last row there is
  Type("l");
  See("Bulletin #20:");
  // The list lines stand where they do on 25 rows; the key frame moves up one row to fit.
  EXPECT_EQ(Picture(*screen, 21), list25);
  EXPECT_EQ(screen->Text(21, 30, 21), "╒═══════════════════╕");
  EXPECT_EQ(screen->Text(22, 35, 11), "Press a Key");
  EXPECT_EQ(screen->Attr(22, 35), 0x1E);
  EXPECT_EQ(screen->Text(23, 30, 21), "╘═══════════════════╛");
  Type(" ");
  See("Bulletin #40:");
  Type(" ");
  ASSERT_TRUE(WaitMenu(kList)) << screen->Dump();
  Type("E");
  EXPECT_EQ(Exit(), 0);
  screen.reset();

  StartAt(40, 132);
  EXPECT_EQ(Picture(*screen, 24), main25);
  EXPECT_EQ(screen->Text(24, 0, 3), "▒▒▒");
  EXPECT_EQ(screen->Text(30, 100, 5), "     ");
  Type("E");
  EXPECT_EQ(Exit(), 0);
}

TEST_F(TerminalTest, ResizeLargerSmallerAndBackRedrawsEverythingOpen) {
  WriteFiles(ThreeBulletins());
  StartAt(25, 80);
  Type("g");
  See("Date of Intro:");
  Type("n");  // the first field takes N; the cursor goes on to the sysop-log field
  ASSERT_TRUE(WaitShown([&] { return screen->Text(7, 63, 1) == "N"; }));
  const std::string form = Picture(*screen, 25), form24 = Picture(*screen, 24);
  const int row = screen->CursorRow(), col = screen->CursorCol();
  ASSERT_EQ(row, 9);
  ASSERT_EQ(col, 53);

  screen->Resize(30, 100);
  EXPECT_TRUE(WaitPicture(form, 25, row, col)) << screen->Dump();

  screen->Resize(20, 60);
  See("CORKINST needs a screen of 80 columns and 24 rows.");
  See("This one has 60 columns and 20 rows.");
  Type("n");  // keys wait for the screen: this one is not taken
  screen->Settle();

  screen->Resize(24, 80);
  EXPECT_TRUE(WaitPicture(form24, 24, row, col)) << screen->Dump();
  screen->Resize(25, 80);
  EXPECT_TRUE(WaitPicture(form, 25, row, col)) << screen->Dump();

  Type("\r\r\r\r");
  See("Is this information correct?");
  Type("Y");
  ASSERT_TRUE(WaitMenu(kGeneral)) << screen->Dump();
  const Config saved = SaveAndLoad();
  EXPECT_EQ(FieldText(saved.GenInfo.AskRead), "N");
  EXPECT_EQ(FieldText(saved.GenInfo.WriteLog), "Y");
}

TEST_F(TerminalTest, CtrlLRedrawsWindowsFormsAndShadows) {
  WriteFiles(ThreeBulletins());
  StartAt(25, 80);
  Type("a");
  See("Bulletin Title:");
  Type("Spoilt");
  Type("\r\r\r\r\r\r");
  See("Is this information correct?");
  const std::string shown = Picture(*screen, 25);
  const int row = screen->CursorRow(), col = screen->CursorCol();
  screen->Spoil();
  ASSERT_NE(Picture(*screen, 25), shown);
  Type("\f");
  EXPECT_TRUE(WaitPicture(shown, 25, row, col)) << screen->Dump();
  Type("y");
  ASSERT_TRUE(WaitMenu(kAdd)) << screen->Dump();
  // On the colour screen as well.
  Type("c");
  See("Your Choice:");
  const std::string colours = Picture(*screen, 25);
  screen->Spoil();
  Type("\f");
  EXPECT_TRUE(WaitShown([&] { return Picture(*screen, 25) == colours; })) << screen->Dump();
  Type("q");
  ASSERT_TRUE(WaitMenu(kColor)) << screen->Dump();
  const Config saved = SaveAndLoad();
  EXPECT_EQ(saved.TopBul, 4);
  EXPECT_EQ(FieldText(saved.BulData[3].BulTitle), "Spoilt");
}

TEST_F(TerminalTest, KeysOfOtherTerminalsOneByteAtATimeAndUnknownOnesSwallowed) {
  WriteFiles(ThreeBulletins());
  // Each byte in a read of its own, 30 ms apart: more than the usual 25 ms, so the sysop has set
  // ESCDELAY for the slow link. (Every sequence of the decoder's table is cut at every byte in its
  // unit test; these are the ones sysops met, through the whole program.)
  StartAt(25, 80, {"ESCDELAY=150"});
  const auto slowly = [&](std::string_view bytes) { TypeSlowly(bytes, 30ms); };
  // F1 on the Linux console and in PuTTY's Linux mode, and other function keys: not a command.
  slowly("\033[[A\033[11~");
  slowly("\033[99~");  // no key at all
  EXPECT_EQ(BarLine(), kGeneral);
  EXPECT_FALSE(screen->Contains("Bulletin Title:"));
  slowly("\033[6~");  // Page Down: no move in the menu
  slowly("\033OB");   // Down
  ASSERT_TRUE(WaitBar(kColor)) << screen->Dump();
  slowly("\033[1~");  // Home
  ASSERT_TRUE(WaitBar(kGeneral)) << screen->Dump();

  Type("a");
  See("Bulletin Title:");
  Type("abc");
  slowly("\033[1~");  // Home (VT220)
  Type("X");
  slowly("\033[4~");  // End (VT220)
  Type("d");
  slowly("\033[7~");  // Home (rxvt)
  Type("Y");
  slowly("\033OF");   // End (application mode)
  Type("e");
  slowly("\033[8~");  // End (rxvt)
  Type("f");
  slowly("\033OH");   // Home (application mode)
  slowly("\033[3~");  // Delete
  slowly("\033[2~");  // Insert on
  Type("Z");
  slowly("\033[2~");  // and off
  slowly("\033[[B\033OQ");  // F2s
  Type("\033[12~\033[99~\033[I\033[<0;9;3m");  // another F2, unknown, focus, a button's release
  EXPECT_TRUE(WaitShown([&] { return screen->Text(8, 11, 10) == "Zbcdef    "; })) << screen->Dump();
  slowly("\033OB");   // Down to the path
  Type("p");
  EXPECT_TRUE(WaitShown([&] { return screen->Text(11, 21, 3) == "P  "; })) << screen->Dump();
  slowly("\033[A");   // Up to the title again
  slowly("\033[F");   // End (xterm)
  Type("g");
  Type("\r\r\r\r\r\r");
  See("Is this information correct?");
  Type("Y");
  ASSERT_TRUE(WaitMenu(kAdd)) << screen->Dump();
  const Config saved = SaveAndLoad();
  EXPECT_EQ(FieldText(saved.BulData[3].BulTitle), "Zbcdefg");
  EXPECT_EQ(FieldText(saved.BulData[3].BulPath), "P");
}

}  // namespace
}  // namespace cork::testing
