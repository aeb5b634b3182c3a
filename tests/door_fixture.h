// A temporary BBS directory for running the real CORKDOOR as one caller, and the bytes the caller
// should see, built from readable pieces.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "colors.h"
#include "config.h"
#include "process.h"
#include "temp_dir.h"

namespace cork::testing {

// One bulletin as the sysop set it up.
struct Bulletin {
  std::string title;
  std::string path;
  std::string min_sl = "0";
  std::string max_sl = "255";
  std::string date = "01/01/26";
  std::string read = "N";
};

// The caller's values that the drop file carries.
struct Caller {
  std::string number = "7";
  std::string alias = "NIGHTOWL";
  std::string last_on = "11/30/26";
  std::string sl = "60";
  std::string ansi = "1";
  std::string sysop = "Old Salt";
  std::string bbs = "Harbour Lights BBS";
  std::string seconds_left = "    2710.00";  // line 16, as WWIV writes it
};

// Expected output: aprint's rules applied to pieces, every line feed sent as CR LF.
class Wire {
 public:
  Wire(bool ansi, const ColorRoles& colors) : ansi_(ansi), c(colors) {}

  Wire& operator()(std::int16_t color, std::string_view text);  // a coloured piece
  Wire& Plain(std::string_view text);                           // a plain piece
  Wire& Cls();
  Wire& BackSpace(int count);
  Wire& PressReturn();                          // the prompt and its erasure after RETURN
  Wire& Prompt();                               // the command prompt
  Wire& ErrorReport(std::string_view message);  // error(): everything up to the wait for RETURN
  // The one-column list screen; `marked` names the entries that carry "*".
  Wire& ListScreen(const std::vector<std::string>& titles, const std::vector<bool>& marked, std::string_view bbs);
  // The pager heading for a bulletin.
  Wire& PagerHeading(std::string_view date, std::string_view title, bool must_read);
  Wire& PagePrompt(bool must_read);
  Wire& EndOfFile();

  const std::string& str() const { return bytes_; }

 private:
  bool ansi_;
  std::string bytes_;

 public:
  const ColorRoles c;
};

class DoorTest : public ::testing::Test {
 protected:
  TempDir dir;
  Caller caller;
  std::vector<Bulletin> bulletins;
  GenInfoRec general = Defaults();
  ColorRoles colors = kDefaultColors;

  // General settings for the tests: no intro, no view question, logging on.
  static GenInfoRec Defaults();

  // Writes the drop file (as today's host does: lower-case name, LF line ends), both
  // configuration files and BULLETIN.CHK / INTRO.CHK holding user 1 unless they exist.
  void LayOut();
  // Sets everything up and runs the door with `keys` on its input, which is then closed.
  RunResult Call(const std::string& keys);

  Wire Expect() const { return Wire(caller.ansi == "1", colors); }
  std::string Log() const;  // the sysop log as the door left it

  std::string LogPath() const { return dir / "gfiles/inst-001.log"; }
};

}  // namespace cork::testing
