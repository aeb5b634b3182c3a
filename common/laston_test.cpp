#include "laston.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "temp_dir.h"

namespace cork {
namespace {

using testing::TempDir;

TEST(FindLastVisit, TakesTheCallersLastWellFormedLine) {
  const struct {
    std::string content;
    std::int32_t number;
    std::string date;  // empty: not found
  } cases[] = {
      {"7 11/30/2026\r\n8 12/01/2026\r\n7 12/10/2026\r\n9 12/11/2026\r\n", 7, "12/10/2026"},
      {"7 11/30/2026\r\n", 7, "11/30/2026"},                        // the first line
      {"7 11/30/2026", 7, "11/30/2026"},                            // no line end
      {"17 11/30/2026\r\n77 11/30/2026\r\n71 11/30/2026\r\n", 7, ""},  // other callers' numbers
      {"65537 11/30/2026\r\n", 1, ""},
      {"1 11/30/2026\r\n", 65537, ""},
      {"2147483647 01/02/2027\r\n", 2147483647, "01/02/2027"},
      {"7 11/30/2026\r\n7 12/1", 7, "11/30/2026"},                   // a line cut short by a crash
      {"7 11/30/2026\r\n7 12/10/2026x\r\n7 garbage\r\n7 \r\n", 7, "11/30/2026"},
      {"7 11/30/2026\n", 7, "11/30/2026"},                          // LF alone
      {"", 7, ""},
      {"\r\n\r\n", 7, ""},
  };
  TempDir dir;
  for (const auto& c : cases) {
    dir.Write("LASTON.CHK", c.content);
    std::string date = "unchanged";
    const VisitScan scan = FindLastVisit(dir / "LASTON.CHK", c.number, date);
    EXPECT_EQ(scan, c.date.empty() ? VisitScan::not_found : VisitScan::found) << c.content;
    if (!c.date.empty()) {
      EXPECT_EQ(date, c.date) << c.content;
    }
  }
  std::string date;
  EXPECT_EQ(FindLastVisit(dir / "NONE.CHK", 7, date), VisitScan::cannot_open);
}

TEST(FindLastVisit, FindsLinesAtEveryPlaceAroundTheReadBlocks) {
  // The scan reads 128 KiB blocks from the end: put the caller's line across each boundary.
  TempDir dir;
  const std::string filler_line = "12 01/01/2026\r\n";  // 15 bytes
  for (const std::size_t before : {131072u - 20u, 131072u - 3u, 131072u - 1u, 131072u, 131072u + 1u, 262144u - 2u}) {
    std::string content;
    while (content.size() + filler_line.size() <= before) content += filler_line;
    content += std::string(before - content.size(), ' ');  // blanks at the end of the last filler line
    content += "\r\n31999 06/07/2026\r\n";
    for (int i = 0; i < 20000; ++i) content += filler_line;
    dir.Write("LASTON.CHK", content);
    std::string date;
    ASSERT_EQ(FindLastVisit(dir / "LASTON.CHK", 31999, date), VisitScan::found) << before;
    EXPECT_EQ(date, "06/07/2026");
    EXPECT_EQ(FindLastVisit(dir / "LASTON.CHK", 1999, date), VisitScan::not_found) << before;
  }
}

TEST(AppendVisit, OneWholeLineAfterEndingAnUnfinishedOne) {
  TempDir dir;
  ASSERT_TRUE(AppendVisit(dir / "LASTON.CHK", 40000, "12/13/2026"));
  EXPECT_EQ(dir.Read("LASTON.CHK"), "40000 12/13/2026\r\n");
  dir.Write("LASTON.CHK", "7 12/1");
  ASSERT_TRUE(AppendVisit(dir / "LASTON.CHK", 7, "12/13/2026"));
  EXPECT_EQ(dir.Read("LASTON.CHK"), "7 12/1\r\n7 12/13/2026\r\n");
  std::string date;
  EXPECT_EQ(FindLastVisit(dir / "LASTON.CHK", 7, date), VisitScan::found);
  EXPECT_EQ(date, "12/13/2026");
  dir.Write("laston.chk", "");  // found without regard to case
  std::filesystem::remove(dir / "LASTON.CHK");
  ASSERT_TRUE(AppendVisit(dir / "LASTON.CHK", 8, "12/13/2026"));
  EXPECT_EQ(dir.Read("laston.chk"), "8 12/13/2026\r\n");
  std::filesystem::create_directory(dir / "LOCKED.CHK");
  EXPECT_FALSE(AppendVisit(dir / "LOCKED.CHK", 8, "12/13/2026"));
}

TEST(AppendVisit, ManyNodesAtOnceLeaveOnlyWholeLines) {
  TempDir dir;
  const std::string path = dir / "LASTON.CHK";
  constexpr int kNodes = 8, kVisits = 300;
  for (int node = 1; node <= kNodes; ++node) {
    if (::fork() == 0) {
      for (int i = 0; i < kVisits; ++i) AppendVisit(path, node * 100000 + i, "12/13/2026");
      ::_exit(0);
    }
  }
  for (int node = 0; node < kNodes; ++node) ::wait(nullptr);
  std::istringstream lines(dir.Read("LASTON.CHK"));
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    // The check for an unfinished last line can race with another node's append and end a line
    // that was whole: a blank line, which every reader passes over. Nothing is ever torn.
    if (line == "\r") continue;
    ASSERT_TRUE(line.size() >= 18 && line.substr(line.size() - 12) == " 12/13/2026\r") << line;
    ++count;
  }
  EXPECT_EQ(count, kNodes * kVisits);
  std::string date;
  EXPECT_EQ(FindLastVisit(path, 3 * 100000 + 299, date), VisitScan::found);
}

}  // namespace
}  // namespace cork
