// The door under stand-ins for the BBS hosts it runs on besides WWIV: Synchronet (an External
// Program, I/O method "Standard"), ENiGMA½ (a doors menu entry with `io: stdio`) and Mystic 1.10 (a
// door menu command). Each call runs the real programs on a pseudo-terminal set up and relayed as
// that host does it, with the drop file that host writes, and hangs up the way that host does.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config.h"
#include "process.h"
#include "records.h"
#include "stand_in_hosts.h"
#include "temp_dir.h"

namespace cork::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Bulletin {
  const char* title;
  const char* path;
  const char* date;
  const char* must_read;
};

// A door directory as CORKINST and CORKRSET leave it, holding three bulletins: a long compulsory
// one, a short plain one and a short compulsory one.
class HostsTest : public ::testing::Test {
 protected:
  TempDir tmp;
  const std::string door = tmp / "door";
  HostUser user;
  HostBoard board;

  void SetUp() override {
    fs::create_directories(door);
    board.home = tmp / "mystic";
    // The caller last called on 11/30/26: both compulsory bulletins are newer.
    SetBulletins({{"Harbour News", "NEWS.TXT", "12/01/26", "Y"},
                  {"Tide Tables", "tides.txt", "11/01/26", "N"},
                  {"Storm Warning", "STORM.TXT", "12/05/26", "Y"}});
    std::string news;
    for (int i = 1; i <= 60; ++i) news += "news line " + std::to_string(i) + "\r\n";
    Write(door + "/NEWS.TXT", news);
    Write(door + "/tides.txt", "High water 06:12\r\n");
    Write(door + "/STORM.TXT", "Gale warning for the outer banks\r\n");
    Write(door + "/BULLETIN.CHK", "1\r\n");
    Write(door + "/INTRO.CHK", "1\r\n");
  }

  void SetBulletins(const std::vector<Bulletin>& list) {
    Config config;
    config.GenInfo = DefaultGenInfo();
    config.colors = kDefaultColors;
    SetField(config.GenInfo.AskRead, "N");
    SetField(config.GenInfo.UseIntro, "N");
    SetField(config.GenInfo.WriteLog, "Y");
    config.TopBul = static_cast<std::int16_t>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      BulletinRec& rec = config.BulData[i];
      rec.BulNumber.set(static_cast<std::int16_t>(i + 1));
      SetField(rec.BulTitle, list[i].title);
      SetField(rec.BulPath, list[i].path);
      SetField(rec.MinBulSL, "0");
      SetField(rec.MaxBulSL, "255");
      SetField(rec.BulDate, list[i].date);
      SetField(rec.BulRead, list[i].must_read);
    }
    StoreWorkingValues(config);
    ASSERT_EQ(WriteConfig(config, door + "/BULLETIN.CFG", door + "/GENBUL.CFG"), SaveResult::saved);
  }

  static void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  std::string Launcher() const { return ProgramPath("corkwall-door"); }

  // A whole call on `line`, from the list to the quit, reading bulletin 1 page by page and
  // meeting the compulsory reminder; `eol` is a line end as this host delivers it to the caller,
  // `bbs` and `sysop` the board's and the sysop's names as the door knows them.
  static void WholeCall(HostLine& line, const std::string& enter, const std::string& eol,
                        const std::string& bbs = "Harbour Lights BBS", const std::string& sysop = "Old Salt") {
    ASSERT_TRUE(line.WaitFor(bbs + " Bulletins")) << line.screen();
    ASSERT_TRUE(line.WaitFor("Must Read")) << line.screen();
    ASSERT_TRUE(line.WaitFor("]uit): ")) << line.screen();
    line.Keys("R1" + enter);
    ASSERT_TRUE(line.WaitFor("news line 18" + eol)) << line.screen();
    ASSERT_TRUE(line.WaitFor("] = Next Page: ")) << line.screen();
    line.Keys(enter);
    ASSERT_TRUE(line.WaitFor("news line 36" + eol)) << line.screen();
    line.Keys("C");
    ASSERT_TRUE(line.WaitFor("news line 60" + eol)) << line.screen();
    ASSERT_TRUE(line.WaitFor("End of File")) << line.screen();
    line.Keys(enter);
    ASSERT_TRUE(line.WaitFor("]uit): ")) << line.screen();
    line.Keys("Q");  // bulletin 3 is still unread: the reminder, not the end
    ASSERT_TRUE(line.WaitFor(sysop + " would like you to read the following bulletins:")) << line.screen();
    ASSERT_TRUE(line.WaitFor("Storm Warning")) << line.screen();
    ASSERT_TRUE(line.WaitFor("Press RETURN:")) << line.screen();
    line.Keys(enter);
    ASSERT_TRUE(line.WaitFor("]uit): ")) << line.screen();
    line.Keys("R3" + enter);
    ASSERT_TRUE(line.WaitFor("Gale warning for the outer banks" + eol)) << line.screen();
    ASSERT_TRUE(line.WaitFor("End of File")) << line.screen();
    line.Keys(enter);
    ASSERT_TRUE(line.WaitFor("]uit): ")) << line.screen();
    line.Keys("Q");
    ASSERT_TRUE(line.WaitFor("Quit" + eol)) << line.screen();
    ASSERT_TRUE(line.Exit(5s)) << line.screen();
    EXPECT_EQ(line.status(), 0) << line.screen();
  }

  // A caller who reaches the list and opens the long bulletin: its first page, then the page prompt.
  static void UpToTheMiddleOfABulletin(HostLine& line, const std::string& enter) {
    ASSERT_TRUE(line.WaitFor("]uit): ")) << line.screen();
    line.Keys("R1" + enter);
    ASSERT_TRUE(line.WaitFor("] = Next Page: ")) << line.screen();
  }
};

// A sysop-log entry as the door writes it (its line feeds reach the file as CR LF).
std::string LogEntry(const std::string& text) { return "\r\n\0032CORKDOOR: " + text; }

// The line LASTON.CHK gets for a visit today.
std::string VisitToday(int number) {
  std::string today = Today();
  today.insert(6, "20");
  return std::to_string(number) + " " + today + "\r\n";
}

std::string ReadLog(const std::string& alias) {
  return LogEntry("\0031" + alias + " Read\0033: \0032Harbour News\r\n") +
         LogEntry("\0031" + alias + " Read\0033: \0032Storm Warning\r\n");
}

// What a caller must still read when pressing Q at the list: the titles in the reminder table.
std::string PendingAtQuit(HostLine& line) {
  if (!line.WaitFor("]uit): ")) return "<no list>";
  const std::size_t from = line.screen().size();
  line.Keys("Q");
  if (!line.WaitFor("would like you to read the following bulletins:")) return "<nothing pending>";
  if (!line.WaitFor("Press RETURN:")) return "<no end of the reminder>";
  const std::string screen = line.screen();
  std::string titles;
  for (const char* title : {"Harbour News", "Tide Tables", "Storm Warning", "Ferry Times"})
    if (screen.find(title, from) != std::string::npos) titles += std::string(titles.empty() ? "" : ", ") + title;
  return titles;
}

// ---------------------------------------------------------------------------------------------
// Synchronet

class SynchronetTest : public HostsTest {
 protected:
  const std::string sbbs = tmp / "sbbs";

  // The program as the guide sets it up, with this test's door directory after %f and %#.
  SynchronetNode::Program Corkwall(SynchronetNode::DropFile drop = SynchronetNode::DropFile::chain_txt,
                                   bool lower_case = false, const std::string& options = "") const {
    return {Launcher() + options + " %f %# " + door, drop, lower_case, ""};
  }
};

TEST_F(SynchronetTest, CommandLinesAreCutAtBlanksUnlessTheyHoldShellCharacters) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SynchronetNode::Argv("/usr/bin/corkwall-door /sbbs/node1/CHAIN.TXT 1"),
            (V{"/usr/bin/corkwall-door", "/sbbs/node1/CHAIN.TXT", "1"}));
  EXPECT_EQ(SynchronetNode::Argv("/usr/bin/corkwall-door /sbbs/node1/CHAIN.TXT 1 /srv/door dir"),
            (V{"/usr/bin/corkwall-door", "/sbbs/node1/CHAIN.TXT", "1", "/srv/door", "dir"}))
      << "a blank in a path splits it";
  EXPECT_EQ(SynchronetNode::Argv("corkwall-door \"/s b/CHAIN.TXT\" 1"),
            (V{"/bin/sh", "-c", "corkwall-door \"/s b/CHAIN.TXT\" 1"}));
}

TEST_F(SynchronetTest, WholeCallsWithEachDropFile) {
  const struct {
    SynchronetNode::DropFile drop;
    bool lower_case;
    std::string options;  // before %f
    const char* name;
    const char* node_copy;
    std::string log;  // what reaches node.log
  } cases[] = {
      {SynchronetNode::DropFile::chain_txt, false, "", "CHAIN.TXT", "CHAIN.TXT", ReadLog("NIGHTOWL")},
      {SynchronetNode::DropFile::chain_txt, true, "", "chain.txt", "CHAIN.TXT", ReadLog("NIGHTOWL")},
      // DOOR.SYS has no BBS name and no log; a value with blanks needs quotes, and the quotes make
      // Synchronet run the line through /bin/sh.
      {SynchronetNode::DropFile::door_sys, false, " \"--bbs-name=Harbour Lights BBS\"", "DOOR.SYS", "DOOR.SYS",
       "<missing>"},
  };
  int node_number = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Write(door + "/BULLETIN.CHK", "1\r\n");
    fs::remove(door + "/LASTON.CHK");
    SynchronetNode node(sbbs, ++node_number, user, board, Corkwall(k.drop, k.lower_case, k.options));
    EXPECT_EQ(fs::path(node.drop_file()).filename(), k.name);
    WholeCall(node.line(), "\r", "\r\n");  // no translation: the door's own CR LF reaches the caller
    EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n7\r\n");
    EXPECT_EQ(ReadFile(door + "/LASTON.CHK"), VisitToday(7));
    EXPECT_EQ(ReadFile(node.node_dir() + "node.log"), k.log) << "the node's node.log, the alias upper-cased";
    EXPECT_EQ(ReadFile(door + "/nodes/" + std::to_string(node_number) + "/" + k.node_copy), ReadFile(node.drop_file()));
  }
  const std::string chain = SynchronetChainTxt(sbbs + "/node1/", sbbs + "/data/", user, board);
  EXPECT_NE(chain.find("\nNIGHTOWL\nADA BYTE\n"), std::string::npos) << chain;
  EXPECT_NE(chain.find("\n" + sbbs + "/node1/\n"), std::string::npos) << "the node directory ends in '/'";
}

TEST_F(SynchronetTest, AHangUpEndsTheDoorAtTheFirstSignalAndRecordsNothing) {
  SynchronetNode node(sbbs, 1, user, board, Corkwall());
  UpToTheMiddleOfABulletin(node.line(), "\r");
  node.HangUp();
  ASSERT_TRUE(node.line().Exit(4s)) << "the door must end on SIGHUP, before SIGTERM comes";
  const auto sent = node.line().signals();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].sig, SIGHUP);
  EXPECT_EQ(node.line().status(), 0);
  EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n") << "a caller who hung up has not quit";
  EXPECT_EQ(ReadFile(door + "/LASTON.CHK"), "<missing>");
  EXPECT_EQ(ReadFile(node.node_dir() + "node.log"), "<missing>") << "a bulletin left in the middle is not logged";
}

// Synchronet gives a brand-new user the day the account was made, today, as the last call: that
// cannot be a previous call, so everything is new to them.
TEST_F(SynchronetTest, ABrandNewUsersCreationDateHidesNothing) {
  HostUser newcomer = user;
  newcomer.number = 31;
  newcomer.last_on = Today();
  SynchronetNode node(sbbs, 1, newcomer, board, Corkwall());
  EXPECT_EQ(PendingAtQuit(node.line()), "Harbour News, Storm Warning") << node.line().screen();
}

// Synchronet stops reading the terminal when the caller drops: a door in the middle of a long
// continuous output is stuck in a write to a full terminal when the SIGHUP comes.
TEST_F(SynchronetTest, AHangUpDuringContinuousOutputEndsTheDoorAtTheFirstSignal) {
  std::string log;
  for (int i = 1; i <= 20000; ++i) log += "ship's log entry " + std::to_string(i) + "\r\n";
  Write(door + "/NEWS.TXT", log);
  SynchronetNode node(sbbs, 1, user, board, Corkwall());
  UpToTheMiddleOfABulletin(node.line(), "\r");
  node.line().Keys("C");
  ASSERT_TRUE(node.line().WaitFor("ship's log entry 200\r\n")) << node.line().screen();
  node.HangUp();
  ASSERT_TRUE(node.line().Exit(4s)) << "the door must end on SIGHUP, before SIGTERM comes";
  ASSERT_EQ(node.line().signals().size(), 1u);
  EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n");
}

// The stand-in's own escalation, at the real host's pace, on a program that ignores SIGHUP and
// SIGTERM: what a door that failed to end would meet.
TEST_F(SynchronetTest, TheHostsEscalationTakesFiveSecondsAStep) {
  Write(tmp / "stubborn.sh", "trap '' HUP TERM\necho ready\nwhile :; do sleep 1; done\n");
  SynchronetNode::Program stubborn{"/bin/sh " + (tmp / "stubborn.sh")};
  SynchronetNode node(sbbs, 2, user, board, stubborn);
  ASSERT_TRUE(node.line().WaitFor("ready"));
  node.HangUp();
  ASSERT_TRUE(node.line().Exit(12s));
  const auto sent = node.line().signals();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].sig, SIGHUP);
  EXPECT_EQ(sent[1].sig, SIGTERM);
  EXPECT_EQ(sent[2].sig, SIGKILL);
  EXPECT_LT(sent[0].after_hang_up, 1s);
  EXPECT_GE(sent[1].after_hang_up - sent[0].after_hang_up, 4900ms);
  EXPECT_GE(sent[2].after_hang_up - sent[1].after_hang_up, 4900ms);
  EXPECT_EQ(node.line().status(), 128 + SIGKILL);
}

// ---------------------------------------------------------------------------------------------
// ENiGMA½

class EnigmaTest : public HostsTest {
 protected:
  EnigmaBoard enigma{tmp / "enigma"};


  EnigmaNode::Door Entry(EnigmaNode::DropFile drop, std::vector<std::string> options = {}) const {
    std::vector<std::string> args = std::move(options);
    for (const char* arg : {"{dropFilePath}", "{node}"}) args.push_back(arg);
    args.push_back(door);
    return {Launcher(), args, drop};
  }
};

// The stand-in against what was seen under the real host with a probe door that leaves the
// terminal as it finds it: its CR LF arrives as CR CR CR LF.
TEST_F(EnigmaTest, AProbeDoorsLineEndArrivesAsUnderTheRealHost) {
  Write(tmp / "probe.sh", "printf 'probe\\r\\n'\nread answer\n");
  EnigmaNode node(enigma, 1, user, board, {"/bin/sh", {tmp / "probe.sh"}, EnigmaNode::DropFile::door32_sys});
  ASSERT_TRUE(node.line().WaitFor("probe\r\r\r\n")) << node.line().screen();
  node.line().Keys("\r");
  EXPECT_TRUE(node.Finished()) << "the drop file is deleted once the door has ended";
}

TEST_F(EnigmaTest, AWholeCallWithDoor32SysAndTheDoorsOwnRecord) {
  // door32.sys names no sysop: the entry's args give the name.
  EnigmaNode node(enigma, 1, user, board, Entry(EnigmaNode::DropFile::door32_sys, {"--sysop-name=Old Salt"}));
  EXPECT_EQ(fs::path(node.drop_file()).filename(), "door32.sys");
  WholeCall(node.line(), "\r", "\r\r\n");  // every LF the door writes also becomes CR LF
  EXPECT_TRUE(node.Finished());
  EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n7\r\n");
  EXPECT_EQ(ReadFile(door + "/LASTON.CHK"), VisitToday(7)) << "the visit is recorded on quit";
  EXPECT_EQ(ReadFile(door + "/nodes/1/DOOR32.SYS"), EnigmaNode::Door32Sys(1, user, board));
  EXPECT_EQ(node.line().signals().size(), 0u);
}

TEST_F(EnigmaTest, AHangUpSendsOneSighupAndTheDoorEndsWithoutRecordingTheVisit) {
  EnigmaNode node(enigma, 2, user, board, Entry(EnigmaNode::DropFile::door_sys));
  UpToTheMiddleOfABulletin(node.line(), "\r");
  node.HangUp();
  EXPECT_TRUE(node.line().DoorGone(3s)) << "the terminal stays open: only the SIGHUP ends the door";
  ASSERT_EQ(node.line().signals().size(), 1u);
  EXPECT_EQ(node.line().signals()[0].sig, SIGHUP);
  EXPECT_TRUE(node.Finished());
  EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n");
  EXPECT_EQ(ReadFile(door + "/LASTON.CHK"), "<missing>") << "a hang-up is not a visit that ended";
}

// A doors menu entry whose args forget {dropFilePath}: the launcher gets the node alone and finds
// no drop file; the caller is told and nothing is made. The launcher writes on the terminal as the
// host left it (ONLCR), and ENiGMA½ converts again: its CR LF arrives as CR CR CR LF.
TEST_F(EnigmaTest, AnEntryWithoutTheDropFileTellsTheCaller) {
  EnigmaNode node(enigma, 3, user, board, {Launcher(), {"{node}"}, EnigmaNode::DropFile::door32_sys});
  EXPECT_TRUE(node.line().WaitFor("\r\r\r\nCorkwall cannot start: the drop file cannot be read.\r\r\r\nPlease tell the sysop.\r\r\r\n"))
      << node.line().screen();
  EXPECT_TRUE(node.Finished());
  EXPECT_EQ(node.line().status(), 1);
  EXPECT_FALSE(fs::exists(door + "/nodes"));
}

// Two callers in doors; the first hangs up, and ENiGMA½'s once-only listener of the second door
// fires for it and is gone. When the second caller drops too, nothing signals that door and its
// terminal stays open: the door's own inactivity limit must free the node.
TEST_F(EnigmaTest, TheSecondDoorOfTwoIsFreedOnlyByItsOwnInactivityLimit) {
  EnigmaNode one(enigma, 1, user, board, Entry(EnigmaNode::DropFile::door32_sys, {"--idle=2"}));
  HostUser gull = user;
  gull.number = 12, gull.alias = "Gull";
  EnigmaNode two(enigma, 2, gull, board, Entry(EnigmaNode::DropFile::door32_sys, {"--idle=2"}));
  ASSERT_TRUE(one.line().WaitFor("]uit): ")) << one.line().screen();
  ASSERT_TRUE(two.line().WaitFor("]uit): ")) << two.line().screen();
  one.HangUp();
  EXPECT_TRUE(one.line().DoorGone(2s));
  two.HangUp();
  EXPECT_EQ(two.line().signals().size(), 0u) << "the second door's listener went with the first hang-up";
  EXPECT_TRUE(two.line().DoorGone(6s)) << "the inactivity limit ends the door";
  EXPECT_TRUE(two.Finished());
  EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n");
}

// The two visits that matter, through drop files that do not know the previous call: the first
// shows everything as new; the second, on a later day, only what the sysop added in between.
TEST_F(EnigmaTest, TheSecondVisitOnALaterDayShowsOnlyWhatWasAddedSince) {
  for (const auto drop : {EnigmaNode::DropFile::door32_sys, EnigmaNode::DropFile::door_sys}) {
    const bool door32 = drop == EnigmaNode::DropFile::door32_sys;
    SCOPED_TRACE(door32 ? "door32.sys" : "DOOR.SYS, line 17 the day of the call");
    SetUp();  // the door directory afresh: no record of the caller
    fs::remove(door + "/LASTON.CHK");
    {
      EnigmaNode first(enigma, 1, user, board, Entry(drop));
      EXPECT_EQ(PendingAtQuit(first.line()), "Harbour News, Storm Warning") << first.line().screen();
      first.line().Keys("\rR1\r");
      ASSERT_TRUE(first.line().WaitFor("] = Next Page: "));
      first.line().Keys("C");
      ASSERT_TRUE(first.line().WaitFor("End of File")) << first.line().screen();
      first.line().Keys("\rR3\r");
      ASSERT_TRUE(first.line().WaitFor("End of File")) << first.line().screen();
      first.line().Keys("\r");
      ASSERT_TRUE(first.line().WaitFor("]uit): "));
      first.line().Keys("Q");
      ASSERT_TRUE(first.Finished());
    }
    ASSERT_EQ(ReadFile(door + "/LASTON.CHK"), VisitToday(7)) << "the visit is recorded with its day";

    // A week has passed since (the record says 12/06), and the sysop has added a bulletin.
    Write(door + "/LASTON.CHK", "7 12/06/2026\r\n");
    SetBulletins({{"Harbour News", "NEWS.TXT", "12/01/26", "Y"},
                  {"Tide Tables", "tides.txt", "11/01/26", "N"},
                  {"Storm Warning", "STORM.TXT", "12/05/26", "Y"},
                  {"Ferry Times", "tides.txt", "12/08/26", "Y"}});
    EnigmaNode second(enigma, 1, user, board, Entry(drop));
    EXPECT_EQ(PendingAtQuit(second.line()), "Ferry Times") << second.line().screen();
  }
}

// ---------------------------------------------------------------------------------------------
// Mystic 1.10

class MysticTest : public HostsTest {
 protected:
  std::string Temp(int node) const { return tmp / ("mystic/temp" + std::to_string(node) + "/"); }
};

TEST_F(MysticTest, WholeCallsWithTheDropFileNamedOrItsDirectory) {
  const struct {
    MysticNode::DropFile drop;
    std::string data;  // the menu command's data
    const char* node_copy;
    std::string bbs;
  } cases[] = {
      {MysticNode::DropFile::chain_txt, Launcher() + " %PCHAIN.TXT %3 " + door, "CHAIN.TXT", "Harbour Lights BBS"},
      {MysticNode::DropFile::chain_txt, Launcher() + " %P %3 " + door, "CHAIN.TXT", "Harbour Lights BBS"},
      // door32.sys names the host's software where the BBS's name would be, and no sysop.
      {MysticNode::DropFile::door32_sys, Launcher() + " --sysop-name='Old Salt' %Pdoor32.sys %3 " + door, "DOOR32.SYS",
       "Mystic 1.10"},
  };
  int node_number = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.data);
    Write(door + "/BULLETIN.CHK", "1\r\n");
    fs::remove(door + "/LASTON.CHK");  // each case a first visit
    ++node_number;
    // Mystic leaves the drop files of earlier doors in the temp directory: another caller's.
    HostUser earlier = user;
    earlier.number = 99;
    Write(Temp(node_number) + "CHAIN.TXT", MysticNode::ChainTxt(node_number, earlier, board));
    MysticNode node(Temp(node_number), node_number, user, board, k.drop, k.data);
    if (k.drop == MysticNode::DropFile::chain_txt) {
      const std::string drop = ReadFile(node.drop_file());
      EXPECT_EQ(std::count(drop.begin(), drop.end(), '\n'), 30) << drop;
      EXPECT_EQ(drop.find('\r'), std::string::npos) << "LF line ends";
    }
    WholeCall(node.line(), "\r", "\r\n", k.bbs);
    EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n7\r\n");
    EXPECT_EQ(ReadFile(door + "/LASTON.CHK"), VisitToday(7));
    EXPECT_EQ(ReadFile(door + "/nodes/" + std::to_string(node_number) + "/" + k.node_copy), ReadFile(node.drop_file()));
  }
  EXPECT_FALSE(fs::exists(board.home + "/themes/default/text/SYSOP.1"))
      << "Mystic's CHAIN.TXT names SYSOP.<node> in its theme's text directory, not a log of Mystic's";
}

TEST_F(MysticTest, AHangUpClosesTheNodesTerminalAndTheDoorEnds) {
  MysticNode node(Temp(2), 2, user, board, MysticNode::DropFile::chain_txt, Launcher() + " %PCHAIN.TXT %3 " + door);
  UpToTheMiddleOfABulletin(node.line(), "\r");
  node.HangUp();
  EXPECT_TRUE(node.line().DoorGone(3s)) << "the door must end when its terminal is gone";
  EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n");
  EXPECT_EQ(ReadFile(door + "/LASTON.CHK"), "<missing>");
}

}  // namespace
}  // namespace cork::testing
