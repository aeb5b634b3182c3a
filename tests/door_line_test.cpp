// CORKDOOR as a real BBS runs it: hang-ups at every wait, a pseudo-terminal in cooked mode,
// many nodes at once, and large files.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "door_fixture.h"

namespace cork::testing {
namespace {

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// The text without its ANSI sequences.
std::string WithoutColours(const std::string& out) {
  std::string words;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\033') {
      while (i < out.size() && !std::isalpha(static_cast<unsigned char>(out[i]))) ++i;
      continue;
    }
    words += out[i];
  }
  return words;
}

class HangUpTest : public DoorTest {};

// CORKDOOR started in `dir` on two pipes that the test keeps open: the caller never hangs up by
// closing them, so only a signal can say the caller is gone.
struct DoorOnPipes {
  pid_t pid = -1;
  int to_door = -1;    // the caller's keys
  int from_door = -1;  // what the caller would see

  explicit DoorOnPipes(const std::string& dir) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      const std::string door = ProgramPath("CORKDOOR");
      ::execl(door.c_str(), door.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_door = in[1];
    from_door = out[0];
  }
  // Sends `signal`, then waits up to `limit` for the door to end: its wait status, or -1 when it
  // is still running (it is then killed).
  int SignalAndWait(int signal, std::chrono::milliseconds limit) {
    ::kill(pid, signal);
    int status = -1;
    for (auto waited = std::chrono::milliseconds(0); waited < limit; waited += std::chrono::milliseconds(10)) {
      if (::waitpid(pid, &status, WNOHANG) == pid) break;
      status = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(to_door);
    ::close(from_door);
    if (status == -1) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    return status;
  }
};

TEST_F(HangUpTest, EndsPromptlyAtEveryWaitWithoutRecordingTheCaller) {
  const struct {
    const char* wait;
    bool ask, intro, must_read;
    std::string keys;
    std::string last_words;  // the end of what the caller saw before hanging up
  } cases[] = {
      {"view question", true, false, false, "x", "(Y/N) "},
      {"press return", false, true, false, "", "Press RETURN:"},
      {"command key", false, false, false, "", "]uit): "},
      {"number entry", false, false, false, "R1", "(1-2): 1"},
      {"page prompt", false, false, false, "R1\r", "] = Next Page: "},
      {"end of file", false, false, false, "R2\r", "End of File, Press RETURN:"},
      {"reminder table", false, false, true, "Q", "Press RETURN:"},
  };
  for (const auto& k : cases) {
    SetField(general.AskRead, k.ask ? "Y" : "N");
    SetField(general.UseIntro, k.intro ? "Y" : "N");
    dir.Write("INTRO.ASC", "intro\r\n");
    SetField(general.IntroName, dir / "INTRO");
    dir.Write("long.txt", Lines(40));
    dir.Write("short.txt", "short\r\n");
    bulletins = {{"Long", "long.txt", "0", "255", "12/01/26", k.must_read ? "Y" : "N"}, {"Short", "short.txt"}};
    dir.Write("BULLETIN.CHK", "1\r\n");
    const RunResult r = Call(k.keys);
    EXPECT_FALSE(r.timed_out) << k.wait;
    EXPECT_EQ(r.status, 0) << k.wait;
    const std::string words = WithoutColours(r.out);
    ASSERT_GE(words.size(), k.last_words.size()) << k.wait;
    EXPECT_EQ(words.substr(words.size() - k.last_words.size()), k.last_words) << k.wait;
    EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n") << k.wait << ": a caller who hangs up did not quit";
  }
}

// Runs the door on a pseudo-terminal left in cooked mode, as today's host does for a STDIO door.
class PtyCall {
 public:
  explicit PtyCall(const std::string& directory, const std::vector<std::string>& options = {}) {
    const std::string door = ProgramPath("CORKDOOR");
    std::vector<char*> argv{const_cast<char*>(door.c_str())};
    for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
    argv.push_back(nullptr);
    winsize size{25, 80, 0, 0};
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (::chdir(directory.c_str()) != 0) ::_exit(126);
      ::execv(door.c_str(), argv.data());
      ::_exit(127);
    }
  }
  ~PtyCall() {
    if (master_ >= 0) ::close(master_);
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  void Send(const std::string& keys) { ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }
  // Reads until `text` has been seen or five seconds have passed.
  bool WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen_.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }
  termios Mode() const {
    termios t{};
    ::tcgetattr(master_, &t);
    return t;
  }
  void HangUp() {
    ::close(master_);
    master_ = -1;
  }
  // Waits up to `limit` for the door to end; its exit status, or -1 when it did not end.
  int Wait(std::chrono::milliseconds limit = std::chrono::seconds(2)) {
    for (int i = 0; i < limit.count() / 10; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        char buffer[4096];  // what the door wrote last, still in the terminal
        for (ssize_t got; (got = ::read(master_, buffer, sizeof buffer)) > 0;) seen_.append(buffer, static_cast<std::size_t>(got));
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  const std::string& seen() const { return seen_; }
  void Signal(int sig) const { ::kill(pid_, sig); }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string seen_;
};

TEST_F(HangUpTest, OnACookedPseudoTerminalKeysArriveRawAndHangUpEndsTheDoor) {
  dir.Write("long.txt", Lines(60));
  bulletins = {{"Long", "long.txt"}};
  caller.ansi = "0";
  LayOut();
  {
    PtyCall call(dir.path());
    ASSERT_TRUE(call.WaitFor("]uit): "));
    const termios raw = call.Mode();
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(raw.c_iflag & (ICRNL | ISTRIP | IXON));
    EXPECT_FALSE(raw.c_oflag & OPOST);
    call.Send("R1\r");  // RETURN must arrive as 13, not turned into a line feed
    ASSERT_TRUE(call.WaitFor("] = Next Page: ")) << call.seen();
    EXPECT_NE(call.seen().find("\r\nline 18\r\n"), std::string::npos) << "line feeds go out as CR LF, once";
    call.Send("C\r");
    ASSERT_TRUE(call.WaitFor("End of File, Press RETURN:"));
    call.Send("\rQ");
    ASSERT_TRUE(call.WaitFor("Quit"));
    EXPECT_EQ(call.Wait(), 0);
  }
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n7\r\n");

  dir.Write("BULLETIN.CHK", "1\r\n");
  PtyCall call(dir.path());
  ASSERT_TRUE(call.WaitFor("]uit): "));
  call.Send("R1\r");
  ASSERT_TRUE(call.WaitFor("] = Next Page: "));
  call.HangUp();  // the caller drops the line in the middle of a bulletin
  EXPECT_EQ(call.Wait(), 0) << "the door must end by itself, promptly";
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");
}

// The caller's inactivity limit and time left, with limits of a second or two.
class LimitTest : public DoorTest {
 protected:
  void SetUp() override {
    dir.Write("long.txt", Lines(40));
    bulletins = {{"Long", "long.txt"}};
    caller.ansi = "0";
  }
};

TEST_F(LimitTest, AKeyAnswersTheIdleWarningAndDoesNothingElse) {
  LayOut();
  PtyCall call(dir.path(), {"--idle=2"});
  ASSERT_TRUE(call.WaitFor("]uit): "));
  const std::string warning = "]uit): \r\n\r\nAre You Still There? Press a Key Within 2 Seconds to Stay On.";
  ASSERT_TRUE(call.WaitFor(warning)) << call.seen();
  call.Send("Q");  // answers the warning: it must not quit
  const std::string prompt_again = warning + "\r\n\r\n   Please Choose ([R]ead, [M]enu, [I]ntro, [Q]uit): ";
  EXPECT_TRUE(call.WaitFor(prompt_again)) << call.seen();
  // The limit starts again after the answer: a second warning, answered too, and the call goes on.
  ASSERT_TRUE(call.WaitFor(prompt_again + "\r\n\r\nAre You Still There?")) << call.seen();
  EXPECT_EQ(call.seen().find("Quit"), std::string::npos);
  call.Send("x");
  ASSERT_TRUE(call.WaitFor("Stay On.\r\n\r\n   Please Choose ([R]ead, [M]enu, [I]ntro, [Q]uit): ")) << call.seen();
  call.Send("Q");
  ASSERT_TRUE(call.WaitFor("]uit): Quit"));
  EXPECT_EQ(call.Wait(), 0);
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n7\r\n");
  EXPECT_EQ(Log(), "<missing>") << "no limit entry";
}

TEST_F(LimitTest, TheLineShownAgainKeepsItsColour) {
  caller.ansi = "1";
  SetField(general.UseIntro, "Y");
  SetField(general.IntroDate, "01/01/26");  // older than the last call: the news box
  LayOut();
  PtyCall call(dir.path(), {"--idle=1"});
  ASSERT_TRUE(call.WaitFor("Stay On."));
  call.Send("x");
  const std::string again = std::string("Stay On.\r\n\r\n") + std::string(ColorSequence(colors.PunClr)) + "Press RETURN:";
  EXPECT_TRUE(call.WaitFor(again)) << call.seen();
  call.Send("\r");
  ASSERT_TRUE(call.WaitFor("]uit): "));
  call.Send("Q");
  EXPECT_EQ(call.Wait(), 0);
}

TEST_F(LimitTest, ACallerWhoWaitsTooLongOrRunsOutOfTimeIsToldTheCallEndsAndNothingIsRecorded) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::string seconds_left;
    std::string keys;  // typed once the list is shown
    std::string wait;  // what the caller is waiting at
    std::string end;   // the caller's last words, whole
    std::string log;   // the one sysop-log entry
  } cases[] = {
      {"idle at the command prompt", {"--idle=1"}, "0", "", "]uit): ",
       "]uit): \r\n\r\nAre You Still There? Press a Key Within 1 Second to Stay On."
       "\r\n\r\nNo Key Pressed for 1 Second -- Closing the Bulletins.\r\n\r\n",
       "\0031NIGHTOWL\0033: \0032Idle for 1 second, call ended\r\n"},
      {"idle in the pager", {"--idle", "1"}, "  3600.00", "R1\r", "] = Next Page: ",
       "] = Next Page: \r\n\r\nAre You Still There? Press a Key Within 1 Second to Stay On."
       "\r\n\r\nNo Key Pressed for 1 Second -- Closing the Bulletins.\r\n\r\n",
       "\0031NIGHTOWL\0033: \0032Idle for 1 second, call ended\r\n"},
      {"time left runs out while the caller types", {"--idle=off"}, "       2.00", "R", "(1-1): ",
       "(1-1): \r\n\r\nYour Time Online Is Used Up -- Closing the Bulletins.\r\n\r\n",
       "\0031NIGHTOWL\0033: \0032Time online used up, call ended\r\n"},
      {"time left runs out before the idle limit", {"--idle=60"}, "2", "", "]uit): ",
       "]uit): \r\n\r\nYour Time Online Is Used Up -- Closing the Bulletins.\r\n\r\n",
       "\0031NIGHTOWL\0033: \0032Time online used up, call ended\r\n"},
  };
  for (const auto& k : cases) {
    caller.seconds_left = k.seconds_left;
    dir.Write("BULLETIN.CHK", "1\r\n");
    std::filesystem::remove(LogPath());
    LayOut();
    PtyCall call(dir.path(), k.options);
    ASSERT_TRUE(call.WaitFor("]uit): ")) << k.what;
    call.Send(k.keys);
    ASSERT_TRUE(call.WaitFor(k.wait)) << k.what;
    EXPECT_EQ(call.Wait(std::chrono::seconds(6)), 0) << k.what;
    const std::string& seen = call.seen();
    EXPECT_TRUE(seen.ends_with(k.end)) << k.what << ": " << seen.substr(seen.size() > 300 ? seen.size() - 300 : 0);
    EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n") << k.what << ": the caller did not quit";
    EXPECT_EQ(Log(), "\r\n\0032CORKDOOR: " + k.log) << k.what;
  }
}

// A caller who stops reading in the middle of a long bulletin leaves the door blocked in a write;
// every hang-up signal must still end it at once, the terminal put back as it was.
TEST_F(HangUpTest, AHangUpSignalEndsADoorBlockedWritingToACallerWhoStoppedReading) {
  dir.Write("long.txt", Lines(100000));
  bulletins = {{"Long", "long.txt"}};
  caller.ansi = "0";
  LayOut();
  for (const int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    {  // on a pseudo-terminal
      PtyCall call(dir.path());
      ASSERT_TRUE(call.WaitFor("]uit): "));
      call.Send("R1\rC");
      ASSERT_TRUE(call.WaitFor("line 20\r\n"));
      std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the terminal fills up
      call.Signal(sig);
      EXPECT_EQ(call.Wait(std::chrono::seconds(1)), 0) << "terminal, signal " << sig;
      const termios mode = call.Mode();
      EXPECT_TRUE(mode.c_lflag & ICANON) << "the terminal is restored";
      EXPECT_TRUE(mode.c_lflag & ECHO) << "the terminal is restored";
    }
    // on pipes, the door's input left open
    DoorOnPipes door(dir.path());
    ASSERT_GT(door.pid, 0);
    ASSERT_EQ(::write(door.to_door, "R1\rC", 5), 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the pipe fills up, never read
    const int status = door.SignalAndWait(sig, std::chrono::seconds(1));
    if (status == -1) {
      ADD_FAILURE() << "pipe, signal " << sig << ": the door did not end within a second";
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "pipe, signal " << sig;
  }
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");
}

TEST_F(HangUpTest, SighupWhileWaitingEndsTheDoor) {
  bulletins = {{"One", "x.txt"}};
  LayOut();
  DoorOnPipes door(dir.path());
  ASSERT_GT(door.pid, 0);
  std::string seen;
  char buffer[4096];
  while (seen.find("]uit): ") == std::string::npos) {
    const ssize_t got = ::read(door.from_door, buffer, sizeof buffer);
    ASSERT_GT(got, 0);
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  // input stays open: only the signal says the caller is gone
  const int status = door.SignalAndWait(SIGHUP, std::chrono::seconds(2));
  ASSERT_NE(status, -1) << "the door ignored SIGHUP";
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");
}

// A FIFO planted where a bulletin, the intro or a tracking file belongs would block the door in
// open() for ever; it must count as a file that cannot be opened, with the door's usual report.
TEST_F(DoorTest, AFifoInAFilesPlaceNeverHangsTheDoor) {
  const struct {
    const char* fifo;
    bool intro;
    std::string keys;
    std::string report;  // what the caller is shown
  } cases[] = {
      {"news.txt", false, "R1\r\rQ", "\0031Couldn't Open File: News"},
      {"INTRO.ASC", true, "\r\rQ", "\0031Couldn't Open: INTRO (.ANS or .ASC)"},
      {"INTRO.CHK", true, "\r\rQ", "\0031Can't Open INTRO.CHK!!!"},
      {"BULLETIN.CHK", false, "Q\r\r", "\0031Couldn't Open: BULLETIN.CHK"},
  };
  caller.ansi = "0";
  for (const auto& k : cases) {
    for (const char* name : {"news.txt", "INTRO.ASC", "INTRO.CHK", "BULLETIN.CHK"}) std::filesystem::remove(dir / name);
    dir.Write("news.txt", "news\r\n");
    dir.Write("INTRO.ASC", "intro\r\n");
    std::filesystem::remove(dir / k.fifo);
    ASSERT_EQ(::mkfifo((dir / k.fifo).c_str(), 0600), 0);
    bulletins = {{"News", "news.txt"}};
    SetField(general.UseIntro, k.intro ? "Y" : "N");
    SetField(general.IntroName, "INTRO");
    SetField(general.IntroDate, "12/01/26");
    LayOut();
    const RunResult r = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = k.keys,
                                                            .timeout = std::chrono::seconds(5)});
    EXPECT_FALSE(r.timed_out) << k.fifo;
    EXPECT_EQ(r.status, 0) << k.fifo;
    EXPECT_NE(r.out.find(k.report), std::string::npos) << k.fifo << ": " << r.out;
    EXPECT_NE(r.out.find("Quit"), std::string::npos) << k.fifo << ": the call goes on";
  }
  // The drop file and a configuration file: the door cannot start, and says so at once.
  const struct {
    const char* fifo;
    std::string out;
  } starts[] = {
      {"chain.txt", "\0033Can't Open CHAIN.TXT!"},
      {"BULLETIN.CFG", "Can't READ configuration from BULLETIN.CFG\r\n\r\n\r\n\r\n\r\n!!! Fatal Error -- Aborting !!!\r\n\r\n\r\n"},
  };
  for (const auto& k : starts) {
    LayOut();
    std::filesystem::remove(dir / k.fifo);
    ASSERT_EQ(::mkfifo((dir / k.fifo).c_str(), 0600), 0);
    const RunResult r = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .timeout = std::chrono::seconds(5)});
    EXPECT_FALSE(r.timed_out) << k.fifo;
    EXPECT_EQ(r.status, 1) << k.fifo;
    EXPECT_EQ(r.out, k.out) << k.fifo;
    std::filesystem::remove(dir / k.fifo);
  }
}

// The alias comes from the caller's own user record: escape sequences (clipboard-writing OSC 52,
// cursor movement, a window title), 8-bit CSI and OSC, WWIV colour codes and pipe codes in it must
// not act when the sysop views the log. The door's own colour codes in the entry stay.
TEST_F(DoorTest, TheAliasReachesTheSysopLogNeutralised) {
  const struct {
    std::string alias;
    std::string logged;
  } cases[] = {
      {"\033]52;c;ZWNobyBwd25lZA==\007OWL", "?]52;c;ZWNobyBwd25lZA==?OWL"},
      {"\033[2J\033[1;1H\033]0;pwned\033\\X", "?[2J?[1;1H?]0;pwned?\\X"},
      {"\x9B" "2J\x9D" "0;t\x07|12RED\0034X\x7F|CL\x01", "?2J?0;t?!12RED?4X?!CL?"},
      {"S\x82" "a D\x9A" "g \xB0", "S\x82" "a D\x9A" "g \xB0"},  // CP437 letters and shades stay
  };
  dir.Write("news.txt", "news\r\n");
  for (const auto& k : cases) {
    caller.alias = k.alias;
    caller.sl = "60";
    bulletins = {{"News", "news.txt", "0", "255"}};
    std::filesystem::remove(LogPath());
    const RunResult read = Call("R1\r\rQ");
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(Log(), "\r\n\0032CORKDOOR: \0031" + k.logged + " Read\0033: \0032News\r\n") << k.logged;
    caller.sl = "5";
    bulletins = {{"News", "news.txt", "10", "255"}};
    std::filesystem::remove(LogPath());
    EXPECT_EQ(Call("").status, 0);
    EXPECT_EQ(Log(), "\r\n\0032CORKDOOR: \0031" + k.logged + "\0033: \0032Had SL to low to read bulletins\r\n") << k.logged;
  }
}

TEST_F(DoorTest, FiftyNodesAtOnceKeepEveryLineWhole) {
  dir.Write("b.txt", "bulletin\r\n");
  dir.Write("INTRO.ASC", "intro\r\n");
  bulletins = {{"Shared", dir / "b.txt"}};
  SetField(general.UseIntro, "Y");
  SetField(general.IntroName, dir / "INTRO");
  SetField(general.IntroDate, "12/01/26");
  LayOut();
  constexpr int kNodes = 50;
  std::vector<std::thread> nodes;
  std::vector<RunResult> results(kNodes);
  for (int n = 0; n < kNodes; ++n) {
    // Each node has its own directory and drop file, and links to the shared files.
    const std::string node = dir / ("node" + std::to_string(n));
    std::filesystem::create_directory(node);
    for (const char* shared : {"BULLETIN.CFG", "GENBUL.CFG", "BULLETIN.CHK", "INTRO.CHK"})
      std::filesystem::create_symlink(dir / shared, node + "/" + shared);
    std::string chain = dir.Read("chain.txt");
    chain.replace(0, chain.find('\n', chain.find('\n') + 1), std::to_string(1000 + n) + "\nNODE" + std::to_string(n));
    std::ofstream(node + "/chain.txt", std::ios::binary) << chain;
    nodes.emplace_back([&results, n, node] {
      results[n] = RunProgram(ProgramPath("CORKDOOR"), {.directory = node, .input = "\rR1\r\rQ"});
    });
  }
  for (auto& t : nodes) t.join();
  std::set<std::string> expected = {"1"};
  for (int n = 0; n < kNodes; ++n) {
    EXPECT_EQ(results[n].status, 0) << n;
    expected.insert(std::to_string(1000 + n));
  }
  for (const char* file : {"BULLETIN.CHK", "INTRO.CHK"}) {
    const std::string text = dir.Read(file);
    std::set<std::string> numbers;
    std::size_t lines = 0;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      ASSERT_NE(end, std::string::npos) << file << ": a torn last line";
      numbers.insert(text.substr(at, end - at));
      ++lines;
      at = end + 2;
    }
    EXPECT_EQ(numbers, expected) << file;
    EXPECT_EQ(lines, expected.size()) << file << ": every caller once";
  }
  const std::string log = Log();
  std::set<std::string> entries, wanted;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line != "\r") entries.insert(line);
  for (int n = 0; n < kNodes; ++n)
    wanted.insert("\0032CORKDOOR: \0031NODE" + std::to_string(n) + " Read\0033: \0032Shared\r");
  EXPECT_EQ(entries, wanted);
}

TEST_F(DoorTest, LargeFilesWork) {
  // A 50 MB bulletin read continuously, a 10 MB intro, and a million-line INTRO.CHK to scan.
  std::string line(99, 'x');
  line += '\n';
  std::string bulletin;
  bulletin.reserve(50u << 20);
  while (bulletin.size() < (50u << 20)) bulletin += line;
  dir.Write("big.txt", bulletin);
  std::string intro(10u << 20, 'i');
  dir.Write("BIG.ASC", intro);
  std::string chk;
  for (int i = 0; i < 1000000; ++i) chk += std::to_string(2 + i % 30000) + "\r\n";
  dir.Write("INTRO.CHK", chk);
  bulletins = {{"Big", "big.txt"}};
  caller.ansi = "0";
  caller.number = "31999";
  SetField(general.UseIntro, "Y");
  SetField(general.IntroName, "BIG");
  SetField(general.IntroDate, "11/30/26");  // a same-day tie: the whole INTRO.CHK is scanned
  const RunResult r = Call("\rR1\rC\rQ");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(std::string(1000, 'i')), std::string::npos) << "the intro was shown";
  const std::size_t body = bulletin.size() + bulletin.size() / 100;  // each LF as CR LF
  EXPECT_GT(r.out.size(), body + intro.size());
  EXPECT_NE(r.out.find("End of File"), std::string::npos);
  EXPECT_EQ(dir.Read("INTRO.CHK").size(), chk.size() + 7) << "31999 appended";
}

}  // namespace
}  // namespace cork::testing
