/*
 * Checks the number scan and the number append against real files in a temporary directory. Most
 * tests drive a table of cases: each case writes a tracking file, then scans it or appends to it
 * and reads it back. The scan cases pin down how a "%d" reading treats signs, garbage tokens,
 * Ctrl-Z and values beyond 32 bits. The append cases check that an unended last line is ended
 * first. Other tests cover a number split across two read blocks, a name found in another case,
 * and a directory.
 */
#include "tracking.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dostext.h"
#include "files.h"
#include "temp_dir.h"

namespace cork {
namespace {

using testing::TempDir;

// Some cases trace the scanner's states. "1-2" reads 1, and the '-' then starts -2. In "- 4" the
// space after the lone sign returns to white space, so 4 is read. In "--4" the second sign makes
// the token garbage up to white space, so 4 is lost. The 23-digit value stops growing past ten
// billion and never matches, and the 0 after it still does.
TEST(ScanNumber, ReadsNumbersAsValuesThroughAnyContent) {
  const struct {
    std::string_view content;
    std::int32_t number;
    ScanResult expected;
  } cases[] = {
      {"1\r\n", 1, ScanResult::found},
      {"1\r\n", 2, ScanResult::not_found},
      {"", 1, ScanResult::not_found},
      {"5\r\n17", 17, ScanResult::found},                 // last line without a line end
      {"\r\n\r\n  \t 17 \r\n", 17, ScanResult::found},     // blank lines and blanks
      {"3\r5\r17\r", 17, ScanResult::found},              // lone carriage returns
      {"3\r5\r17\r", 317, ScanResult::not_found},
      {"0012\r\n", 12, ScanResult::found},                // values, not texts
      {"123\r\n", 12, ScanResult::not_found},
      {"12\r\n", 123, ScanResult::not_found},
      {"-12\r\n", -12, ScanResult::found},
      {"-12\r\n", 12, ScanResult::not_found},
      {"abc\r\n9\r\n", 9, ScanResult::found},             // a garbage token is skipped
      {"abc9\r\n", 9, ScanResult::not_found},            // ... whole
      {"9abc\r\n", 9, ScanResult::found},                // digits read up to the first non-digit
      {"- 4\r\n", 4, ScanResult::found},                 // a lone sign is garbage
      {"--4\r\n", 4, ScanResult::not_found},
      {"1-2\r\n", -2, ScanResult::found},                // the next read starts after the digits
      {"x\x01\xff\x80 7", 7, ScanResult::found},
      {"1\r\n\x1A" "7\r\n", 7, ScanResult::not_found},   // Ctrl-Z ends the data
      {"70000\r\n", 4464, ScanResult::not_found},        // no 16-bit wrap: 70000 is 70000
      {"65537\r\n", 1, ScanResult::not_found},
      {"7\r\n65543\r\n", 65543, ScanResult::found},
      {"7\r\n", 65543, ScanResult::not_found},
      {"2147483647\r\n", 2147483647, ScanResult::found},
      {"4294967297\r\n", 1, ScanResult::not_found},     // nor a 32-bit one
      {"2147483648\r\n", -2147483647 - 1, ScanResult::not_found},
      {"99999999999999999999999\r\n0", 0, ScanResult::found},
      {"+", 0, ScanResult::not_found},
      {"-", 0, ScanResult::not_found},
  };
  // Every case writes BULLETIN.CHK before scanning it.
  TempDir dir;
  for (const auto& c : cases) {
    dir.Write("BULLETIN.CHK", c.content);
    EXPECT_EQ(ScanNumber(dir / "BULLETIN.CHK", c.number), c.expected) << '"' << c.content << "\" " << c.number;
  }
  // INTRO.CHK is never written in this directory, so it cannot be opened.
  EXPECT_EQ(ScanNumber(dir / "INTRO.CHK", 1), ScanResult::cannot_open);
}

TEST(ScanNumber, FindsANumberStraddlingTwoReadBlocks) {
  TempDir dir;
  // The number starts three bytes before the second read block.
  const std::string content = std::string(DosTextReader::kBlock - 3, ' ') + "12345\r\n";
  dir.Write("BULLETIN.CHK", content);
  EXPECT_EQ(ScanNumber(dir / "BULLETIN.CHK", 12345), ScanResult::found);
  EXPECT_EQ(ScanNumber(dir / "BULLETIN.CHK", 345), ScanResult::not_found);
}

// "1\r" ends in a carriage return, not a line feed, so EndLastLine puts CR LF in front of the new
// line. Scanning after each append checks that the line it wrote reads back.
TEST(AppendNumber, AddsOneDosLineAndEndsAnUnfinishedLastLineFirst) {
  const struct {
    std::string_view before;
    std::int32_t number;
    std::string_view after;
  } cases[] = {
      {"", 5, "5\r\n"},
      {"1\r\n", 5, "1\r\n5\r\n"},
      {"1\r\n7", 5, "1\r\n7\r\n5\r\n"},   // hand-edited: not "75"
      {"1\r", 5, "1\r\r\n5\r\n"},
      {"1\r\n", -3, "1\r\n-3\r\n"},
      {"1\r\n", 40000, "1\r\n40000\r\n"},
      {"1\r\n", 2147483647, "1\r\n2147483647\r\n"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    dir.Write("INTRO.CHK", c.before);
    ASSERT_TRUE(AppendNumber(dir / "INTRO.CHK", c.number));
    EXPECT_EQ(dir.Read("INTRO.CHK"), c.after);
    EXPECT_EQ(ScanNumber(dir / "INTRO.CHK", c.number), ScanResult::found);
  }
}

TEST(AppendNumber, CreatesAMissingFileFindsOtherCaseAndFailsOnADirectory) {
  TempDir dir;
  ASSERT_TRUE(AppendNumber(dir / "BULLETIN.CHK", 42));
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "42\r\n");
  // The file exists only in lower case, and the append under the upper-case name must extend it
  // rather than create a second file.
  dir.Write("intro.chk", "1\r\n");
  ASSERT_TRUE(AppendNumber(dir / "INTRO.CHK", 9));
  EXPECT_EQ(dir.Read("intro.chk"), "1\r\n9\r\n");
  EXPECT_EQ(ScanNumber(dir / "INTRO.CHK", 9), ScanResult::found);
  std::filesystem::create_directory(dir / "LOCKED.CHK");
  EXPECT_FALSE(AppendNumber(dir / "LOCKED.CHK", 1));
  EXPECT_EQ(ScanNumber(dir / "LOCKED.CHK", 1), ScanResult::cannot_open);
}

}  // namespace
}  // namespace cork
