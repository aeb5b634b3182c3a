#include "config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "temp_dir.h"

namespace cork {
namespace {

using testing::TempDir;

std::string Bytes(const void* p, std::size_t n) { return {static_cast<const char*>(p), n}; }

// A table whose every byte is different from zero, so partial reads show.
Config PatternedConfig() {
  Config config;
  auto* bytes = reinterpret_cast<unsigned char*>(config.BulData);
  for (std::size_t i = 0; i < sizeof config.BulData; ++i) bytes[i] = static_cast<unsigned char>(1 + i % 251);
  return config;
}

TEST(GenInfoDefaults, AreTheFirstRunRecordByteForByte) {
  const GenInfoRec g = DefaultGenInfo();
  std::string expected = std::string("\0\0\3\0\6\0\1\0\2\0\5\0\4\0", 14) + std::string("Y\0Y\0Y\0", 6);
  std::string name = "C:\\WWIV\\CORKHOME\\BULINTRO";
  expected += name + std::string(41 - name.size(), '\0');
  expected += std::string("01/01/91\0", 9);
  ASSERT_EQ(expected.size(), 70u);
  EXPECT_EQ(Bytes(&g, sizeof g), expected);
}

TEST(Le16, IsLittleEndianAndSigned) {
  Le16 v{};
  v.set(-2);
  EXPECT_EQ(Bytes(v.bytes, 2), "\xFE\xFF");
  v.set(0x1234);
  EXPECT_EQ(Bytes(v.bytes, 2), "\x34\x12");
  EXPECT_EQ(v.get(), 0x1234);
}

TEST(Fields, SetFieldCutsAndTerminatesFieldTextStopsAtTerminatorOrEnd) {
  BulletinRec rec{};
  SetField(rec.BulTitle, std::string(60, 'T'));
  EXPECT_EQ(rec.BulTitle[60], '\0');
  EXPECT_EQ(FieldText(rec.BulTitle), std::string(60, 'T'));
  SetField(rec.BulTitle, std::string(99, 'U'));  // cut to 60, never past the field
  EXPECT_EQ(FieldText(rec.BulTitle), std::string(60, 'U'));
  EXPECT_EQ(rec.BulPath[0], '\0') << "the next field is untouched";
  SetField(rec.BulTitle, "short");  // the tail of the longer text stays behind the terminator
  EXPECT_EQ(FieldText(rec.BulTitle), "short");
  EXPECT_EQ(rec.BulTitle[6], 'U');
  std::memset(rec.BulDate, 'D', sizeof rec.BulDate);  // no terminator at all
  EXPECT_EQ(FieldText(rec.BulDate), "DDDDDDDDD");
  rec.BulRead[0] = 'y';
  EXPECT_FALSE(IsYes(rec.BulRead));
  rec.BulRead[0] = 'Y';
  EXPECT_TRUE(IsYes(rec.BulRead));
}

TEST(ReadBulletinTable, FileCutAtEveryLengthFillsOnlyTheLeadingBytes) {
  TempDir dir;
  const Config full = PatternedConfig();
  const std::string all = Bytes(full.BulData, sizeof full.BulData);
  for (std::size_t len = 0; len <= all.size(); len += (len < 300 ? 1 : 37)) {
    dir.Write("BULLETIN.CFG", all.substr(0, len));
    Config config;
    ASSERT_TRUE(ReadBulletinTable(config, dir / "BULLETIN.CFG"));
    const std::string got = Bytes(config.BulData, sizeof config.BulData);
    ASSERT_EQ(got.substr(0, len), all.substr(0, len)) << len;
    ASSERT_EQ(got.substr(len), std::string(all.size() - len, '\0')) << len;
  }
}

TEST(ReadBulletinTable, IgnoresRecordsBeyondTheFortiethAndReportsAMissingFile) {
  TempDir dir;
  const Config full = PatternedConfig();
  dir.Write("BULLETIN.CFG", Bytes(full.BulData, sizeof full.BulData) + std::string(124, 'X'));
  Config config;
  ASSERT_TRUE(ReadBulletinTable(config, dir / "BULLETIN.CFG"));
  EXPECT_EQ(0, std::memcmp(config.BulData, full.BulData, sizeof full.BulData));
  EXPECT_FALSE(ReadBulletinTable(config, dir / "NOPE.CFG"));
}

TEST(ReadGenInfo, ShortFileGivesCountAndColoursAndEmptyTexts) {
  TempDir dir;
  dir.Write("GENBUL.CFG", std::string("\x03\0\1\0\2\0\3\0\4\0\5\0\6\0", 14));
  Config config;
  ASSERT_TRUE(ReadGenInfo(config, dir / "GENBUL.CFG"));
  EXPECT_EQ(config.TopBul, 3);
  EXPECT_EQ(config.colors.NameClr, 1);
  EXPECT_EQ(config.colors.TitleClr, 6);
  EXPECT_EQ(FieldText(config.GenInfo.IntroName), "");
  EXPECT_FALSE(IsYes(config.GenInfo.WriteLog));
}

TEST(ReadGenInfo, TakesTopBulWithinZeroToForty) {
  TempDir dir;
  for (const auto& [stored, taken] : {std::pair{-5, 0}, {32767, 40}, {40, 40}, {0, 0}, {41, 40}, {-32768, 0}}) {
    GenInfoRec g = DefaultGenInfo();
    g.TopBul.set(static_cast<std::int16_t>(stored));
    dir.Write("GENBUL.CFG", Bytes(&g, sizeof g));
    Config config;
    ASSERT_TRUE(ReadGenInfo(config, dir / "GENBUL.CFG"));
    EXPECT_EQ(config.TopBul, taken) << stored;
    EXPECT_EQ(config.GenInfo.TopBul.get(), stored) << "the record itself keeps what was stored";
  }
}

TEST(WriteConfig, WritesAllFortySlotsAndTheWorkingValues) {
  TempDir dir;
  Config config = PatternedConfig();
  config.GenInfo = DefaultGenInfo();
  config.TopBul = 2;
  config.colors = {6, 5, 4, 3, 2, 1};
  StoreWorkingValues(config);
  ASSERT_EQ(WriteConfig(config, dir / "BULLETIN.CFG", dir / "GENBUL.CFG"), SaveResult::saved);
  EXPECT_EQ(dir.Read("BULLETIN.CFG"), Bytes(config.BulData, sizeof config.BulData));
  Config back;
  ASSERT_TRUE(ReadGenInfo(back, dir / "GENBUL.CFG"));
  EXPECT_EQ(back.TopBul, 2);
  EXPECT_EQ(back.colors.NameClr, 6);
  EXPECT_EQ(back.colors.TitleClr, 1);
  EXPECT_EQ(dir.Read("GENBUL.CFG").size(), 70u);
}

TEST(WriteConfig, AFailureLeavesBothOldFilesAsTheyWere) {
  TempDir dir;
  dir.Write("BULLETIN.CFG", "old table");
  dir.Write("GENBUL.CFG", "old settings");
  Config config = PatternedConfig();
  // The settings cannot be written (their directory does not exist): the table must not change.
  EXPECT_EQ(WriteConfig(config, dir / "BULLETIN.CFG", dir / "missing/GENBUL.CFG"), SaveResult::genbul_cfg_failed);
  EXPECT_EQ(WriteConfig(config, dir / "missing/BULLETIN.CFG", dir / "GENBUL.CFG"), SaveResult::bulletin_cfg_failed);
  EXPECT_EQ(dir.Read("BULLETIN.CFG"), "old table");
  EXPECT_EQ(dir.Read("GENBUL.CFG"), "old settings");
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(entries, 2) << "no temporary file is left behind";
}

TEST(WriteConfig, ReplacesAFileWhoseNameDiffersInCase) {
  TempDir dir;
  dir.Write("bulletin.cfg", "old");
  dir.Write("genbul.cfg", "old");
  Config config;
  ASSERT_EQ(WriteConfig(config, dir / "BULLETIN.CFG", dir / "GENBUL.CFG"), SaveResult::saved);
  EXPECT_EQ(dir.Read("bulletin.cfg").size(), 4960u);
  EXPECT_EQ(dir.Read("genbul.cfg").size(), 70u);
  EXPECT_FALSE(dir.Exists("BULLETIN.CFG"));
}

}  // namespace
}  // namespace cork
