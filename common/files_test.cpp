/*
 * Tests case-insensitive path lookup, the refusal to open or append to anything but an ordinary
 * file without ever blocking, and whole-record appends from many processes at once.
 */
#include "files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "temp_dir.h"

namespace cork {
namespace {

TEST(ResolvePath, ExactNameFirstThenEachComponentWithoutRegardToCase) {
  testing::TempDir dir;
  dir.Write("chain.txt", "x");
  dir.Write("Gfiles/Sub/news.TXT", "n");
  dir.Write("both", "lower");
  dir.Write("BOTH", "upper");
  const std::string d = dir.path() + "/";
  // An exact name wins, so BOTH stays BOTH; "Both" matches both files and BOTH wins as it sorts
  // before "both"; NEW.LOG and NOPE match nothing, so they and what follows keep the case given;
  // "//" collapses to one slash, "." is kept unmatched and a trailing slash survives.
  const struct {
    std::string asked;
    std::string found;
  } cases[] = {
      {d + "CHAIN.TXT", d + "chain.txt"},
      {d + "chain.txt", d + "chain.txt"},
      {d + "GFILES/SUB/NEWS.TXT", d + "Gfiles/Sub/news.TXT"},
      {d + "GFILES/SUB/NEW.LOG", d + "Gfiles/Sub/NEW.LOG"},       // created beside its siblings
      {d + "GFILES/NOPE/X.TXT", d + "Gfiles/NOPE/X.TXT"},
      {d + "BOTH", d + "BOTH"},
      {d + "Both", d + "BOTH"},                                    // smallest name of several
      {d + "gfiles/", d + "Gfiles/"},
      {d + "gfiles//sub/./NEWS.txt", d + "Gfiles/Sub/./news.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(c.asked), c.found) << c.asked;
  EXPECT_EQ(ResolvePath(""), "");
}

TEST(ResolvePath, RelativeNamesResolveInTheCurrentDirectory) {
  testing::TempDir dir;
  dir.Write("genbul.cfg", "g");
  const auto old = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is put back at the end; a failed
  // EXPECT does not skip the restore.
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(ResolvePath("GENBUL.CFG"), "genbul.cfg");
  EXPECT_EQ(ResolvePath("BULLETIN.CFG"), "BULLETIN.CFG");
  std::filesystem::current_path(old);
}

TEST(OpenForReading, OnlyOrdinaryFiles) {
  testing::TempDir dir;
  dir.Write("sub/file", "x");
  EXPECT_TRUE(OpenForReading(dir / "SUB/FILE"));
  // A directory resolves but is not an ordinary file, so it is refused like a missing name.
  EXPECT_FALSE(OpenForReading(dir / "sub"));
  EXPECT_FALSE(OpenForReading(dir / "none"));
}

// A FIFO, a device or a directory in a file's place never blocks an open and counts as a file that
// cannot be opened; an ordinary file comes back blocking, as usual.
TEST(OpenForReading, NeverBlocksAndTakesOnlyOrdinaryFiles) {
  testing::TempDir dir;
  dir.Write("plain", "x");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ::alarm(10);  // a blocked open would otherwise hang the test
  const UniqueFd plain = OpenForReading(dir / "plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(::fcntl(plain.get(), F_GETFL) & O_NONBLOCK, 0);
  // A read-only non-blocking open of a FIFO succeeds without a writer and is then refused as not
  // ordinary.
  EXPECT_FALSE(OpenForReading(dir / "fifo")) << "a FIFO without a writer";
  EXPECT_FALSE(OpenForReading("/dev/null"));
  EXPECT_FALSE(OpenForReading("/dev/tty")) << "no terminal, and never one taken as the controlling one";

  // A write-only non-blocking open of a FIFO without a reader fails outright; with a reader it
  // opens and is then refused as not ordinary.
  EXPECT_FALSE(AppendRecord(dir / "fifo", "1\r\n")) << "a FIFO without a reader";
  const int reader = ::open((dir / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(AppendRecord(dir / "fifo", "1\r\n")) << "a FIFO with a reader";
  char got[8];
  EXPECT_LE(::read(reader, got, sizeof got), 0) << "nothing written into it";
  ::close(reader);
  std::filesystem::create_directory(dir / "dir");
  EXPECT_FALSE(AppendRecord(dir / "dir", "1\r\n"));
  EXPECT_FALSE(AppendRecord("/dev/null", "1\r\n"));
  EXPECT_TRUE(AppendRecord(dir / "plain", "y"));
  EXPECT_EQ(dir.Read("plain"), "xy");
  ::alarm(0);
}

TEST(AppendRecord, ConcurrentAppendsNeverTearOrInterleave) {
  testing::TempDir dir;
  const std::string path = dir / "log";
  // Each child writes 200 records of one letter repeated 300 times plus CR LF, 302 bytes; the
  // parent then checks that every 302-byte slot holds a single letter.
  constexpr int kWriters = 20, kRecords = 200;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    // Children leave through _exit, skipping exit handlers and destructors inherited from the
    // parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
      const std::string record = std::string(300, static_cast<char>('A' + w)) + "\r\n";
      for (int r = 0; r < kRecords; ++r)
        if (!AppendRecord(path, record)) ::_exit(1);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string all = dir.Read("log");
  // 20 × 200 × 302 = 1,208,000 bytes, so any lost or partial record changes the size.
  ASSERT_EQ(all.size(), std::size_t{kWriters} * kRecords * 302);
  for (std::size_t at = 0; at < all.size(); at += 302) {
    ASSERT_EQ(all.substr(at, 300), std::string(300, all[at])) << at;
    ASSERT_EQ(all.substr(at + 300, 2), "\r\n");
  }
}

}  // namespace
}  // namespace cork
