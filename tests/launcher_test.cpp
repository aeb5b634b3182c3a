// The launcher corkwall-door as the hosts start it: real processes on pipes, a real door directory
// with the door's configuration, real drop files. Its safety rules (no root, no planted symbolic
// link followed, no directory another account may write, one call per node, the BBS's umask kept)
// and the argument shape of every host.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "config.h"
#include "process.h"
#include "records.h"
#include "temp_dir.h"
#include "unprivileged.h"

namespace cork::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Args = std::vector<std::string>;

std::string Launcher() { return ProgramPath("corkwall-door"); }

// One start of the launcher: arguments, working directory and umask as a host would give them;
// standard input a pipe kept open until CloseInput (the caller still on the line), standard output
// and standard error separate pipes.
class Launch {
 public:
  struct Setup {
    std::string directory;
    mode_t umask = 022;
    // Standard output full before the start, so that the door, once running, stays blocked in its
    // first write and can be looked at.
    bool stall_output = false;
  };

  Launch(const std::string& program, const Args& args, const Setup& setup) {
    ::signal(SIGPIPE, SIG_IGN);
    int in[2], to_out[2], to_err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(to_out, O_CLOEXEC) != 0 || ::pipe2(to_err, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    if (setup.stall_output) {
      ::fcntl(to_out[1], F_SETPIPE_SZ, 4096);
      ::fcntl(to_out[1], F_SETFL, O_NONBLOCK);
      const std::string filler(4096, '.');
      while (::write(to_out[1], filler.data(), filler.size()) > 0) {
      }
      ::fcntl(to_out[1], F_SETFL, 0);
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(to_out[1], 1);
      ::dup2(to_err[1], 2);
      ::umask(setup.umask);
      if (!setup.directory.empty() && ::chdir(setup.directory.c_str()) != 0) ::_exit(126);
      std::vector<char*> argv = {const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(to_out[1]);
    ::close(to_err[1]);
    in_ = in[1];
    out_ = to_out[0];
    err_ = to_err[0];
  }
  ~Launch() {
    CloseInput();
    if (pid_ > 0 && status_ < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
  }
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  // Keys from the caller; false when the program no longer reads them (it has ended).
  bool Send(std::string_view keys) { return ::write(in_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size()); }
  void CloseInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }

  // Collects output until `text` has appeared on standard output.
  bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = Clock::now() + limit;
    while (out.find(text) == std::string::npos) {
      if (Clock::now() >= deadline || !Collect(50)) return out.find(text) != std::string::npos;
    }
    return true;
  }

  // The exit status once the process has ended (all output collected), -1 when it has not within `limit`.
  int Wait(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = Clock::now() + limit;
    while (status_ < 0) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        while (Collect(0)) {
        }
        break;
      }
      if (Clock::now() >= deadline) return -1;
      Collect(10);
    }
    return status_;
  }

  // Once the launcher has become the door: the door's arguments and working directory.
  bool BecameTheDoor(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const std::string proc = "/proc/" + std::to_string(pid_);
    const auto deadline = Clock::now() + limit;
    for (;;) {
      std::error_code error;
      const fs::path exe = fs::read_symlink(proc + "/exe", error);
      // The new program's arguments appear a moment after its name while the exec is under way.
      if (!error && fs::equivalent(exe, ProgramPath("CORKDOOR"), error) && !DoorArguments().empty()) return true;
      if (Clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  Args DoorArguments() const {
    const std::string all = ReadFile("/proc/" + std::to_string(pid_) + "/cmdline");
    Args words;
    std::istringstream in(all);
    for (std::string word; std::getline(in, word, '\0');) words.push_back(word);
    return words;
  }
  fs::path DoorDirectory() const { return fs::read_symlink("/proc/" + std::to_string(pid_) + "/cwd"); }

  std::string out, err;

 private:
  // Reads what is there within `timeout_ms`; false once both pipes have ended.
  bool Collect(int timeout_ms) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (out_ < 0 && err_ < 0) return false;
    if (::poll(fds, 2, timeout_ms) <= 0) return out_ >= 0 || err_ >= 0;
    int* ends[2] = {&out_, &err_};
    std::string* into[2] = {&out, &err};
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[8192];
      const ssize_t got = ::read(*ends[i], buffer, sizeof buffer);
      if (got <= 0) {
        ::close(*ends[i]);
        *ends[i] = -1;
      } else {
        into[i]->append(buffer, static_cast<std::size_t>(got));
      }
    }
    return out_ >= 0 || err_ >= 0;
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  int status_ = -1;
};

std::string CannotStart(const std::string& reason) {
  return "\r\nCorkwall cannot start: " + reason + "\r\nPlease tell the sysop.\r\n";
}

void Write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

mode_t Mode(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// WWIV 5's CHAIN.TXT for a caller (the sample, with the caller's number and alias).
std::string ChainTxt(const std::string& number, const std::string& alias = "NIGHTOWL") {
  std::ifstream sample(SamplePath("wwiv5-chain.txt"), std::ios::binary);
  std::ostringstream text;
  std::string line;
  for (int n = 1; std::getline(sample, line); ++n) {
    if (n == 1) line = number;
    if (n == 2) line = alias;
    text << line << "\n";
  }
  return text.str();
}

// DOOR.SYS as ENiGMA½ writes it (52 lines, CR LF, the day of the call in line 17), for the user of
// that number; Synchronet writes the caller's previous call there instead.
std::string DoorSys(const std::string& number = "1", const std::string& last_call = "12/12/26") {
  std::string text = "COM1:\r\n57600\r\n8\r\n1\r\n57600\r\nY\r\nY\r\nY\r\nY\r\nSam Sysop\r\n";
  for (int n = 11; n <= 52; ++n) {
    const char* line = n == 15 ? "100" : n == 17 ? last_call.c_str() : n == 20 ? "GR" : n == 26 ? number.c_str() : n == 36 ? "sysopcw" : "0";
    text += std::string(line) + "\r\n";
  }
  return text;
}

// DOOR32.SYS as ENiGMA½ writes it (11 lines, CR LF), for the user of that number.
std::string Door32Sys(const std::string& number = "1") {
  return "2\r\n-1\r\n115200\r\nCorkwall Test BBS\r\n" + number +
         "\r\nSam Sysop\r\nsysopcw\r\n100\r\n546\r\n1\r\n1\r\n";
}

// A board's file tree: the door directory as CORKINST leaves it (one bulletin, an intro newer
// than the sample caller's last call, so that each call records its caller in INTRO.CHK), and
// room for the hosts' own directories.
class LauncherTest : public ::testing::Test {
 protected:
  TempDir tmp;
  const std::string bbs = tmp / "bbs";
  const std::string door = tmp / "door dir";

  void SetUp() override {
    ::chmod(tmp.path().c_str(), 0755);
    fs::create_directories(bbs);
    fs::create_directories(door);
    ::chmod(door.c_str(), 0755);
    Config config;
    config.GenInfo = DefaultGenInfo();
    config.colors = kDefaultColors;
    SetField(config.GenInfo.AskRead, "N");
    SetField(config.GenInfo.IntroName, "INTRO");
    SetField(config.GenInfo.IntroDate, "12/01/26");
    config.TopBul = 1;
    StoreBulletin(config.BulData[0], 1, {"Harbour News", "NEWS.TXT", "0", "255", "11/01/26", "N"});
    StoreWorkingValues(config);
    ASSERT_EQ(WriteConfig(config, door + "/BULLETIN.CFG", door + "/GENBUL.CFG"), SaveResult::saved);
    Write(door + "/NEWS.TXT", "news of the harbour\r\n");
    Write(door + "/INTRO.ASC", "Welcome aboard\r\n");
    Write(door + "/INTRO.ANS", "Welcome aboard\r\n");
    Write(door + "/BULLETIN.CHK", "1\r\n");
    Write(door + "/INTRO.CHK", "1\r\n");
  }

  std::string Node(int n) const { return door + "/nodes/" + std::to_string(n); }

  // A finished start: its status, what the caller saw, what the sysop's standard error got.
  struct Run {
    int status;
    std::string out, err;
  };
  Run Start(const Args& args, const std::string& input = "", mode_t umask = 022, const std::string& cwd = "") {
    Launch launch(Launcher(), args, {.directory = cwd.empty() ? bbs : cwd, .umask = umask});
    if (!input.empty()) launch.Send(input);
    launch.CloseInput();
    const int status = launch.Wait();
    return {status, launch.out, launch.err};
  }
};

TEST_F(LauncherTest, EachHostsArgumentsRunTheDoorInTheNodeDirectoryWithItsDropFile) {
  const std::string mystic_temp = bbs + "/mystic/temp4";
  Write(mystic_temp + "/CHAIN.TXT", ChainTxt("44"));
  Write(mystic_temp + "/DOOR.SYS", DoorSys("45"));
  Write(mystic_temp + "/door32.sys", Door32Sys("55"));
  Write(mystic_temp + "/DORINFO1.DEF", "HARBOUR LIGHTS\r\n");
  const struct {
    const char* host;
    std::string drop_file;  // written with `bytes`; empty for a directory made above
    std::string bytes;
    Args args;              // "@" is replaced by the drop file's path
    int node;
    const char* name;       // the copy's name in the node directory
    std::string source;     // the file it must equal
    Args passed_on;         // the door options CORKDOOR must get after --drop-file
    const char* caller;     // the user number in that drop file
  } cases[] = {
      {"WWIV %1 %N", bbs + "/e/1/temp/chain.txt", ChainTxt("7"), {"@", "1", door}, 1, "CHAIN.TXT", "", {}, "7"},
      {"Synchronet %f %#", bbs + "/node2/DOOR32.SYS", Door32Sys("22"), {"--idle=120", "@", "2", door}, 2, "DOOR32.SYS",
       "", {"--idle=120"}, "22"},
      {"Synchronet DOOR.SYS", bbs + "/node7/DOOR.SYS", DoorSys("77", "11/15/26"), {"@", "07", door}, 7, "DOOR.SYS", "", {}, "77"},
      {"ENiGMA {dropFilePath} {node}", bbs + "/drop/node3/door32.sys", Door32Sys("33"),
       {"@", "3", door, "--bbs-name", "Harbour Lights", "--last-call=record"}, 3, "DOOR32.SYS", "",
       {"--bbs-name=Harbour Lights", "--last-call=record"}, "33"},
      {"Mystic %P %3", "", "", {mystic_temp + "/", "4", door}, 4, "CHAIN.TXT", mystic_temp + "/CHAIN.TXT", {}, "44"},
      {"Mystic, DOOR32.SYS chosen", "", "", {"--format=door32.sys", mystic_temp, "5", door}, 5, "DOOR32.SYS",
       mystic_temp + "/door32.sys", {"--format=door32.sys"}, "55"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.host);
    if (!k.drop_file.empty()) Write(k.drop_file, k.bytes);
    Args args = k.args;
    for (std::string& a : args)
      if (a == "@") a = k.drop_file;
    {
      Launch launch(Launcher(), args, {.directory = bbs, .stall_output = true});
      ASSERT_TRUE(launch.BecameTheDoor()) << launch.out << launch.err;
      Args expected = {"CORKDOOR", std::string("--drop-file=") + k.name};
      expected.insert(expected.end(), k.passed_on.begin(), k.passed_on.end());
      EXPECT_EQ(launch.DoorArguments(), expected);
      EXPECT_TRUE(fs::equivalent(launch.DoorDirectory(), Node(k.node)));
    }
    // A whole call on the same line: the door reads this caller from the copy (the intro, new to
    // them, records them in INTRO.CHK).
    const Run call = Start(args, "\rQ");
    EXPECT_EQ(call.status, 0) << call.out << call.err;
    const std::string intro_chk = ReadFile(door + "/INTRO.CHK");
    EXPECT_TRUE(intro_chk.ends_with("\r\n" + std::string(k.caller) + "\r\n")) << intro_chk;
    EXPECT_EQ(ReadFile(Node(k.node) + "/" + k.name), ReadFile(k.source.empty() ? k.drop_file : k.source));
    EXPECT_EQ(Mode(Node(k.node) + "/" + k.name), 0600) << "the copy holds the caller's details";
    for (const char* other : {"CHAIN.TXT", "DOOR.SYS", "DOOR32.SYS"}) {
      if (std::string(other) == k.name) continue;
      EXPECT_FALSE(fs::exists(fs::symlink_status(Node(k.node) + "/" + other))) << other;
    }
    for (const char* shared : {"BULLETIN.CFG", "GENBUL.CFG", "BULLETIN.CHK", "INTRO.CHK", "LASTON.CHK", "NEWS.TXT"})
      EXPECT_EQ(fs::read_symlink(Node(k.node) + "/" + shared), fs::path("../..") / shared) << shared;
  }

  // The next call on a node brings its own kind: the earlier caller's drop file goes.
  Write(bbs + "/node2/chain.txt", ChainTxt("12"));
  Launch again(Launcher(), {bbs + "/node2/chain.txt", "2", door}, {.directory = bbs, .stall_output = true});
  ASSERT_TRUE(again.BecameTheDoor());
  EXPECT_EQ(ReadFile(Node(2) + "/CHAIN.TXT"), ChainTxt("12"));
  EXPECT_FALSE(fs::exists(Node(2) + "/DOOR32.SYS"));
}

TEST_F(LauncherTest, TalismansNodeAloneLooksInTempOfTheWorkingDirectoryAndUsesTheBuiltInDoorDirectory) {
  // The built-in door directory is not there (or not this account's) on a test machine, so the
  // call stops there: after the drop file was found in temp/<node>/, and before anything is made.
  const Run missing = Start({"6"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, CannotStart("the drop file cannot be read."));
  EXPECT_NE(missing.err.find("temp/6"), std::string::npos) << missing.err;

  Write(bbs + "/temp/6/door.sys", DoorSys());
  const Run found = Start({"--idle=60", "6"});
  EXPECT_EQ(found.status, 1);
  EXPECT_EQ(found.out.rfind("\r\nCorkwall cannot start: the door directory ", 0), 0u) << found.out;
  EXPECT_EQ(found.err.find("temp/6"), std::string::npos) << "the drop file was read: " << found.err;
}

TEST_F(LauncherTest, TheDropFilesKindComesFromItsNameOrContentAndTheSysopsFormatWins) {
  const std::string fifo = bbs + "/fifo/door.sys";
  fs::create_directories(bbs + "/fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Write(bbs + "/only-dorinfo/DORINFO1.DEF", "HARBOUR LIGHTS\r\n");
  Write(bbs + "/two/chain.txt", ChainTxt("5"));
  const auto earlier = fs::last_write_time(bbs + "/two/chain.txt") - std::chrono::seconds(10);
  fs::last_write_time(bbs + "/two/chain.txt", earlier);
  Write(bbs + "/two/CHAIN.TXT", ChainTxt("6"));
  const struct {
    const char* what;
    std::string file;  // written with `bytes` unless empty
    std::string bytes;
    Args options;
    std::string path;    // what the launcher is given; `file` when empty
    std::string name;    // the copy in the node directory, or empty when refused
    std::string reason;  // the refusal
  } cases[] = {
      {"name in mixed case", "Door32.Sys", Door32Sys(), {}, "", "DOOR32.SYS", ""},
      {"DOOR.SYS by name", "DOOR.SYS", DoorSys(), {}, "", "DOOR.SYS", ""},
      {"DOOR.SYS by content", "drop.txt", DoorSys(), {}, "", "DOOR.SYS", ""},
      {"DOOR32.SYS by content", "drop.dat", Door32Sys(), {}, "", "DOOR32.SYS", ""},
      {"CHAIN.TXT by content", "callinfo", ChainTxt("9"), {}, "", "CHAIN.TXT", ""},
      {"the sysop's format over the name", "door.sys", ChainTxt("9"), {"--format=chain.txt"}, "", "CHAIN.TXT", ""},
      {"the newer of two spellings in a directory", "", "", {}, bbs + "/two", "CHAIN.TXT", ""},
      {"DORINFO", "DORINFO1.DEF", "HARBOUR LIGHTS\r\n", {}, "", "", "DORINFO drop files are not supported."},
      {"only DORINFO in a directory", "", "", {}, bbs + "/only-dorinfo", "", "DORINFO drop files are not supported."},
      {"neither name nor content", "notes.txt", "hello\r\n", {}, "", "", "the drop file's kind is not known."},
      {"a FIFO never blocks", "", "", {}, fifo, "", "the drop file cannot be read."},
      {"too large", "big.sys", std::string(65 * 1024, 'x'), {}, "", "", "the drop file cannot be read."},
      {"format absent from the directory", "", "", {"--format=door.sys"}, bbs + "/two", "", "the drop file cannot be read."},
  };
  int node = 10;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ++node;
    const std::string file = bbs + "/case" + std::to_string(node) + "/" + k.file;
    if (!k.file.empty()) Write(file, k.bytes);
    Args args = k.options;
    args.insert(args.end(), {k.path.empty() ? file : k.path, std::to_string(node), door});
    const Run r = Start(args);
    if (k.name.empty()) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, CannotStart(k.reason));
      EXPECT_FALSE(fs::exists(Node(node))) << "nothing is made";
      continue;
    }
    const std::string source = k.path.empty() ? file : k.path + "/CHAIN.TXT";
    EXPECT_EQ(ReadFile(Node(node) + "/" + k.name), ReadFile(source));
    EXPECT_EQ(r.out.find("Corkwall cannot start"), std::string::npos) << r.out;
  }
}

TEST_F(LauncherTest, PlantedLinksAndDirectoriesOthersMayWriteAreRefusedAndNothingIsTouched) {
  const std::string home = tmp / "bbs home";  // what a planted link points at
  const std::string drop = bbs + "/chain.txt";
  Write(drop, ChainTxt("7"));
  const std::string users = "the BBS's user database\n";
  auto plant_home = [&] { Write(home + "/data/users.dat", users); };
  auto home_untouched = [&] {
    EXPECT_EQ(ReadFile(home + "/data/users.dat"), users);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(home)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"data"});
  };
  const struct {
    const char* what;
    std::function<void()> plant;
    std::string door_dir;  // `door` when empty
    std::string reason;
    std::function<void()> check;
  } cases[] = {
      {"nodes/1 a link to the BBS's home",
       [&] { plant_home(); fs::create_directories(door + "/nodes"); fs::create_directory_symlink(home, Node(1)); }, "",
       "the node directory is not safe to use.", home_untouched},
      {"nodes a link to a directory holding 1/",
       [&] { plant_home(); fs::create_directories(home + "/1"); fs::create_directory_symlink(home, door + "/nodes"); }, "",
       "the node directory is not safe to use.",
       [&] { EXPECT_TRUE(fs::is_empty(home + "/1")); EXPECT_EQ(ReadFile(home + "/data/users.dat"), users); }},
      {"nodes/1 a link to nowhere",
       [&] { fs::create_directories(door + "/nodes"); fs::create_directory_symlink(tmp / "nowhere", Node(1)); }, "",
       "the node directory is not safe to use.", [&] { EXPECT_FALSE(fs::exists(tmp / "nowhere")); }},
      {"the door directory a link", [&] { plant_home(); fs::create_directory_symlink(home, tmp / "door link"); },
       tmp / "door link", "the door directory is not safe to use.", home_untouched},
      {"the door directory writable by its group", [&] { ::chmod(door.c_str(), 0775); }, "",
       "the door directory is not safe to use.", [&] { EXPECT_FALSE(fs::exists(door + "/nodes")); }},
      {"the door directory writable by everyone", [&] { ::chmod(door.c_str(), 01777); }, "",
       "the door directory is not safe to use.", [&] { EXPECT_FALSE(fs::exists(door + "/nodes")); }},
      {"nodes writable by others", [&] { fs::create_directories(door + "/nodes"); ::chmod((door + "/nodes").c_str(), 0757); }, "",
       "the node directory is not safe to use.", [&] { EXPECT_FALSE(fs::exists(Node(1))); }},
      {"nodes/1 writable by its group",
       [&] { Write(Node(1) + "/CHAIN.TXT", "the last caller\n"); ::chmod(Node(1).c_str(), 0770); }, "",
       "the node directory is not safe to use.",
       [&] { EXPECT_EQ(ReadFile(Node(1) + "/CHAIN.TXT"), "the last caller\n"); EXPECT_FALSE(fs::exists(Node(1) + "/NEWS.TXT")); }},
      {"nodes a file", [&] { Write(door + "/nodes", "not a directory\n"); }, "", "the node directory cannot be made.",
       [&] { EXPECT_EQ(ReadFile(door + "/nodes"), "not a directory\n"); }},
      {"the door directory another account's", [] {}, "/", "the door directory is not safe to use.", [] {}},
      {"no door directory", [] {}, tmp / "nowhere", "the door directory does not exist.",
       [&] { EXPECT_FALSE(fs::exists(tmp / "nowhere")); }},
  };
  ASSERT_NE(::geteuid(), 0u) << "the launcher refuses root; this binary gives root up before the tests run";
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    fs::remove_all(home);
    fs::remove(tmp / "door link");
    fs::remove_all(door + "/nodes");
    ::chmod(door.c_str(), 0755);
    k.plant();
    const std::string dir = k.door_dir.empty() ? door : k.door_dir;
    const Run r = Start({drop, "1", dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, CannotStart(k.reason)) << "the caller is told, without the server's paths";
    EXPECT_NE(r.err.find(dir == "/" ? " / " : dir), std::string::npos) << "the sysop's detail names the place: " << r.err;
    k.check();
    EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n");
    EXPECT_EQ(ReadFile(door + "/INTRO.CHK"), "1\r\n");
  }
}

TEST_F(LauncherTest, ANodeServesOneCallAtATime) {
  Write(bbs + "/a/chain.txt", ChainTxt("7"));
  Write(bbs + "/b/chain.txt", ChainTxt("31000", "SEA DOG"));
  Launch first(Launcher(), {bbs + "/a/chain.txt", "1", door}, {.directory = bbs});
  ASSERT_TRUE(first.WaitFor("Press RETURN:")) << first.out << first.err;

  const Run second = Start({bbs + "/b/chain.txt", "01", door}, "\rQ");
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.out, CannotStart("node 1 is in use."));
  EXPECT_EQ(ReadFile(Node(1) + "/CHAIN.TXT"), ChainTxt("7")) << "the running call's drop file is left alone";

  ASSERT_TRUE(first.Send("\rQ"));
  EXPECT_EQ(first.Wait(), 0) << first.out;
  EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n7\r\n");
  EXPECT_EQ(ReadFile(door + "/INTRO.CHK"), "1\r\n7\r\n");

  // The lock ends with the door: the next call on the node runs.
  const Run third = Start({bbs + "/b/chain.txt", "1", door}, "\rQ");
  EXPECT_EQ(third.status, 0) << third.out;
  EXPECT_EQ(ReadFile(door + "/BULLETIN.CHK"), "1\r\n7\r\n31000\r\n");
}

TEST_F(LauncherTest, OfManyStartsOnOneNodeAtOnceOnlyOneRunsAndWithItsOwnDropFile) {
  constexpr int kStarts = 12;
  std::vector<std::unique_ptr<Launch>> starts;
  for (int i = 0; i < kStarts; ++i) {
    const std::string drop = bbs + "/caller" + std::to_string(i) + "/chain.txt";
    Write(drop, ChainTxt(std::to_string(101 + i)));
  }
  for (int i = 0; i < kStarts; ++i)
    starts.push_back(std::make_unique<Launch>(
        Launcher(), Args{bbs + "/caller" + std::to_string(i) + "/chain.txt", "1", door}, Launch::Setup{.directory = bbs}));
  int runner = -1;
  for (int i = 0; i < kStarts; ++i) {
    if (starts[i]->WaitFor("Press RETURN:")) {
      EXPECT_EQ(runner, -1) << "two doors run on one node";
      runner = i;
      continue;
    }
    EXPECT_EQ(starts[i]->Wait(), 1) << starts[i]->out;
    EXPECT_EQ(starts[i]->out, CannotStart("node 1 is in use."));
  }
  ASSERT_NE(runner, -1);
  const std::string who = std::to_string(101 + runner);
  EXPECT_EQ(ReadFile(Node(1) + "/CHAIN.TXT"), ChainTxt(who));
  for (auto& s : starts) s->CloseInput();  // every caller hangs up
  EXPECT_EQ(starts[runner]->Wait(), 0);
  EXPECT_EQ(ReadFile(door + "/INTRO.CHK"), "1\r\n" + who + "\r\n") << "one door, with its own caller";
}

TEST_F(LauncherTest, TheBbssUmaskIsKept) {
  for (const mode_t mask : {mode_t{027}, mode_t{077}, mode_t{002}}) {
    SCOPED_TRACE(mask);
    fs::remove_all(door + "/nodes");
    fs::remove(door + "/BULLETIN.CHK");
    fs::remove(door + "/INTRO.CHK");
    Write(bbs + "/chain.txt", ChainTxt("7"));
    // RETURN after the intro, Q, and RETURN after the report that BULLETIN.CHK is not there yet.
    const Run r = Start({bbs + "/chain.txt", "1", door}, "\rQ\r", mask);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // Made by the door through the node's links: the BBS's own modes.
    EXPECT_EQ(Mode(door + "/BULLETIN.CHK"), 0666 & ~mask);
    EXPECT_EQ(Mode(door + "/INTRO.CHK"), 0666 & ~mask);
    // The launcher's own: private whatever the umask.
    EXPECT_EQ(Mode(door + "/nodes"), 0700);
    EXPECT_EQ(Mode(Node(1)), 0700);
    EXPECT_EQ(Mode(Node(1) + "/CHAIN.TXT"), 0600);
  }
}

TEST_F(LauncherTest, CommandLineMistakesChangeNothing) {
  const std::string drop = bbs + "/chain.txt";
  Write(drop, ChainTxt("7"));
  const struct {
    Args args;
    std::string says;
  } cases[] = {
      {{"--drop-file=x", drop, "1", door}, "corkwall-door: unknown option --drop-file\r\nusage: corkwall-door"},
      {{"--idle=5m", drop, "1", door}, "corkwall-door: --idle takes seconds (0 to 86400) or off\r\n"},
      {{drop, "1", door, "--sysop-log"}, "corkwall-door: the option --sysop-log needs a value\r\n"},
      {{"-x", drop, "1", door}, "corkwall-door: unknown option -x\r\n"},
      {{drop, "1", door, "more"}, "usage: corkwall-door [DOOR OPTIONS] DROPFILE|DROPDIR NODE [DOORDIR]\r\n"},
      {{drop, "123456", door}, "corkwall-door: the node number must be 1 to 5 digits.\r\n"},
      {{"--", drop, "-1", door}, "corkwall-door: the node number must be 1 to 5 digits.\r\n"},
  };
  for (const auto& k : cases) {
    const Run r = Start(k.args);
    EXPECT_EQ(r.status, 2) << k.says;
    EXPECT_EQ(r.out.rfind(k.says, 0), 0u) << r.out;
    EXPECT_FALSE(fs::exists(door + "/nodes")) << k.says;
  }
}

}  // namespace
}  // namespace cork::testing
