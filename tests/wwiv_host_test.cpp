// The launcher under its WWIV name corkdoor-wwiv, under today's WWIV on Linux (the relay of
// wwiv_relay.h): one byte per round each way, and nothing more read once the door has ended, so
// every way a call ends must leave its last words on the caller's screen. Several nodes share one
// door directory.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "config.h"
#include "process.h"
#include "records.h"
#include "temp_dir.h"
#include "unprivileged.h"
#include "wwiv_relay.h"

namespace cork::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Quote(const std::string& word) {  // one word for bash -c
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Launcher() { return ProgramPath("corkdoor-wwiv"); }

// The bytes of a literal, NULs included.
template <std::size_t N>
std::string_view Bytes(const char (&text)[N]) {
  return {text, N - 1};
}

using namespace std::chrono_literals;

// Exit status of a child, or -1 when it has not ended within `limit`.
int WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  do {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (Clock::now() < deadline);
  return -1;
}

// Runs `command` under bash -c with `input` on a pipe; what it wrote and its exit status.
RunResult RunOnPipes(const std::string& command, const std::string& cwd, const std::string& input = "") {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close(in[1]);
    ::close(out[0]);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execl("/bin/bash", "bash", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::signal(SIGPIPE, SIG_IGN);
  [[maybe_unused]] const ssize_t put = ::write(in[1], input.data(), input.size());
  ::close(in[1]);
  RunResult result;
  char buffer[4096];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, static_cast<std::size_t>(got));
  ::close(out[0]);
  result.status = WaitForExit(pid, std::chrono::seconds(10));
  result.timed_out = result.status < 0;
  return result;
}

struct Caller {
  std::string number, alias, log;
  std::string ansi = "1";
  std::string sl = "60";
  std::string seconds_left = "    2710.00";
};

// A BBS root with one temp directory per node and its gfiles directory, and a door directory
// (with a blank in its name) set up as CORKINST and CORKRSET leave it, holding the bulletins.
class WwivHostTest : public ::testing::Test {
 protected:
  TempDir tmp;
  const std::string bbs = tmp / "bbs";
  const std::string door = tmp / "door dir";

  void SetUp() override {
    fs::create_directories(bbs + "/gfiles");
    fs::create_directories(door);
    Configure(false);
    std::string news;
    for (int i = 1; i <= 60; ++i) news += "news line " + std::to_string(i) + "\r\n";
    Write(door + "/NEWS.TXT", news);
    Write(door + "/tides.txt", "High water 06:12\r\n");
    Write(door + "/INTRO.ANS", "\033[1;33mWelcome aboard\r\n");
    Write(door + "/INTRO.ASC", "Welcome aboard\r\n");
    Write(door + "/BULLETIN.CHK", "1\r\n");
    Write(door + "/INTRO.CHK", "1\r\n");
  }

  // Both configuration files, as CORKINST saves them: the intro on, two bulletins for every level.
  void Configure(bool ask_read) {
    Config config;
    config.GenInfo = DefaultGenInfo();
    config.colors = kDefaultColors;
    SetField(config.GenInfo.AskRead, ask_read ? "Y" : "N");
    SetField(config.GenInfo.IntroName, "INTRO");  // relative names: found from the node directory
    SetField(config.GenInfo.IntroDate, "12/01/26");
    const char* bulletins[][3] = {{"Harbour News", "NEWS.TXT", "N"}, {"Tide Tables", "tides.txt", "N"}};
    config.TopBul = 2;
    for (int i = 0; i < 2; ++i) {
      BulletinRec& rec = config.BulData[i];
      rec.BulNumber.set(static_cast<std::int16_t>(i + 1));
      SetField(rec.BulTitle, bulletins[i][0]);
      SetField(rec.BulPath, bulletins[i][1]);
      SetField(rec.MinBulSL, "0");
      SetField(rec.MaxBulSL, "255");
      SetField(rec.BulDate, "11/01/26");
      SetField(rec.BulRead, bulletins[i][2]);
    }
    StoreWorkingValues(config);
    ASSERT_EQ(WriteConfig(config, door + "/BULLETIN.CFG", door + "/GENBUL.CFG"), SaveResult::saved);
  }

  static void Write(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // The drop file WWIV 5 writes in the node's temp directory, for this caller; its path.
  std::string DropFile(int node, const Caller& who) {
    std::ifstream sample(SamplePath("wwiv5-chain.txt"), std::ios::binary);
    std::ostringstream text;
    std::string line;
    for (int n = 1; std::getline(sample, line); ++n) {
      if (n == 1) line = who.number;
      if (n == 2) line = who.alias;
      if (n == 11) line = who.sl;
      if (n == 14) line = who.ansi;
      if (n == 16) line = who.seconds_left;
      if (n == 17) line = bbs + "/gfiles";
      if (n == 19) line = who.log;
      text << line << "\n";
    }
    const std::string path = bbs + "/e/" + std::to_string(node) + "/temp/chain.txt";
    Write(path, text.str());
    return path;
  }

  std::string Command(const std::string& drop_file, const std::string& node) const {
    return Quote(Launcher()) + " " + Quote(drop_file) + " " + Quote(node) + " " + Quote(door);
  }
};

// A sysop-log entry as the door writes it (its line feeds reach the file as CR LF).
std::string LogEntry(const std::string& text) { return "\r\n\0032CORKDOOR: " + text; }

TEST_F(WwivHostTest, TwoNodesShareTheDoorAndAHangUpInTheMiddleOfABulletinRecordsNothing) {
  const Caller owl{"7", "NIGHTOWL", "inst-001.log"}, dog{"31000", "SEA DOG", "inst-002.log"};
  const std::string drop1 = DropFile(1, owl), drop2 = DropFile(2, dog);

  WwivRelay one(Command(drop1, "1"), bbs);
  ASSERT_TRUE(one.WaitFor("Welcome aboard")) << one.screen();
  ASSERT_TRUE(one.WaitFor("Press RETURN:")) << one.screen();
  EXPECT_TRUE(fs::equivalent(fs::read_symlink("/proc/" + std::to_string(one.child()) + "/exe"), ProgramPath("CORKDOOR")))
      << "the launcher gives its process to the door (exec), so that what the BBS sends its child reaches the door";
  WwivRelay two(Command(drop2, "2"), bbs);
  ASSERT_TRUE(two.WaitFor("Press RETURN:")) << two.screen();

  // The caller's client negotiates; the BBS drops each IAC with the two bytes after it.
  one.Caller(Bytes("\xFF\xFB\x18\xFF\xFD\x01\xFF\xFB\x1F" "\r\0"));
  ASSERT_TRUE(one.WaitFor("Harbour Lights BBS Bulletins")) << one.screen();
  ASSERT_TRUE(one.WaitFor("]uit): ")) << one.screen();
  two.Caller(Bytes("\r\0"));
  ASSERT_TRUE(two.WaitFor("]uit): ")) << two.screen();

  two.Caller(Bytes("R\xFF\xFB\x03" "1\r\0"));  // telnet Enter is CR NUL
  ASSERT_TRUE(two.WaitFor("news line 18\r\r\n")) << two.screen();
  ASSERT_TRUE(two.WaitFor("] = Next Page: ")) << two.screen();

  one.Caller("R1\r\n");
  ASSERT_TRUE(one.WaitFor("] = Next Page: ")) << one.screen();
  one.Caller("C");
  ASSERT_TRUE(one.WaitFor("news line 60\r\r\n")) << one.screen();
  ASSERT_TRUE(one.WaitFor("End of File")) << one.screen();

  two.HangUp();  // the second caller drops the line in the middle of the bulletin
  EXPECT_GE(two.RunToEnd(2s), 0) << "the door on node 2 must end by itself, promptly";

  one.Caller(Bytes("\r\nR2\r\0"));
  ASSERT_TRUE(one.WaitFor("High water 06:12")) << one.screen();
  ASSERT_TRUE(one.WaitFor("End of File")) << one.screen();
  one.Caller("\r\x03Q");
  EXPECT_EQ(one.RunToEnd(), 0) << one.screen();
  EXPECT_TRUE(one.Shown().ends_with("Quit\r\r\n\r\r\n\r\r\n\r\r\n")) << "the closing echo reaches the caller";

  EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n7\r\n") << "only the caller who quit is recorded";
  EXPECT_EQ(ReadFile(door + "/INTRO.CHK"), "1\r\n7\r\n31000\r\n");
  EXPECT_EQ(ReadFile(bbs + "/gfiles/inst-001.log"),
            LogEntry("\0031NIGHTOWL Read\0033: \0032Harbour News\r\n") + LogEntry("\0031NIGHTOWL Read\0033: \0032Tide Tables\r\n"));
  EXPECT_EQ(ReadFile(bbs + "/gfiles/inst-002.log"), "<missing>");
  EXPECT_EQ(ReadFile(door + "/nodes/1/CHAIN.TXT"), ReadFile(drop1));
  EXPECT_EQ(ReadFile(door + "/nodes/2/CHAIN.TXT"), ReadFile(drop2));
  for (const char* name : {"BULLETIN.CFG", "GENBUL.CFG", "BULLETIN.CHK", "INTRO.CHK", "NEWS.TXT"})
    EXPECT_TRUE(fs::is_symlink(door + "/nodes/2/" + name)) << name;
}

TEST_F(WwivHostTest, ANodeDirectoryLeftUnfinishedIsMendedByTheNextCall) {
  const std::string node = door + "/nodes/3";
  Write(node + "/BULLETIN.CHK", "1\r\n99\r\n");  // a stray copy would keep the record from the others
  Write(node + "/chain.txt", "stale drop file\n");
  fs::create_symlink("../../GONE.TXT", node + "/GONE.TXT");
  Write(node + "/.CHAIN.TXT.4711", "half a drop fi");  // a launcher killed while copying
  fs::remove(door + "/INTRO.CHK");  // not made yet: the door's append must create the shared one
  const std::string drop = DropFile(3, {"12", "GULL", "inst-003.log"});
  for (int call = 0; call < 2; ++call) {
    const RunResult r = RunOnPipes(Command(drop, "003"), bbs, "\rQ");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Harbour Lights BBS Bulletins"), std::string::npos) << r.out;
  }
  EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n12\r\n");
  EXPECT_EQ(ReadFile(door + "/INTRO.CHK"), "12\r\n12\r\n") << "created through the node's link, then shared";
  EXPECT_TRUE(fs::is_symlink(node + "/BULLETIN.CHK"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(node + "/GONE.TXT")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(node + "/chain.txt")));
  EXPECT_FALSE(fs::exists(node + "/.CHAIN.TXT.4711"));
  EXPECT_EQ(ReadFile(node + "/CHAIN.TXT"), ReadFile(drop));
}

TEST_F(WwivHostTest, WhenTheDoorCannotStartTheCallerIsToldAndNothingIsMade) {
  const std::string drop = DropFile(1, {"7", "NIGHTOWL", "inst-001.log"});
  fs::create_directories(tmp / "a directory");
  const std::string how_to =
      "usage: corkdoor-wwiv [DOOR OPTIONS] DROPFILE|DROPDIR NODE [DOORDIR]\r\n"
      "       corkdoor-wwiv [DOOR OPTIONS] NODE\r\n"
      "(WWIV: corkdoor-wwiv %1 %N; the options and every host's line: man corkwall-door)\r\n";
  const struct {
    const char* what;
    std::string command;
    int status;
    std::string out;
  } cases[] = {
      {"no drop file", Command(bbs + "/e/9/temp/chain.txt", "9"), 1,
       "\r\nCorkwall cannot start: the drop file cannot be read.\r\nPlease tell the sysop.\r\n"},
      {"drop file is a directory without one", Command(tmp / "a directory", "1"), 1,
       "\r\nCorkwall cannot start: the drop file cannot be read.\r\nPlease tell the sysop.\r\n"},
      {"no door directory", Quote(Launcher()) + " " + Quote(drop) + " 1 " + Quote(tmp / "nowhere"), 1,
       "\r\nCorkwall cannot start: the door directory does not exist.\r\nPlease tell the sysop.\r\n"},
      {"node with a command", Command(drop, "1;touch pwned"), 2, "corkdoor-wwiv: the node number must be 1 to 5 digits.\r\n"},
      {"node climbing out", Command(drop, "../1"), 2, "corkdoor-wwiv: the node number must be 1 to 5 digits.\r\n"},
      {"empty node", Command(drop, ""), 2, "corkdoor-wwiv: the node number must be 1 to 5 digits.\r\n"},
      {"no node", Quote(Launcher()) + " " + Quote(drop), 2, how_to},
  };
  for (const auto& k : cases) {
    const RunResult r = RunOnPipes(k.command, bbs);
    EXPECT_EQ(r.status, k.status) << k.what;
    EXPECT_EQ(r.out, k.out) << k.what;
    EXPECT_FALSE(fs::exists(door + "/nodes")) << k.what << ": nothing may be made";
    EXPECT_FALSE(fs::exists(bbs + "/pwned")) << k.what;
  }
}

TEST_F(WwivHostTest, TheLaunchersMessageReachesTheCallerWhole) {
  // On the terminal a caller is on, through a slow relay: the whole message reaches the screen
  // (its line ends aside) and the node is free.
  WwivRelay node(Command(bbs + "/e/9/temp/chain.txt", "9"), bbs);
  node.Pace(200us);
  EXPECT_EQ(node.RunToEnd(), 1);
  std::string lines = node.Shown();
  std::erase(lines, '\r');
  EXPECT_EQ(lines, "\nCorkwall cannot start: the drop file cannot be read.\nPlease tell the sysop.\n");
}

// The door's last words under a slow relay: each must reach the caller whole before the BBS sees
// the door end. Without the door's linger the relay stops with most of them still unread.
TEST_F(WwivHostTest, EveryWayACallEndsReachesTheCallerWhole) {
  const std::string empty = tmp / "no drop file here";
  fs::create_directories(empty);
  const Caller owl{"7", "NIGHTOWL", "inst-001.log"};
  Caller plain = owl, too_low = owl;
  plain.ansi = too_low.ansi = "0";
  too_low.sl = "300";
  const struct {
    const char* what;
    Caller who;
    bool ask_read;
    bool configured;
    bool drop_file;
    std::string options;  // the door's, passed on by the launcher
    std::vector<std::pair<std::string, std::string>> steps;  // what the caller waits for, then types
    int status;
    std::string last_words;  // the end of the caller's screen, or all of it when there are no steps
    std::string recorded;    // BULLETIN.CHK afterwards
  } cases[] = {
      {"quit", owl, false, true, true, "", {{"Press RETURN:", "\r"}, {"]uit): ", "Q"}}, 0,
       "Quit\r\r\n\r\r\n\r\r\n\r\r\n", "1\r\n7\r\n"},
      {"decline", owl, true, true, true, "", {{"Press RETURN:", "\r\0"}, {"Bulletins? ", "N"}}, 0, "No\r\r\n\r\r\n", "1\r\n"},
      {"no bulletin for the level", too_low, false, true, true, "", {}, 0, "", "1\r\n"},
      {"fatal error", plain, false, false, true, "", {}, 1,
       "Can't READ configuration from BULLETIN.CFG\r\r\n\r\r\n"
       "\r\r\n\r\r\n\r\r\n!!! Fatal Error -- Aborting !!!\r\r\n\r\r\n\r\r\n", "1\r\n"},
      {"drop file missing", owl, false, true, false, "", {}, 1, "\0033Can't Open CHAIN.TXT!", "1\r\n"},
      {"idle", owl, false, true, true, "--idle=1", {{"Press RETURN:", "\r"}, {"]uit): ", ""}}, 0,
       "No Key Pressed for 1 Second -- Closing the Bulletins.\r\r\n\r\r\n", "1\r\n"},
  };
  for (const auto& k : cases) {
    Configure(k.ask_read);
    if (!k.configured) fs::remove(door + "/BULLETIN.CFG");
    Write(door + "/BULLETIN.CHK", "1\r\n");
    const std::string command =
        k.drop_file ? Quote(Launcher()) + " " + k.options + " " + Quote(DropFile(1, k.who)) + " 1 " + Quote(door)
                    : Quote(ProgramPath("CORKDOOR"));
    WwivRelay relay(command, k.drop_file ? bbs : empty);
    for (std::size_t i = 0; i < k.steps.size(); ++i) {
      ASSERT_TRUE(relay.WaitFor(k.steps[i].first)) << k.what << ": " << relay.screen();
      if (i + 1 == k.steps.size()) relay.Pace(200us);
      relay.Caller(k.steps[i].second);
    }
    if (k.steps.empty()) relay.Pace(200us);  // a slow relay for the last words: about 0.25 ms a byte
    EXPECT_EQ(relay.RunToEnd(), k.status) << k.what;
    const std::string seen = relay.Shown();
    if (k.steps.empty()) {
      EXPECT_EQ(seen, k.last_words) << k.what;
    } else {
      EXPECT_TRUE(seen.ends_with(k.last_words)) << k.what << ": " << seen;
    }
    EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), k.recorded) << k.what;
  }
  EXPECT_EQ(ReadFile(bbs + "/gfiles/inst-001.log"), LogEntry("\0031NIGHTOWL\0033: \0032Had SL to low to read bulletins\r\n") +
                                                       LogEntry("\0031NIGHTOWL\0033: \0032Idle for 1 second, call ended\r\n"));
}

}  // namespace
}  // namespace cork::testing
