// A caller's whole visit through the real CORKDOOR, on pipes: exact bytes and the files left.
#include <gtest/gtest.h>

#include <filesystem>

#include "door_fixture.h"

namespace cork::testing {
namespace {

// Each test starts from two bulletin texts on disk and a table of two entries; the fixture's other
// settings and the caller's details are changed per test before Call lays them out.
class DoorCall : public DoorTest {
 protected:
  void SetUp() override {
    dir.Write("bul/news.txt", "Harbour closed Sunday.\r\nBring a lamp.\r\n");
    dir.Write("bul/rules.txt", "Be kind.\n");
    // The first entry's path differs in case from the file written, yet the first test expects its
    // text on screen, so the call must find it despite the case.
    bulletins = {{"Harbour News", "bul/NEWS.TXT"}, {"House Rules", "bul/rules.txt"}};
  }
};

TEST_F(DoorCall, ReadsABulletinAndQuitsLeavingOneRecord) {
  // Keys: R, bulletin 1, CR to end the number, CR to leave the pager, then Q from the list.
  const RunResult r = Call("R1\r\rQ");
  Wire w = Expect();
  const auto& c = w.c;
  w.Cls().ListScreen({"Harbour News", "House Rules"}, {false, false}, "Harbour Lights BBS").Prompt();
  w(c.HighClr, "Read\n\n")(c.PunClr, "   Read Which Bulletin ")(c.PromptClr, "(")(c.HighClr, "1")(c.PromptClr, "-")(
      c.HighClr, "2")(c.PromptClr, "): ")(c.HighClr, "1");
  w.PagerHeading("01/01/26", "Harbour News", false).Plain("Harbour closed Sunday.\nBring a lamp.\n").EndOfFile();
  w.ListScreen({"Harbour News", "House Rules"}, {false, false}, "Harbour Lights BBS").Prompt();
  w(c.HighClr, "Quit\n\n\n\n");
  EXPECT_EQ(r.out, w.str());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n7\r\n");
  EXPECT_EQ(Log(), "\r\n\0032CORKDOOR: \0031NIGHTOWL Read\0033: \0032Harbour News\r\n");

  // A second visit finds the caller on record and adds nothing.
  Call("Q");
  // The second call only quits, and the tracking file keeps exactly one line for caller 7.
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n7\r\n");
}

TEST_F(DoorCall, WithoutAnsiTheSameScreensComeWithoutEscapeBytes) {
  caller.ansi = "0";
  const RunResult r = Call("Q");
  Wire w = Expect();
  w.Cls().ListScreen({"Harbour News", "House Rules"}, {false, false}, "Harbour Lights BBS").Prompt()(w.c.HighClr, "Quit\n\n\n\n");
  EXPECT_EQ(r.out, w.str());
  // Without ANSI no escape byte is sent at all, and the clear screen becomes three CR LF pairs.
  EXPECT_EQ(r.out.find('\033'), std::string::npos);
  EXPECT_EQ(r.out.substr(0, 6), "\r\n\r\n\r\n");
}

TEST_F(DoorCall, ViewQuestionTakesOnlyYesOrNo) {
  SetField(general.AskRead, "Y");
  const auto question = [&](Wire& w) -> Wire& {
    const auto& c = w.c;
    return w.Cls()(c.NameClr, "\n\nThere are 2 Bulletins.\n")(c.PromptClr, "Do You Wish to View the Bulletins? ")(
        c.PunClr, "(")(c.HighClr, "Y")(c.PunClr, "/")(c.HighClr, "N")(c.PunClr, ") ");
  };
  // The x and the ? are ignored after the question; only n answers it, and declining leaves the
  // tracking file untouched.
  const RunResult no = Call("x\r?n");
  Wire w = Expect();
  question(w)(w.c.TitleClr, "No\n\n");
  EXPECT_EQ(no.out, w.str());
  EXPECT_EQ(no.status, 0);
  EXPECT_EQ(Log(), "<missing>") << "declining writes no log entry";
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");

  // A capital Y answers yes and goes straight on to the list screen; only that leading part of the
  // output is compared.
  const RunResult yes = Call("YQ");
  Wire y = Expect();
  question(y)(y.c.TitleClr, "Yes\n\n").ListScreen({"Harbour News", "House Rules"}, {false, false}, "Harbour Lights BBS");
  EXPECT_EQ(yes.out.substr(0, y.str().size()), y.str());

  bulletins.pop_back();
  // With one bulletin the question uses the singular, "There is 1 Bulletin."
  EXPECT_NE(Call("n").out.find("There is 1 Bulletin.\r\n"), std::string::npos);
}

TEST_F(DoorCall, CallerBelowEveryRangeSeesNothingAndIsLogged) {
  // The two ranges are narrowed so that neither takes in the fixture's caller; nothing is shown,
  // yet the log records why.
  bulletins[0].min_sl = "61";
  bulletins[1].max_sl = "59";
  const RunResult r = Call("Q");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Log(), "\r\n\0032CORKDOOR: \0031NIGHTOWL\0033: \0032Had SL to low to read bulletins\r\n");

  std::filesystem::remove(LogPath());
  // A lower-case y leaves logging off, so the second call writes no log file.
  SetField(general.WriteLog, "y");  // only a capital Y turns logging on
  EXPECT_EQ(Call("Q").out, "");
  EXPECT_EQ(Log(), "<missing>");
}

TEST_F(DoorCall, SelectionBySecurityLevelIsInclusiveAndKeepsTheSysopsOrder) {
  caller.sl = "15";
  // At level 15: Low (10 to 20), Wide (10 to 99) and Edge (15 to 15, bounds inclusive) are listed;
  // High starts above, Empty reads as 0 to 0, and Backwards (20 to 10) can take no level.
  bulletins = {{"Low", "a", "10", "20"}, {"High", "b", "50", "99"}, {"Wide", "c", "10", "99"},
               {"Edge", "d", "15", "15"}, {"Empty", "e", "", ""},    {"Backwards", "f", "20", "10"}};
  const RunResult r = Call("Q");
  Wire w = Expect();
  w.Cls().ListScreen({"Low", "Wide", "Edge"}, {false, false, false}, "Harbour Lights BBS");
  EXPECT_EQ(r.out.substr(0, w.str().size()), w.str());
}

TEST_F(DoorCall, MissingConfigurationIsFatalWithTheBannerOnlyWithoutAnsi) {
  const struct {
    const char* missing;
    std::string ansi;
    std::string out;
  } cases[] = {
      {"BULLETIN.CFG", "1", "Can't READ configuration from BULLETIN.CFG\r\n\r\n"},
      {"GENBUL.CFG", "1", "Can't READ configuration from GENBUL.CFG\r\n\r\n"},
      {"BULLETIN.CFG", "0", "Can't READ configuration from BULLETIN.CFG\r\n\r\n\r\n\r\n\r\n!!! Fatal Error -- Aborting !!!\r\n\r\n\r\n"},
  };
  for (const auto& k : cases) {
    caller.ansi = k.ansi;
    // LayOut rewrites every file for each case, so only the one removed below is missing.
    LayOut();
    std::filesystem::remove(dir / k.missing);
    // RunProgram is called directly so that the files just removed are not laid out again.
    const RunResult r = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = "Q"});
    EXPECT_EQ(r.out, k.out) << k.missing;
    // A missing configuration file ends the call with status 1, and since the settings were never
    // read, no log is written.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Log(), "<missing>") << "logging is still off";
  }
}

TEST_F(DoorCall, BulletinNumberEntry) {
  const struct {
    std::string keys;  // after R
    std::string echo;  // what the caller sees typed
    int shown;         // bulletin shown, 0 for none
  } cases[] = {
      {"2\r", "2", 2},         {"3\r", "3", 0},     {"0\r", "0", 0},           {"\r", "", 0},
      {"1234\r", "123", 0},    {"2x\r", "2x", 2},   {"x2\r", "x2", 0},         {"-1\r", "-1", 0},
      {"1\b2\r", "1\b \b2", 2}, {"\b\b1\r", "1", 1}, {"1\x7f" "2\r", "1\b \b2", 2}, {" 1\r", " 1", 1},
  };
  for (const auto& k : cases) {
    const RunResult r = Call("R" + k.keys + "\rQ");
    Wire w = Expect();
    const auto& c = w.c;
    w(c.PromptClr, "): ");
    // The expected echo is rebuilt from the typed characters: backspaces and the space that
    // follows one go out plain, every other character in the highlight colour.
    for (char ch : k.echo) {
      if (ch == '\b') {
        w.Plain("\b");
      } else if (ch == ' ' && w.str().back() == '\b') {
        w.Plain(" ");
      } else {
        w(c.HighClr, std::string(1, ch));
      }
    }
    const std::string after_prompt = w.str();
    const std::size_t at = r.out.find(after_prompt);
    ASSERT_NE(at, std::string::npos) << k.keys;
    const std::string rest = r.out.substr(at + after_prompt.size());
    const std::string news = "Harbour closed Sunday.", rules = "Be kind.";
    EXPECT_EQ(rest.find(news) != std::string::npos, k.shown == 1) << k.keys;
    EXPECT_EQ(rest.find(rules) != std::string::npos, k.shown == 2) << k.keys;
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(DoorCall, OtherKeysDoNothingAtAll) {
  // Unknown letters, an escape sequence and bare CR or LF change nothing: the output equals that
  // of a plain Q.
  const RunResult quiet = Call("xz9\033[A\r\nQ");
  const RunResult plain = Call("Q");
  EXPECT_EQ(quiet.out, plain.out);
  const RunResult menu = Call("mQ");
  Wire w = Expect();
  w(w.c.HighClr, "Menu").ListScreen({"Harbour News", "House Rules"}, {false, false}, "Harbour Lights BBS").Prompt();
  EXPECT_NE(menu.out.find(w.str()), std::string::npos);
}

TEST_F(DoorCall, MustReadBulletinsHoldTheCallerBackUntilRead) {
  bulletins[0].read = "Y";
  bulletins[0].date = "12/01/26";  // after the last call: new to the caller
  bulletins[1].read = "Y";
  bulletins[1].date = "11/01/26";  // before it: already seen, the mark goes
  bulletins.push_back({"Ferry Times", "bul/rules.txt", "0", "255", "12/24/26", "Y"});
  // Q is refused while must-read bulletins are new: the reminder lists 1 and 3, CR dismisses it,
  // R3 reads 3, Q brings a reminder with only 1, R1 reads it, and the last Q leaves.
  const RunResult r = Call("Q\rR3\r\rQ\rR1\r\rQ");
  Wire w = Expect();
  const auto& c = w.c;
  const std::vector<std::string> titles = {"Harbour News", "House Rules", "Ferry Times"};
  w.Cls().ListScreen(titles, {true, false, true}, "Harbour Lights BBS").Prompt()(c.HighClr, "Quit\n\n\n\n").Cls();
  w(c.HighClr, "Old Salt would like you to read the following bulletins:\n\n")(c.PunClr, " Num" + std::string(32, ' ') + "Title\n");
  w(c.BoxClr, "\xDA\xC4\xC4\xC4\xC2" + std::string(70, '\xC4') + "\xBF\n");
  // Each title is right-aligned in the 70-column box: 57 spaces plus the 12 characters of Harbour
  // News make 69, and one space closes the row; Ferry Times has 11 characters and so 58 spaces.
  w(c.BoxClr, "\xB3")(c.TitleClr, "  1")(c.BoxClr, "\xB3")(c.TitleClr, std::string(57, ' ') + "Harbour News")(c.BoxClr, " \xB3\n");
  w(c.BoxClr, "\xB3")(c.TitleClr, "  3")(c.BoxClr, "\xB3")(c.TitleClr, std::string(58, ' ') + "Ferry Times")(c.BoxClr, " \xB3\n");
  w(c.BoxClr, "\xC0\xC4\xC4\xC4\xC1" + std::string(70, '\xC4') + "\xD9\n").PressReturn();
  w.ListScreen(titles, {true, false, true}, "Harbour Lights BBS").Prompt();
  ASSERT_EQ(r.out.substr(0, w.str().size()), w.str());
  // After reading 3 only 1 is listed; after reading 1 as well, Q leaves.
  Wire second = Expect();
  second(c.BoxClr, "\xB3")(c.TitleClr, "  3");
  // The row for bulletin 3 never appears again after the first reminder.
  EXPECT_EQ(r.out.find(second.str(), w.str().size()), std::string::npos);
  EXPECT_EQ(r.status, 0);
  // Leaving after reading adds caller 7 once, as in an ordinary call.
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n7\r\n");
  Wire must = Expect();
  must.PagerHeading("12/24/26", "Ferry Times", true);
  EXPECT_NE(r.out.find(must.str()), std::string::npos);
}

TEST_F(DoorCall, UserOneIsNeverHeldBackAndAHangUpRecordsNothing) {
  bulletins[0].read = "Y";
  bulletins[0].date = "12/01/26";
  caller.number = "1";
  dir.Write("BULLETIN.CHK", "5\r\n");
  const RunResult one = Call("Q");
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "5\r\n1\r\n");
  caller.number = "7";
  // Input ends while the reminder waits for CR, and the tracking file is left as it was.
  const RunResult held = Call("Q");  // input ends at the reminder: the caller hung up
  EXPECT_NE(held.out.find("would like you to read"), std::string::npos);
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "5\r\n1\r\n");
}

TEST_F(DoorCall, SameDayTiesAskTheTrackingFile) {
  bulletins[0].read = "Y";
  bulletins[0].date = "11/30/26";  // the day of the last call
  // On the day of the last call the tracking file decides: 0007 matches caller 7, so there is no
  // Must Read mark; 17 does not, so the mark appears.
  dir.Write("BULLETIN.CHK", "1\r\n0007\r\n");
  EXPECT_EQ(Call("Q").out.find("Must Read"), std::string::npos) << "caller 7 is on record";
  dir.Write("BULLETIN.CHK", "1\r\n17\r\n");
  EXPECT_NE(Call("Q").out.find("Must Read"), std::string::npos);
  // With no earlier call, even a bulletin dated 01/01/80 counts as new.
  caller.last_on = "Never.";  // today's host for a caller without an earlier call
  bulletins[0].date = "01/01/80";
  EXPECT_NE(Call("Q").out.find("Must Read"), std::string::npos);
}

TEST_F(DoorCall, UnreadableBulletinChkIsReportedBeforeTheScreenIsCleared) {
  bulletins[0].read = "Y";
  bulletins[0].date = "11/30/26";
  // A directory in place of BULLETIN.CHK cannot be opened as a file, and the error and the Press
  // Return prompt come before the screen is cleared.
  std::filesystem::create_directory(dir / "BULLETIN.CHK");
  const RunResult r = Call("\r");
  Wire w = Expect();
  w(w.c.HighClr, "Can't Open BULLETIN.CHK!\n").ErrorReport("Couldn't Open: BULLETIN.CHK\n").PressReturn().Cls();
  EXPECT_EQ(r.out.substr(0, w.str().size()), w.str());
  // The error is logged even though the caller saw no list.
  EXPECT_EQ(Log(), "\r\n\0032CORKDOOR: \0036Error: \0031Couldn't Open: BULLETIN.CHK\r\n");
}

TEST_F(DoorCall, QuitWithBulletinChkMissingReportsAndCreatesIt) {
  LayOut();
  std::filesystem::remove(dir / "BULLETIN.CHK");
  const RunResult r = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = "Q\r"});
  Wire w = Expect();
  // The quit is already echoed when the report appears, so only the tail of the output is
  // compared.
  w(w.c.HighClr, "Quit\n\n\n\n")(w.c.HighClr, "Can't Open BULLETIN.CHK!\n").ErrorReport("Couldn't Open: BULLETIN.CHK\n").PressReturn();
  ASSERT_GE(r.out.size(), w.str().size());
  EXPECT_EQ(r.out.substr(r.out.size() - w.str().size()), w.str());
  EXPECT_EQ(r.status, 0);
  // The missing file is made with the caller's line alone, and the call still ends with status 0.
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "7\r\n");
}

}  // namespace
}  // namespace cork::testing

namespace cork::testing {
namespace {

// Configuration files that no installer writes still give a defined call.
TEST_F(DoorTest, DamagedConfigurationFiles) {
  caller.sl = "60";
  // An empty bulletin table with a count of 3: three empty slots, whose empty levels read as
  // 0 to 0, so a caller of level 60 finds nothing.
  bulletins = {{"a", "a"}, {"b", "b"}, {"c", "c"}};
  LayOut();
  // With BULLETIN.CFG empty, the settings' count of 3 stands over three empty slots.
  dir.Write("BULLETIN.CFG", "");
  RunResult r = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = "Q"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(Log().find("Had SL to low"), std::string::npos);

  // A count of 32767 over a table of 41 records: the count is taken as 40, the 41st is ignored.
  bulletins.clear();
  for (int i = 1; i <= 40; ++i) bulletins.push_back({"Title " + std::to_string(i), "x"});
  LayOut();
  std::string table = dir.Read("BULLETIN.CFG");
  // Appends the table's first 124 bytes again, as the 41st record that the comment above counts.
  table += table.substr(0, 124);
  dir.Write("BULLETIN.CFG", table);
  std::string general_bytes = dir.Read("GENBUL.CFG");
  // The count is read low byte first: 0xFF then 0x7F gives 0x7FFF, 32767.
  general_bytes[0] = '\xFF';
  general_bytes[1] = '\x7F';
  dir.Write("GENBUL.CFG", general_bytes);
  r = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = "Q"});
  // Bulletin 40's number is followed by colour bytes on the list, while no number 41 is.
  EXPECT_NE(r.out.find("40\033[1m\033[31;40m..."), std::string::npos) << "bulletin 40 listed";
  EXPECT_EQ(r.out.find("41\033[1m"), std::string::npos);
  EXPECT_EQ(r.status, 0);

  // A count of -5: no bulletin in use.
  general_bytes[0] = '\xFB';
  general_bytes[1] = '\xFF';
  dir.Write("GENBUL.CFG", general_bytes);
  r = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = "Q"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);

  // Settings of 14 bytes: count and colours only; no intro, no question, no log.
  dir.Write("GENBUL.CFG", general_bytes.substr(0, 14).replace(0, 2, std::string("\x02\x00", 2)));
  std::filesystem::remove(LogPath());
  r = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = "Q"});
  EXPECT_NE(r.out.find("Title 2"), std::string::npos);
  EXPECT_EQ(r.out.find("Title 3"), std::string::npos);
  EXPECT_EQ(r.status, 0);
  // Without the logging setting in these bytes, no log is written.
  EXPECT_EQ(Log(), "<missing>");
}

}  // namespace
}  // namespace cork::testing
