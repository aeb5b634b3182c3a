// CORKRSET run as a process in a temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
  const RunResult r = Reset(dir);
  EXPECT_EQ(r.out, kBanner + kDone);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");
  EXPECT_EQ(dir.Read("INTRO.CHK"), "1\r\n");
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

}  // namespace
}  // namespace cork::testing
