// A sysop at CORKINST: a temporary directory with configuration files, the installer on an 80x25
// pseudo-terminal, and verbs for the keys and the screen.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "config.h"
#include "pty_screen.h"
#include "temp_dir.h"

namespace cork::testing {

// The main menu's lines, top to bottom, as interior rows of the menu window.
enum MenuLine { kGeneral = 0, kColor = 1, kAdd = 3, kModify = 4, kDelete = 5, kList = 6, kSave = 8, kAbort = 9 };

inline std::string Bytes(const void* p, std::size_t n) { return {static_cast<const char*>(p), n}; }

// Three bulletins (the first compulsory), colours 1 to 6 in role order, the general defaults.
inline Config ThreeBulletins() {
  Config config;
  const char* titles[] = {"System News", "Rules", "Files"};
  for (int i = 0; i < 3; ++i) {
    BulletinRec& b = config.BulData[i];
    b.BulNumber.set(static_cast<std::int16_t>(i + 1));
    SetField(b.BulTitle, titles[i]);
    SetField(b.BulPath, "BUL" + std::to_string(i + 1) + ".TXT");
    SetField(b.MinBulSL, "10");
    SetField(b.MaxBulSL, "255");
    SetField(b.BulDate, "04/06/91");
    SetField(b.BulRead, i == 0 ? "Y" : "N");
  }
  config.TopBul = 3;
  config.colors = {1, 2, 3, 4, 5, 6};
  config.GenInfo = DefaultGenInfo();
  SetField(config.GenInfo.IntroName, "INTRO");
  return config;
}

class InstallerTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<PtyScreen> screen;

  // Writes both configuration files as a save would.
  void WriteFiles(Config config) {
    StoreWorkingValues(config);
    ASSERT_EQ(WriteConfig(config, dir / "BULLETIN.CFG", dir / "GENBUL.CFG"), SaveResult::saved);
  }

  void Run(PtyOptions options = {}) {
    options.directory = dir.path();
    screen = std::make_unique<PtyScreen>(options);
  }
  // Starts the installer and waits for its main menu.
  void Start() {
    Run();
    ASSERT_TRUE(WaitShown([&] { return BarLine() >= 0; })) << screen->Dump();
    if (std::getenv("CORK_DUMP")) std::cerr << screen->Dump();  // CORK_DUMP=1: show the screen
  }

  void Type(std::string_view keys) { screen->Type(keys); }
  void Down() { screen->Key("kcud1"); }
  void Up() { screen->Key("kcuu1"); }
  void Left() { screen->Key("kcub1"); }
  void Right() { screen->Key("kcuf1"); }
  void Home() { screen->Key("khome"); }
  void End() { screen->Key("kend"); }
  // Esc alone: given time to stand alone before the next key comes.
  void Esc() {
    screen->Type("\033");
    usleep(100 * 1000);
  }
  // A press and release of the left button at a screen cell (the terminal's SGR mouse report).
  void Click(int row, int col) {
    const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    screen->Type("\033[<0;" + at + "M\033[<0;" + at + "m");
  }

  // The menu line under the bar (0-9), or -1 while no bar is shown.
  int BarLine() const {
    for (int line = 0; line < 10; ++line)
      if (screen->Attr(9 + line, 26) == 0x71 && screen->Attr(9 + line, 54) == 0x71) return line;
    return -1;
  }
  // Waits until `shown` holds, then until the rest of that screenful has arrived (the program
  // then waits for a key and writes nothing more).
  bool WaitShown(const std::function<bool()>& shown) {
    if (!screen->WaitUntil(shown)) return false;
    screen->Settle(25ms);
    return shown();
  }
  bool WaitBar(int line) {
    return WaitShown([&] { return BarLine() == line; });
  }
  // Waits until the main menu is back with the bar on `line`, and nothing else over it.
  bool WaitMenu(int line) {
    return WaitShown([&] { return BarLine() == line && screen->Contains("WWIV Bulletin Installation Menu") && screen->Attr(20, 57) == 0x08 && screen->Attr(22, 10) == 0x13; });
  }
  int Exit() { return screen->WaitExit(); }

  // Waits for a text on the screen, failing the test with the screen when it does not come.
  void See(std::string_view text) {
    ASSERT_TRUE(WaitShown([&] { return screen->Contains(text); })) << "waiting for \"" << text << "\"\n" << screen->Dump();
  }
  // Saves, and gives the configuration as the files now hold it.
  Config SaveAndLoad() {
    Type("S");
    EXPECT_EQ(Exit(), 0);
    Config config;
    EXPECT_TRUE(ReadBulletinTable(config, dir / "BULLETIN.CFG"));
    EXPECT_TRUE(ReadGenInfo(config, dir / "GENBUL.CFG"));
    return config;
  }
  // Waits until the cell shows `attr`.
  bool WaitAttr(int row, int col, int attr) {
    return screen->WaitUntil([&] { return screen->Attr(row, col) == attr; });
  }
};

}  // namespace cork::testing
