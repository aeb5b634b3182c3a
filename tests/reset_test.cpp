// CORKRSET run as a process in a temporary directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "temp_dir.h"

namespace cork::testing {
namespace {

const std::string kBanner = "\n\n\0031WWIV Corkwall 3.0 Maintanence...\0031Running";
const std::string kDone = "\n\n\0032Done!!\0031\n\n";

RunResult Reset(const TempDir& dir) { return RunProgram(ProgramPath("CORKRSET"), {.directory = dir.path()}); }

TEST(Reset, StartsBothFilesAfreshWithUserOne) {
  TempDir dir;
  std::string many;
  for (int i = 1; i <= 5000; ++i) many += std::to_string(i) + "\r\n";
  dir.Write("BULLETIN.CHK", many);
  dir.Write("INTRO.CHK", many + "77");
  dir.Write("LASTON.CHK", "7 12/12/26\r\n");
  const RunResult r = Reset(dir);
  EXPECT_EQ(r.out, kBanner + kDone);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");
  EXPECT_EQ(dir.Read("INTRO.CHK"), "1\r\n");
  EXPECT_EQ(dir.Read("LASTON.CHK"), "7 12/12/26\r\n") << "the last-visit record is not a tracking file";
}

TEST(Reset, CreatesMissingFilesAndKeepsTheHostsLowerCaseNames) {
  TempDir dir;
  dir.Write("bulletin.chk", "5\r\n6\r\n");
  const RunResult r = Reset(dir);
  EXPECT_EQ(r.out, kBanner + kDone);
  EXPECT_EQ(dir.Read("bulletin.chk"), "1\r\n");
  EXPECT_FALSE(dir.Exists("BULLETIN.CHK"));
  EXPECT_EQ(dir.Read("INTRO.CHK"), "1\r\n");
}

TEST(Reset, ReportsFilesThatCannotBeCreatedAndGoesOn) {
  TempDir dir;
  // A directory in a tracking file's place can be neither deleted by unlink nor opened for writing.
  std::filesystem::create_directory(dir / "BULLETIN.CHK");
  std::filesystem::create_directory(dir / "INTRO.CHK");
  const RunResult r = Reset(dir);
  EXPECT_EQ(r.out, kBanner + "\0031Can't Open BULLETIN.CHK!!!\n\nPlease Correct the problem.\n\n" +
                       "\0031Can't Open INTRO.CHK!!!\n\nPlease Correct the problem.\n\n" + kDone);
  EXPECT_EQ(r.status, 1);

  TempDir half;
  std::filesystem::create_directory(half / "INTRO.CHK");
  const RunResult h = Reset(half);
  EXPECT_EQ(h.out, kBanner + "\0031Can't Open INTRO.CHK!!!\n\nPlease Correct the problem.\n\n" + kDone);
  EXPECT_EQ(half.Read("BULLETIN.CHK"), "1\r\n");
}

TEST(Reset, NeverBlocksOnAFifoNorFollowsALink) {
  // A FIFO in a tracking file's place would hold an open for ever; a symbolic link could lead the
  // sysop's reset (perhaps run as root) to empty a file elsewhere.
  const struct {
    const char* what;
    void (*plant)(const TempDir& dir);
  } cases[] = {
      {"FIFO", [](const TempDir& dir) { ASSERT_EQ(::mkfifo((dir / "INTRO.CHK").c_str(), 0600), 0); }},
      {"link to a file", [](const TempDir& dir) {
         dir.Write("elsewhere", "precious\n");
         std::filesystem::create_symlink("elsewhere", dir / "INTRO.CHK");
       }},
      {"link to nowhere", [](const TempDir& dir) { std::filesystem::create_symlink("nowhere", dir / "INTRO.CHK"); }},
  };
  for (const auto& k : cases) {
    TempDir dir;
    k.plant(dir);
    const RunResult r = Reset(dir);
    EXPECT_FALSE(r.timed_out) << k.what;
    EXPECT_EQ(r.out, kBanner + "\0031Can't Open INTRO.CHK!!!\n\nPlease Correct the problem.\n\n" + kDone) << k.what;
    EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n") << k.what;
    EXPECT_EQ(ReadFile(dir / "elsewhere"), std::string(k.what) == std::string("link to a file") ? "precious\n" : "<missing>");
    EXPECT_FALSE(dir.Exists("nowhere")) << k.what;
  }
}

// What a door appending to a tracking file in a tight loop saw.
struct Appends {
  long last = 0;      // the numbers 2 .. last were appended, in order
  long failed = 0;    // opens or writes that failed
  long orphaned = 0;  // appends that went into a file no longer in the directory
};

// Appends 2, 3, 4 ... to `path` as the door does (open for appending, creating it when missing;
// one write; close) in a child process until a byte arrives on `stop`.
pid_t StartAppending(const std::string& path, int stop, int report) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  Appends a;
  for (long k = 2;; ++k) {
    pollfd p{stop, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) break;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      ++a.failed;
      continue;
    }
    const std::string line = std::to_string(k) + "\r\n";
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ++a.failed;
    struct stat st;
    if (::fstat(fd, &st) == 0 && st.st_nlink == 0) ++a.orphaned;
    ::close(fd);
    a.last = k;
  }
  const ssize_t put = ::write(report, &a, sizeof a);
  ::_exit(put == static_cast<ssize_t>(sizeof a) ? 0 : 1);
}

TEST(Reset, NoAppendIsLostOrFailsWhileResetsRun) {
  TempDir dir;
  dir.Write("BULLETIN.CHK", "1\r\n");
  int stop[2], report[2];
  ASSERT_EQ(::pipe(stop), 0);
  ASSERT_EQ(::pipe(report), 0);
  const pid_t appender = StartAppending(dir / "BULLETIN.CHK", stop[0], report[1]);

  // Resets one after the other while the appends go on; each ends with its one-second pause, so
  // they run side by side.
  std::vector<std::future<RunResult>> resets;
  for (int i = 0; i < 8; ++i) {
    resets.push_back(std::async(std::launch::async, [&dir] { return Reset(dir); }));
    ::usleep(25'000);
  }
  for (auto& r : resets) {
    const RunResult done = r.get();
    EXPECT_EQ(done.out, kBanner + kDone);
    EXPECT_EQ(done.status, 0);
  }
  ASSERT_EQ(::write(stop[1], "x", 1), 1);
  Appends a;
  ASSERT_EQ(::read(report[0], &a, sizeof a), static_cast<ssize_t>(sizeof a));
  ::waitpid(appender, nullptr, 0);
  for (const int fd : {stop[0], stop[1], report[0], report[1]}) ::close(fd);

  EXPECT_EQ(a.failed, 0);
  EXPECT_EQ(a.orphaned, 0) << "appends went into a deleted file";
  // After the last reset the file holds its line 1 and every number appended since its
  // truncation, in order and whole: the numbers form one unbroken run up to the last append.
  std::istringstream lines(dir.Read("BULLETIN.CHK"));
  std::vector<long> numbers;
  int ones = 0;
  for (std::string line; std::getline(lines, line);) {
    ASSERT_TRUE(line.size() >= 2 && line.back() == '\r' && line.find_first_not_of("0123456789") == line.size() - 1)
        << "torn line: " << line;
    const long n = std::stol(line);
    if (n == 1) ++ones;
    else numbers.push_back(n);
  }
  EXPECT_GE(ones, 1) << "two resets may overlap, each writing its line 1";
  ASSERT_FALSE(numbers.empty());
  EXPECT_GT(numbers.front(), 2) << "no reset emptied the file while the appends ran";
  EXPECT_EQ(numbers.back(), a.last);
  for (std::size_t i = 1; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], numbers[i - 1] + 1) << "an append was lost";
}

}  // namespace
}  // namespace cork::testing
