/*
 * Checks the drop-file reader, UserNumberFrom and SysopLogPath against files written into a
 * temporary directory. A baseline of thirty lines fills the unchecked lines with "v1" to "v30", so
 * a value landing in the wrong field shows. Each test changes a few lines of that baseline or
 * writes content of its own. It then reads the file back through ReadChain and compares fields and
 * derived values.
 */
#include "chain.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "records.h"
#include "temp_dir.h"

namespace cork {
namespace {

using testing::TempDir;

// A drop file of the given lines, each ending in `eol`.
std::string DropFile(const std::vector<std::string>& lines, const std::string& eol = "\r\n") {
  // Every line ends in `eol`, including the last one.
  std::string text;
  for (const auto& l : lines) text += l + eol;
  return text;
}

std::vector<std::string> ThirtyLines() {
  std::vector<std::string> lines;
  // Line i holds "vi" by default. The lines set below use the vector index, which is the line
  // number minus one.
  for (int i = 1; i <= 30; ++i) lines.push_back("v" + std::to_string(i));
  lines[0] = "42";
  lines[1] = "NIGHTOWL";
  lines[7] = "11/30/26";
  lines[10] = "255";
  lines[13] = "1";
  lines[16] = "/srv/bbs/gfiles/";
  lines[18] = "SYSOP.LOG";
  lines[21] = "Harbour Lights BBS";
  lines[22] = "Old Salt";
  return lines;
}

// The Chain starts zeroed. A failed read is reported by EXPECT_TRUE and still returns that zeroed
// Chain.
Chain Read(const TempDir& dir, const std::string& content) {
  dir.Write("CHAIN.TXT", content);
  Chain chain{};
  EXPECT_TRUE(ReadChain(chain, dir / "CHAIN.TXT"));
  return chain;
}

TEST(ReadChain, StoresEveryLineInItsFieldWithEitherLineEnd) {
  TempDir dir;
  for (const std::string eol : {"\r\n", "\n"}) {
    const Chain c = Read(dir, DropFile(ThirtyLines(), eol) + "line 31\r\n");
    EXPECT_EQ(c.UserNumber, 42);
    EXPECT_EQ(FieldText(c.UserAlias), "NIGHTOWL");
    EXPECT_EQ(FieldText(c.UserLastOn), "11/30/26");
    EXPECT_EQ(c.UserSL, 255);
    EXPECT_TRUE(c.ANSI);
    EXPECT_EQ(FieldText(c.SysName), "Harbour Lights BBS");
    EXPECT_EQ(FieldText(c.SysSysop), "Old Salt");
    EXPECT_EQ(FieldText(c.UserParity), "v30") << "line 30 is the last one read";
    EXPECT_EQ(SysopLogPath(c), "/srv/bbs/gfiles/SYSOP.LOG");
  }
}

// A leading blank before 42 is skipped. A security level may be negative ("-3"). "Y" is not ANSI,
// because only the digit 1 is, while "10" and "1x" are.
TEST(ReadChain, AnsiFlagAndNumberConversions) {
  const struct {
    std::string line1, line11, line14;
    std::int32_t number;
    std::int16_t sl;
    bool ansi;
  } cases[] = {
      {" 42", "255", "1", 42, 255, true},    {"abc", "x", "0", 0, 0, false},
      {"31000", "10", "", 31000, 10, false}, {"7", "-3", "Y", 7, -3, false},
      {"65535", "1", "10", 65535, 1, true},  {"00012", "010", "1x", 12, 10, true},
  };
  TempDir dir;
  for (const auto& k : cases) {
    auto lines = ThirtyLines();
    lines[0] = k.line1;
    lines[10] = k.line11;
    lines[13] = k.line14;
    const Chain c = Read(dir, DropFile(lines));
    EXPECT_EQ(c.UserNumber, k.number) << k.line1;
    EXPECT_EQ(c.UserSL, k.sl) << k.line11;
    EXPECT_EQ(c.ANSI, k.ansi) << k.line14;
  }
}

// 2147483648 is one past the largest value and gives 0. " +7x" gives 7 after the blank, the sign
// and the digits up to 'x'.
TEST(UserNumberFrom, WholeThirtyTwoBitNumbersOrNone) {
  const struct {
    std::string_view text;
    std::int32_t number;
  } cases[] = {
      {"1", 1},          {"65537", 65537},   {"65543", 65543},   {"40000", 40000},
      {" +7x", 7},       {"0012", 12},       {"2147483647", 2147483647},
      {"2147483648", 0}, {"99999999999999999999", 0},             // beyond 32 bits: nobody
      {"0", 0},          {"-7", 0},          {"", 0},           {"abc", 0}, {"-", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(UserNumberFrom(c.text), c.number) << '"' << c.text << '"';
}

TEST(ReadChain, LongLinesAreCutToTheirFieldExceptTheKeptOnes) {
  TempDir dir;
  auto lines = ThirtyLines();
  // The cut fields keep one byte fewer than their size: 49 of the 200 'A's, 80 of the 100 'N's.
  // The directory of 305 characters fits its PATH_MAX field whole. It ends in no slash, so the log
  // path gets one.
  lines[1] = std::string(200, 'A');            // alias: 49 characters
  lines[7] = "11/30/2026";                     // last call: 8 characters
  lines[0] = "31000";                          // five-digit user number kept whole
  lines[16] = "/srv/" + std::string(300, 'd');  // directory kept whole
  lines[18] = "inst-001.log";                   // today's log name kept whole
  lines[21] = std::string(100, 'N');            // BBS name: 80 characters
  const Chain c = Read(dir, DropFile(lines));
  EXPECT_EQ(FieldText(c.UserAlias), std::string(49, 'A'));
  EXPECT_EQ(FieldText(c.UserLastOn), "11/30/20");
  EXPECT_EQ(c.UserNumber, 31000);
  EXPECT_EQ(FieldText(c.SysGfilesDir), lines[16]);
  EXPECT_EQ(FieldText(c.SysLog), "inst-001.log");
  EXPECT_EQ(FieldText(c.SysName), std::string(80, 'N'));
  // Cutting one line must not move the lines after it.
  EXPECT_EQ(FieldText(c.SysSysop), "Old Salt") << "the line after a long one is still in place";
  EXPECT_EQ(SysopLogPath(c), lines[16] + "/inst-001.log");
}

TEST(ReadChain, ShortFileLeavesTheMissingLinesEmpty) {
  TempDir dir;
  // An empty file still opens, and every field stays empty, so the user number is 0.
  const Chain empty = Read(dir, "");
  EXPECT_EQ(empty.UserNumber, 0);
  EXPECT_EQ(FieldText(empty.SysName), "");
  const Chain c = Read(dir, "9\nBOB\nReal\n\n\n\n\n01/02/03");  // the last line has no line end
  EXPECT_EQ(c.UserNumber, 9);
  EXPECT_EQ(FieldText(c.UserAlias), "BOB");
  EXPECT_EQ(FieldText(c.UserLastOn), "01/02/03");
  EXPECT_EQ(FieldText(c.UserParity), "");
  EXPECT_FALSE(c.ANSI);
}

TEST(ReadChain, BinaryGarbageAndCtrlZ) {
  TempDir dir;
  std::string garbage;
  // Only the alias length is checked: whatever the bytes, a field keeps at most 49 characters.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 37) % 256);
  const Chain g = Read(dir, garbage);
  EXPECT_LE(FieldText(g.UserAlias).size(), 49u);
  const Chain z = Read(dir, "5\r\nAL\x1AICE\r\n");
  EXPECT_EQ(FieldText(z.UserAlias), "AL");
  EXPECT_EQ(FieldText(z.UserRealName), "");
}

TEST(ReadChain, TodaysHostFileInLowerCase) {
  TempDir dir;
  std::ifstream sample(std::string(CORKWALL_SAMPLES) + "/wwiv5-chain.txt", std::ios::binary);
  ASSERT_TRUE(sample);
  // The sample is stored in lower case and read back through the upper-case name.
  dir.Write("chain.txt", std::string(std::istreambuf_iterator<char>(sample), {}));
  Chain c{};
  ASSERT_TRUE(ReadChain(c, dir / "CHAIN.TXT"));
  EXPECT_EQ(c.UserNumber, 7);
  EXPECT_EQ(FieldText(c.UserAlias), "NIGHTOWL");
  EXPECT_EQ(FieldText(c.UserLastOn), "11/30/26");
  EXPECT_EQ(c.UserSL, 60);
  EXPECT_TRUE(c.ANSI);
  EXPECT_EQ(FieldText(c.SysBaud), "38400") << "the CR LF line reads like the LF ones";
  EXPECT_EQ(SysopLogPath(c), "/srv/bbs/gfiles/inst-001.log");
  EXPECT_EQ(FieldText(c.SysName), "Harbour Lights BBS");
  EXPECT_EQ(FieldText(c.SysSysop), "Old Salt");
  EXPECT_EQ(c.SecondsLeft, 2710) << "line 16, \"    2710.00\"";
  // A file that does not exist makes ReadChain return false.
  EXPECT_FALSE(ReadChain(c, dir / "NOCHAIN.TXT"));
}

}  // namespace
}  // namespace cork
