// CORKINST's start-up, first run, main menu, Save and Abort, on an 80x25 pseudo-terminal.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "installer_fixture.h"

namespace cork::testing {
namespace {

std::string Defaults() {
  std::string g;
  for (const int v : {0, 3, 6, 1, 2, 5, 4}) g += {static_cast<char>(v), '\0'};
  g += std::string("Y\0Y\0Y\0", 6);
  const std::string name = "C:\\WWIV\\CORKHOME\\BULINTRO";
  g += name + std::string(41 - name.size(), '\0');
  g += std::string("01/01/91\0", 9);
  return g;
}

std::size_t FileCount(const TempDir& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

TEST_F(InstallerTest, FirstRunCreatesTheDefaultsAndSaveWritesThemBack) {
  Start();
  // The console texts came before the main screen, with the terminal's CR LF.
  EXPECT_NE(screen->Transcript().find("BULLETIN.CFG Not Found.\r\nStand By While Creation Takes Place" +
                                      std::string(40, '.') +
                                      "\r\n\r\n\r\nCreating GENBUL.CFG\r\nCreating BULLETIN.CHK\r\n\r\n"
                                      "Creating INTRO.CHK\r\n\r\n"),
            std::string::npos)
      << screen->Transcript().substr(0, 400);
  EXPECT_TRUE(dir.Read("BULLETIN.CFG") == std::string(4960, 0));
  EXPECT_EQ(dir.Read("GENBUL.CFG"), Defaults());
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");
  EXPECT_EQ(dir.Read("INTRO.CHK"), "1\r\n");
  Type("s");
  EXPECT_EQ(Exit(), 0);
  EXPECT_TRUE(dir.Read("BULLETIN.CFG") == std::string(4960, 0));
  EXPECT_EQ(dir.Read("GENBUL.CFG"), Defaults());
  EXPECT_EQ(FileCount(dir), 4u);  // no temporaries left behind
}

TEST_F(InstallerTest, FirstRunReplacesAnOldGenbulAndAppendsToOldTrackingFiles) {
  dir.Write("GENBUL.CFG", std::string(70, 'x'));
  dir.Write("BULLETIN.CHK", "1\r\n7\r\n");
  dir.Write("INTRO.CHK", "3\r\n");
  Start();
  EXPECT_EQ(dir.Read("GENBUL.CFG"), Defaults());
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n7\r\n1\r\n");
  EXPECT_EQ(dir.Read("INTRO.CHK"), "3\r\n1\r\n");
  Type("E");
  EXPECT_EQ(Exit(), 0);
}

TEST_F(InstallerTest, MainScreenPicture) {
  WriteFiles(ThreeBulletins());
  Start();
  const PtyScreen& s = *screen;
  // Title box: a single frame in white on blue over rows 0 to 3, two centred lines.
  EXPECT_EQ(s.Row(0), "┌" + [] { std::string r; for (int i = 0; i < 78; ++i) r += "─"; return r; }() + "┐");
  EXPECT_EQ(s.Text(1, 0, 1), "│");
  EXPECT_EQ(s.Text(1, 79, 1), "│");
  EXPECT_EQ(s.Text(1, 25, 31), "WWIV Bulletin Installation Menu");
  EXPECT_EQ(s.Text(1, 24, 1), " ");
  EXPECT_EQ(s.Text(2, 22, 37), "Corkwall v3.0, Installation Menu v1.0");
  EXPECT_EQ(s.Text(3, 0, 2), "└─");
  for (const auto& [row, col, attr] : {std::tuple{0, 0, 0x1F}, {1, 30, 0x1F}, {1, 3, 0x1F}, {2, 30, 0x1E}, {3, 79, 0x1F}})
    EXPECT_EQ(s.Attr(row, col), attr) << row << "," << col;
  // Backdrop: medium shades in cyan on blue.
  for (const auto& [row, col] : {std::pair{4, 0}, {12, 10}, {24, 79}, {7, 40}, {20, 26}, {21, 57}}) {
    EXPECT_EQ(s.Char(row, col), U'▒') << row << "," << col;
    EXPECT_EQ(s.Attr(row, col), 0x13) << row << "," << col;
  }
  // The menu window: double frame in yellow on blue, the lines in light cyan, the bar on the
  // first line, selection characters in white.
  EXPECT_EQ(s.Text(8, 25, 31), "╔" + [] { std::string r; for (int i = 0; i < 29; ++i) r += "═"; return r; }() + "╗");
  EXPECT_EQ(s.Attr(8, 25), 0x1E);
  EXPECT_EQ(s.Attr(14, 55), 0x1E);
  EXPECT_EQ(s.Text(19, 25, 2), "╚═");
  const char* lines[] = {"    General Installation     ", "    Color Configuration      ", nullptr,
                         "        Add Bulletin         ", "       Modify Bulletin       ",
                         "       Delete Bulletin       ", "    List Bulletin Titles     ", nullptr,
                         " Save Configuration and Exit ", " Abort Installation and Exit "};
  for (int line = 0; line < 10; ++line) {
    if (!lines[line]) {
      EXPECT_EQ(s.Text(9 + line, 26, 29), "     ───────────────────     ");
      EXPECT_EQ(s.Attr(9 + line, 26), 0x1E);
      EXPECT_EQ(s.Attr(9 + line, 33), 0x1E);
      continue;
    }
    EXPECT_EQ(s.Text(9 + line, 26, 29), lines[line]);
  }
  EXPECT_EQ(BarLine(), kGeneral);
  EXPECT_EQ(s.Attr(9, 30), 0x71);  // the G on the bar is not set apart
  const struct {
    int line, col, attr;
  } marks[] = {
      {kColor, 30, 0x1F},  {kColor, 31, 0x1B}, {kAdd, 34, 0x1F}, {kModify, 33, 0x1F}, {kDelete, 33, 0x1F},
      {kList, 30, 0x1F},   {kSave, 27, 0x1F},   {kAbort, 50, 0x1F}, {kAbort, 27, 0x1B}, {kAbort, 54, 0x1B},
  };
  for (const auto& m : marks) EXPECT_EQ(s.Attr(9 + m.line, m.col), m.attr) << "line " << m.line << " col " << m.col;
  // The shadow: two columns right of the window from its second row, the row below from its third
  // column; the shades stay, in dark grey on black.
  for (int row = 9; row <= 19; ++row)
    for (int col : {56, 57}) {
      EXPECT_EQ(s.Attr(row, col), 0x08) << row << "," << col;
      EXPECT_EQ(s.Char(row, col), U'▒');
    }
  for (int col = 27; col <= 57; ++col) {
    EXPECT_EQ(s.Attr(20, col), 0x08) << col;
    EXPECT_EQ(s.Char(20, col), U'▒');
  }
  EXPECT_EQ(s.Attr(8, 56), 0x13);
  EXPECT_EQ(s.Attr(20, 26), 0x13);
  EXPECT_EQ(s.Attr(20, 58), 0x13);
  EXPECT_EQ(s.Attr(21, 57), 0x13);
  Type("e");
  EXPECT_EQ(Exit(), 0);
}

TEST_F(InstallerTest, BarMovesOverSelectableLinesAndIgnoresOtherKeys) {
  WriteFiles(ThreeBulletins());
  Start();
  Down();
  ASSERT_TRUE(WaitBar(kColor));
  Down();  // over the separator
  ASSERT_TRUE(WaitBar(kAdd));
  Up();
  ASSERT_TRUE(WaitBar(kColor));
  Home();
  ASSERT_TRUE(WaitBar(kGeneral));
  Up();  // wraps to the last line
  ASSERT_TRUE(WaitBar(kAbort));
  Down();  // and back to the first
  ASSERT_TRUE(WaitBar(kGeneral));
  End();
  ASSERT_TRUE(WaitBar(kAbort));
  Up();
  ASSERT_TRUE(WaitBar(kSave));
  Up();
  ASSERT_TRUE(WaitBar(kList));
  // None of these does anything: the next Down moves one line from where the bar was.
  Type("Xx");
  Esc();
  Left();
  Right();
  Type("z1 ");
  Esc();
  Down();
  ASSERT_TRUE(WaitBar(kSave)) << screen->Dump();
  EXPECT_TRUE(screen->Contains("WWIV Bulletin Installation Menu"));
  Type("E");
  EXPECT_EQ(Exit(), 0);
}

TEST_F(InstallerTest, AbortLeavesTheFilesByteForByte) {
  Config config = ThreeBulletins();
  SetField(config.BulData[3].BulTitle, "stale slot");  // free slots are kept as they are
  WriteFiles(config);
  dir.Write("BULLETIN.CHK", "1\r\n");
  const std::string bulletins = dir.Read("BULLETIN.CFG"), general = dir.Read("GENBUL.CFG");
  Start();
  End();
  ASSERT_TRUE(WaitBar(kAbort));
  Type("\r");
  EXPECT_EQ(Exit(), 0);
  EXPECT_EQ(dir.Read("BULLETIN.CFG"), bulletins);
  EXPECT_EQ(dir.Read("GENBUL.CFG"), general);
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");
  EXPECT_EQ(FileCount(dir), 3u);
  // The terminal is back: out of the full-screen mode, cursor shown.
  EXPECT_NE(screen->Transcript().rfind("\033[?1049l"), std::string::npos);
  EXPECT_NE(screen->Transcript().rfind("\033[?25h"), std::string::npos);
}

TEST_F(InstallerTest, SaveWritesTheLoadedConfigurationBackWhole) {
  Config config = ThreeBulletins();
  SetField(config.BulData[5].BulTitle, "stale slot");
  WriteFiles(config);
  const std::string bulletins = dir.Read("BULLETIN.CFG"), general = dir.Read("GENBUL.CFG");
  Start();
  Type("S");
  EXPECT_EQ(Exit(), 0);
  EXPECT_EQ(dir.Read("BULLETIN.CFG"), bulletins);
  EXPECT_EQ(dir.Read("GENBUL.CFG"), general);
}

TEST_F(InstallerTest, OversizedFilesLoadTheirFirstFortyRecordsAndAtMostFortyBulletins) {
  Config config = ThreeBulletins();
  for (int i = 0; i < 40; ++i) SetField(config.BulData[i].BulTitle, "T" + std::to_string(i + 1));
  StoreWorkingValues(config);
  config.GenInfo.TopBul.set(99);
  BulletinRec extra{};
  SetField(extra.BulTitle, "forty-first");
  dir.Write("BULLETIN.CFG", Bytes(config.BulData, sizeof config.BulData) + Bytes(&extra, sizeof extra));
  dir.Write("GENBUL.CFG", Bytes(&config.GenInfo, sizeof config.GenInfo));
  Start();
  Type("s");
  EXPECT_EQ(Exit(), 0);
  EXPECT_EQ(dir.Read("BULLETIN.CFG"), Bytes(config.BulData, sizeof config.BulData));
  config.GenInfo.TopBul.set(40);
  EXPECT_EQ(dir.Read("GENBUL.CFG"), Bytes(&config.GenInfo, sizeof config.GenInfo));
}

TEST_F(InstallerTest, ClickOnAMenuLineChoosesIt) {
  WriteFiles(ThreeBulletins());
  const std::string general = dir.Read("GENBUL.CFG");
  Start();
  Click(18, 40);  // the Abort line
  EXPECT_EQ(Exit(), 0);
  EXPECT_EQ(dir.Read("GENBUL.CFG"), general);
}

struct FatalCase {
  const char* what;
  void (*prepare)(const TempDir&);
  const char* message;
  const char* bulletin_cfg_after;  // nullptr: not created
};

TEST_F(InstallerTest, ConfigurationFileErrorsEndWithTheirMessageAndStatusOne) {
  const FatalCase cases[] = {
      {"GENBUL.CFG missing", [](const TempDir& d) { d.Write("BULLETIN.CFG", std::string(4960, 'b')); },
       "Can't READ configuration from GENBUL.CFG", nullptr},
      {"BULLETIN.CFG a directory", [](const TempDir& d) { std::filesystem::create_directory(d / "BULLETIN.CFG"); },
       "Can't WRITE configuration to BULLETIN.CFG", nullptr},
      {"GENBUL.CFG a directory", [](const TempDir& d) { std::filesystem::create_directory(d / "GENBUL.CFG"); },
       "Can't WRITE configuration to GENBUL.CFG", ""},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir here;
    c.prepare(here);
    PtyScreen s({.directory = here.path()});
    EXPECT_EQ(s.WaitExit(), 1);
    EXPECT_EQ(s.Row(0).substr(0, 23), "Error in CORKINST.EXE!!") << s.Dump();
    EXPECT_EQ(s.Row(1).substr(0, std::string(c.message).size()), c.message) << s.Dump();
    EXPECT_FALSE(s.Contains("Creating"));
    if (c.bulletin_cfg_after && *c.bulletin_cfg_after == '\0') {
      EXPECT_TRUE(here.Read("BULLETIN.CFG") == std::string(4960, 0));
    }
    EXPECT_FALSE(here.Exists("BULLETIN.CHK"));
    EXPECT_FALSE(here.Exists("INTRO.CHK"));
  }
  // Where the files already stood, they stay as they were.
  TempDir kept;
  kept.Write("BULLETIN.CFG", std::string(4960, 'b'));
  PtyScreen s({.directory = kept.path()});
  EXPECT_EQ(s.WaitExit(), 1);
  EXPECT_EQ(kept.Read("BULLETIN.CFG"), std::string(4960, 'b'));
  EXPECT_EQ(FileCount(kept), 1u);
}

TEST_F(InstallerTest, FailedSaveIsFatalAndLeavesBothFilesAsTheyWere) {
  Config config = ThreeBulletins();
  WriteFiles(config);
  const std::string bulletins = dir.Read("BULLETIN.CFG"), general = dir.Read("GENBUL.CFG");
  // Changes made in this run: a bulletin deleted.
  Run({.file_size_limit = 1000});  // BULLETIN.CFG's 4960 bytes cannot be written
  ASSERT_TRUE(WaitMenu(kGeneral)) << screen->Dump();
  Type("d");
  See("Delete Which Bulletin (1-3):");
  Type("1\r");
  See("Delete Bulletin #1?");
  Type("y\r");
  See("Has Been Deleted.");
  Type(" ");
  ASSERT_TRUE(WaitMenu(kDelete));
  Type("S");
  EXPECT_EQ(Exit(), 1);
  EXPECT_EQ(screen->Row(0).substr(0, 23), "Error in CORKINST.EXE!!") << screen->Dump();
  EXPECT_EQ(screen->Row(1).substr(0, 41), "Can't WRITE configuration to BULLETIN.CFG") << screen->Dump();
  EXPECT_EQ(screen->Row(2).substr(0, 14), "File too large") << screen->Dump();
  EXPECT_TRUE(dir.Read("BULLETIN.CFG") == bulletins);
  EXPECT_EQ(dir.Read("GENBUL.CFG"), general);
  EXPECT_EQ(FileCount(dir), 2u);  // no temporary left behind
}

TEST_F(InstallerTest, UnreadableBulletinCfgIsFatal) {
  WriteFiles(ThreeBulletins());
  ::chmod(dir.path().c_str(), 0755);
  ::chmod((dir / "BULLETIN.CFG").c_str(), 0);
  PtyScreen s({.directory = dir.path(), .unprivileged = true});
  EXPECT_EQ(s.WaitExit(), 1);
  EXPECT_EQ(s.Row(0).substr(0, 23), "Error in CORKINST.EXE!!") << s.Dump();
  EXPECT_EQ(s.Row(1).substr(0, 42), "Can't READ configuration from BULLETIN.CFG") << s.Dump();
}

TEST_F(InstallerTest, LosingTheTerminalEndsTheInstallerWithoutWriting) {
  WriteFiles(ThreeBulletins());
  const std::string table = dir.Read("BULLETIN.CFG"), general = dir.Read("GENBUL.CFG");
  // In a session of its own the installer gets no SIGHUP when its terminal goes: only its reads
  // fail. It must end, not spin on them.
  Run({.own_session = true});
  ASSERT_TRUE(WaitShown([&] { return BarLine() >= 0; })) << screen->Dump();
  Type("A");  // in the middle of a form
  screen->Settle();
  screen->CloseTerminal();
  EXPECT_NE(screen->WaitExit(), -1) << "the installer did not end";
  EXPECT_EQ(dir.Read("BULLETIN.CFG"), table);
  EXPECT_EQ(dir.Read("GENBUL.CFG"), general);
}

TEST_F(InstallerTest, SmallOrUnknownTerminalIsRefusedBeforeAnyFileIsTouched) {
  const struct {
    int rows, cols;
    const char* term;
    const char* message;
    const char* second_line;
  } cases[] = {
      {23, 80, "xterm-256color", "CORKINST needs a screen of 80 columns and 24 rows.", "This one has 80 columns and 23 rows."},
      {25, 79, "xterm-256color", "CORKINST needs a screen of 80 columns and 24 rows.", "This one has 79 columns and 25 rows."},
      {25, 80, "no-such-terminal", "CORKINST does not know this terminal", ""},
      // No cursor addressing: nothing could be drawn where it belongs.
      {25, 80, "dumb", "CORKINST does not know this terminal", ""},
  };
  for (const auto& c : cases) {
    TempDir here;
    PtyScreen s({.directory = here.path(), .rows = c.rows, .cols = c.cols, .term = c.term});
    SCOPED_TRACE(c.term);
    EXPECT_EQ(s.WaitExit(), 2);
    EXPECT_EQ(s.Row(0).find(c.message), 0u) << s.Dump();
    EXPECT_EQ(s.Row(1).find(c.second_line), 0u) << s.Dump();
    EXPECT_EQ(FileCount(here), 0u);
  }
}

TEST_F(InstallerTest, EightColourTerminalShowsTheBrightHalfInBold) {
  WriteFiles(ThreeBulletins());
  Run({.term = "linux"});
  ASSERT_TRUE(WaitShown([&] { return BarLine() == kGeneral; })) << screen->Dump();
  if (std::getenv("CORK_DUMP")) std::cerr << screen->Dump();
  EXPECT_EQ(screen->Attr(10, 30), 0x1F);  // white: light grey in bold
  EXPECT_EQ(screen->Attr(10, 31), 0x1B);
  EXPECT_EQ(screen->Char(12, 10), U'▒');
  Type("e");
  EXPECT_EQ(Exit(), 0);
}

TEST_F(InstallerTest, SignalsRestoreTheTerminalAndWriteNothing) {
  // A hang-up or termination in the middle of an edit: the terminal is handed back (out of the
  // full screen, cursor shown, line editing and echo on), no file is written, and the program ends
  // by the signal as it would without a handler.
  for (const int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    TempDir here;
    Config config = ThreeBulletins();
    StoreWorkingValues(config);
    ASSERT_EQ(WriteConfig(config, here / "BULLETIN.CFG", here / "GENBUL.CFG"), SaveResult::saved);
    const std::string table = here.Read("BULLETIN.CFG"), general = here.Read("GENBUL.CFG");
    PtyScreen s({.directory = here.path()});
    ASSERT_TRUE(s.WaitFor("Abort Installation and Exit")) << s.Dump();
    s.Type("a");
    ASSERT_TRUE(s.WaitFor("Bulletin Title:")) << s.Dump();
    s.Type("Half typed");
    s.Settle();
    EXPECT_FALSE(s.TerminalRestored());
    const std::size_t before = s.Transcript().size();
    s.Signal(sig);
    EXPECT_EQ(s.WaitExit(), 128 + sig);
    EXPECT_NE(s.Transcript().find("\033[?1049l", before), std::string::npos);
    const std::size_t hidden = s.Transcript().rfind("\033[?25l"), shown = s.Transcript().rfind("\033[?25h");
    EXPECT_TRUE(shown != std::string::npos && (hidden == std::string::npos || hidden < shown));
    EXPECT_TRUE(s.TerminalRestored());
    EXPECT_EQ(here.Read("BULLETIN.CFG"), table);
    EXPECT_EQ(here.Read("GENBUL.CFG"), general);
    EXPECT_EQ(FileCount(here), 2u);
  }
}

TEST_F(InstallerTest, AStopFromOutsideHandsTheTerminalBackAndTheScreenReturns) {
  WriteFiles(ThreeBulletins());
  Start();
  Type("a");
  See("Bulletin Title:");
  Type("Ti");
  screen->Settle();
  const std::size_t before = screen->Transcript().size();
  // Here the program's process group has no parent shell to stop for, so it goes on at once, as a
  // stopped one does after SIGCONT: the terminal was handed back, then the screen comes again.
  screen->Signal(SIGTSTP);
  ASSERT_TRUE(screen->WaitUntil([&] { return screen->Transcript().find("\033[?1049l", before) != std::string::npos; }));
  screen->Signal(SIGCONT);  // (not at once with the stop: a SIGCONT sent takes a pending stop away)
  ASSERT_TRUE(screen->WaitUntil([&] {
    const std::size_t out = screen->Transcript().find("\033[?1049l", before);
    return out != std::string::npos && screen->Transcript().find("\033[?1049h", out) != std::string::npos;
  })) << screen->Transcript().substr(before);
  ASSERT_TRUE(WaitShown([&] { return screen->Text(8, 11, 4) == "Ti  "; })) << screen->Dump();
  Type("tle\r\r\r\r\r\r");
  See("Is this information correct?");
  Type("Y");
  ASSERT_TRUE(WaitMenu(kAdd)) << screen->Dump();
  EXPECT_EQ(FieldText(SaveAndLoad().BulData[3].BulTitle), "Title");
}

}  // namespace
}  // namespace cork::testing
