/*
 * Tests the configuration pair in temporary directories, comparing records byte for byte with what
 * the files hold. The read tests check that cut or oversized files fill only the bytes they reach
 * and that TopBul is clamped in the working copy alone. The save tests check the
 * temporary-file-and-rename path: failures leave the old files, links are followed and kept, and
 * owner and mode carry over. A saver thread racing ReadConfig, and a lock held by the test itself,
 * check that the directory locks keep each read consistent and only delay a reader. Owner checks
 * run fully only as root.
 */
#include "config.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

#include "temp_dir.h"

namespace cork {
namespace {

using testing::TempDir;

// Copies raw memory into a string so that whole records compare byte for byte.
std::string Bytes(const void* p, std::size_t n) { return {static_cast<const char*>(p), n}; }

// A table whose every byte is different from zero, so partial reads show.
Config PatternedConfig() {
  Config config;
  auto* bytes = reinterpret_cast<unsigned char*>(config.BulData);
  // Each byte gets 1 + i % 251, in 1 to 251 and never zero; for example i = 250 gives 251 and i =
  // 251 gives 1. A byte the read does not reach keeps its zero and stands out.
  for (std::size_t i = 0; i < sizeof config.BulData; ++i) bytes[i] = static_cast<unsigned char>(1 + i % 251);
  return config;
}

TEST(GenInfoDefaults, AreTheFirstRunRecordByteForByte) {
  const GenInfoRec g = DefaultGenInfo();
  // The first 14 bytes are seven little-endian 16-bit values: TopBul 0, then the colours 3, 6, 1,
  // 2, 5, 4 of kDefaultColors. After them come three two-byte "Y" fields.
  std::string expected = std::string("\0\0\3\0\6\0\1\0\2\0\5\0\4\0", 14) + std::string("Y\0Y\0Y\0", 6);
  std::string name = "C:\\WWIV\\CORKHOME\\BULINTRO";
  // The intro name is padded with zeros to its 41-byte field.
  expected += name + std::string(41 - name.size(), '\0');
  expected += std::string("01/01/91\0", 9);
  // 14 + 6 + 41 + 9 = 70 bytes, the size of the record.
  ASSERT_EQ(expected.size(), 70u);
  EXPECT_EQ(Bytes(&g, sizeof g), expected);
}

TEST(Le16, IsLittleEndianAndSigned) {
  Le16 v{};
  v.set(-2);
  // -2 in two's complement, low byte first, is FE FF.
  EXPECT_EQ(Bytes(v.bytes, 2), "\xFE\xFF");
  v.set(0x1234);
  EXPECT_EQ(Bytes(v.bytes, 2), "\x34\x12");
  EXPECT_EQ(v.get(), 0x1234);
}

TEST(Fields, SetFieldCutsAndTerminatesFieldTextStopsAtTerminatorOrEnd) {
  BulletinRec rec{};
  SetField(rec.BulTitle, std::string(60, 'T'));
  // A 60-character text fits with its terminator at index 60, so the title field holds at least 61
  // bytes.
  EXPECT_EQ(rec.BulTitle[60], '\0');
  EXPECT_EQ(FieldText(rec.BulTitle), std::string(60, 'T'));
  SetField(rec.BulTitle, std::string(99, 'U'));  // cut to 60, never past the field
  EXPECT_EQ(FieldText(rec.BulTitle), std::string(60, 'U'));
  EXPECT_EQ(rec.BulPath[0], '\0') << "the next field is untouched";
  SetField(rec.BulTitle, "short");  // the tail of the longer text stays behind the terminator
  EXPECT_EQ(FieldText(rec.BulTitle), "short");
  // "short" and its terminator cover indices 0 to 5 only, so index 6 still holds a 'U' from the
  // 99-character write.
  EXPECT_EQ(rec.BulTitle[6], 'U');
  std::memset(rec.BulDate, 'D', sizeof rec.BulDate);  // no terminator at all
  // Without a terminator the whole 9-byte field is returned.
  EXPECT_EQ(FieldText(rec.BulDate), "DDDDDDDDD");
  rec.BulRead[0] = 'y';
  // Only an upper-case 'Y' counts as yes.
  EXPECT_FALSE(IsYes(rec.BulRead));
  rec.BulRead[0] = 'Y';
  EXPECT_TRUE(IsYes(rec.BulRead));
}

TEST(ReadBulletinTable, FileCutAtEveryLengthFillsOnlyTheLeadingBytes) {
  TempDir dir;
  const Config full = PatternedConfig();
  const std::string all = Bytes(full.BulData, sizeof full.BulData);
  // Every length up to 300 is tried, which covers each cut inside the first two 124-byte records
  // and into the third; after that the length steps by 37 (300, 337 ...) while it stays within the
  // table.
  for (std::size_t len = 0; len <= all.size(); len += (len < 300 ? 1 : 37)) {
    dir.Write("BULLETIN.CFG", all.substr(0, len));
    Config config;
    ASSERT_TRUE(ReadBulletinTable(config, dir / "BULLETIN.CFG"));
    const std::string got = Bytes(config.BulData, sizeof config.BulData);
    ASSERT_EQ(got.substr(0, len), all.substr(0, len)) << len;
    // Bytes past the cut stay zero, as the default-initialised Config left them.
    ASSERT_EQ(got.substr(len), std::string(all.size() - len, '\0')) << len;
  }
}

TEST(ReadBulletinTable, IgnoresRecordsBeyondTheFortiethAndReportsAMissingFile) {
  TempDir dir;
  const Config full = PatternedConfig();
  // The 124 'X' bytes make one whole 41st record, which must not reach the table.
  dir.Write("BULLETIN.CFG", Bytes(full.BulData, sizeof full.BulData) + std::string(124, 'X'));
  Config config;
  ASSERT_TRUE(ReadBulletinTable(config, dir / "BULLETIN.CFG"));
  EXPECT_EQ(0, std::memcmp(config.BulData, full.BulData, sizeof full.BulData));
  EXPECT_FALSE(ReadBulletinTable(config, dir / "NOPE.CFG"));
}

TEST(ReadGenInfo, ShortFileGivesCountAndColoursAndEmptyTexts) {
  TempDir dir;
  // Fourteen bytes give TopBul 3 and the colours 1 to 6; every text field past them stays zero, so
  // it reads as empty and not yes.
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
  // The pairs reach past both ends of 0 to 40, including both extremes of int16, and sit on the
  // bounds themselves.
  for (const auto& [stored, taken] : {std::pair{-5, 0}, {32767, 40}, {40, 40}, {0, 0}, {41, 40}, {-32768, 0}}) {
    GenInfoRec g = DefaultGenInfo();
    g.TopBul.set(static_cast<std::int16_t>(stored));
    dir.Write("GENBUL.CFG", Bytes(&g, sizeof g));
    Config config;
    ASSERT_TRUE(ReadGenInfo(config, dir / "GENBUL.CFG"));
    EXPECT_EQ(config.TopBul, taken) << stored;
    // The clamp applies only to the working copy; the record keeps the stored value.
    EXPECT_EQ(config.GenInfo.TopBul.get(), stored) << "the record itself keeps what was stored";
  }
}

TEST(WriteConfig, WritesAllFortySlotsAndTheWorkingValues) {
  TempDir dir;
  Config config = PatternedConfig();
  config.GenInfo = DefaultGenInfo();
  config.TopBul = 2;
  config.colors = {6, 5, 4, 3, 2, 1};
  // Without this step the file would hold DefaultGenInfo's TopBul 0 and default colours, not 2 and
  // 6 to 1.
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
  // Only the two old files remain, because each PendingFile's destructor unlinks its unused
  // temporary file.
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(entries, 2) << "no temporary file is left behind";
}

TEST(WriteConfig, ReplacesAFileWhoseNameDiffersInCase) {
  TempDir dir;
  dir.Write("bulletin.cfg", "old");
  dir.Write("genbul.cfg", "old");
  Config config;
  ASSERT_EQ(WriteConfig(config, dir / "BULLETIN.CFG", dir / "GENBUL.CFG"), SaveResult::saved);
  // The existing lower-case files receive the full 4960- and 70-byte contents.
  EXPECT_EQ(dir.Read("bulletin.cfg").size(), 4960u);
  EXPECT_EQ(dir.Read("genbul.cfg").size(), 70u);
  EXPECT_FALSE(dir.Exists("BULLETIN.CFG"));
}

// A configuration whose every part carries one mark: the titles of its `count` bulletins and the
// intro name. A reader that got the table of one save and the settings of another sees two marks.
Config Marked(char mark, int count) {
  Config config;
  config.GenInfo = DefaultGenInfo();
  // Only the first `count` titles carry the mark; with count 1 the second title stays empty.
  for (int i = 0; i < count; ++i) SetField(config.BulData[i].BulTitle, std::string(1, mark));
  SetField(config.GenInfo.IntroName, std::string(1, mark));
  config.TopBul = static_cast<std::int16_t>(count);
  StoreWorkingValues(config);
  return config;
}

TEST(ConfigPair, AReaderNeverSeesTheTableOfOneSaveWithTheSettingsOfAnother) {
  // The files live in a shared directory; the saves go through a node directory's links to them,
  // the reads straight to the files: one lock all the same, on the directory that holds them.
  TempDir dir;
  std::filesystem::create_directory(dir / "shared");
  std::filesystem::create_directory(dir / "node");
  // One link is relative and the other absolute, so both kinds must lead the lock to the shared
  // directory.
  std::filesystem::create_symlink("../shared/BULLETIN.CFG", dir / "node/BULLETIN.CFG");
  std::filesystem::create_symlink(dir / "shared/GENBUL.CFG", dir / "node/GENBUL.CFG");
  // a marks one bulletin with TopBul 1; b marks two with TopBul 2.
  const Config a = Marked('A', 1), b = Marked('B', 2);
  ASSERT_EQ(WriteConfig(a, dir / "node/BULLETIN.CFG", dir / "node/GENBUL.CFG"), SaveResult::saved);
  std::atomic<bool> done{false};
  std::atomic<int> failed_saves{0};
  std::thread saver([&] {
    // Even i saves b and odd i saves a, so consecutive saves always change every mark.
    for (int i = 0; i < 80; ++i)
      if (WriteConfig(i % 2 ? a : b, dir / "node/BULLETIN.CFG", dir / "node/GENBUL.CFG") != SaveResult::saved)
        ++failed_saves;
    done = true;
  });
  long reads = 0, mismatched = 0;
  while (!done) {
    Config config;
    ASSERT_EQ(ReadConfig(config, dir / "shared/BULLETIN.CFG", dir / "shared/GENBUL.CFG"), ReadResult::read);
    ++reads;
    const char table = config.BulData[0].BulTitle[0], general = config.GenInfo.IntroName[0];
    const char second = config.BulData[1].BulTitle[0];
    // A consistent read has one mark throughout. For example, b's table with a's settings shows
    // 'B' against 'A', and TopBul 1 against a second title 'B'.
    if (table != general || config.TopBul != (table == 'A' ? 1 : 2) || second != (table == 'A' ? '\0' : 'B'))
      ++mismatched;
  }
  saver.join();
  EXPECT_EQ(failed_saves, 0);
  EXPECT_EQ(mismatched, 0) << "in " << reads << " reads";
  // The reader must have run more times than there were saves.
  EXPECT_GT(reads, 80);
  // Saving through the link replaces the target file and leaves the link itself in place.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "node/BULLETIN.CFG"));
}

// A lock on the configuration's directory that someone keeps (another account, on purpose) delays a
// reader by its patience only, then the reader goes on without it and still reads the pair.
TEST(ConfigPair, ALockKeptByAnotherDoesNotHoldTheReaderUp) {
  TempDir dir;
  Config saved = PatternedConfig();
  saved.GenInfo = DefaultGenInfo();
  ASSERT_EQ(WriteConfig(saved, dir / "BULLETIN.CFG", dir / "GENBUL.CFG"), SaveResult::saved);
  // The test itself holds the exclusive lock for the whole read, so the reader's shared lock can
  // only give up after its default 2000 ms patience.
  const ConfigLock kept({dir / "BULLETIN.CFG"}, true);
  std::atomic<bool> done{false};
  Config read;
  std::thread reader([&] {
    EXPECT_EQ(ReadConfig(read, dir / "BULLETIN.CFG", dir / "GENBUL.CFG"), ReadResult::read);
    done = true;
  });
  // The test polls for up to 300 × 100 ms = 30 s before declaring that the reader hung.
  for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(done) << "the reader still waits for the kept lock after 30 s";
  reader.join();
  // Going on without the lock, the reader still gets the saved table intact.
  EXPECT_EQ(Bytes(read.BulData, sizeof read.BulData), Bytes(saved.BulData, sizeof saved.BulData));
}

TEST(WriteConfig, AFailedSecondRenameLeavesBothOldFiles) {
  // GENBUL.CFG replaced by a directory: the settings cannot be renamed over it once the table is
  // in place, and the old table must come back.
  TempDir dir;
  // The old table is a full 4960-byte table, so its exact return can be checked.
  const std::string old_table = Bytes(Marked('O', 3).BulData, kBulletinCfgSize);
  dir.Write("BULLETIN.CFG", old_table);
  ::chmod((dir / "BULLETIN.CFG").c_str(), 0640);
  // A directory in the settings' place makes their rename fail with EISDIR after the table has
  // been exchanged.
  std::filesystem::create_directory(dir / "GENBUL.CFG");
  dir.Write("GENBUL.CFG/kept", "old settings' place");
  SaveFailure why;
  EXPECT_EQ(WriteConfig(Marked('N', 1), dir / "BULLETIN.CFG", dir / "GENBUL.CFG", &why),
            SaveResult::genbul_cfg_failed);
  EXPECT_TRUE(dir.Read("BULLETIN.CFG") == old_table);
  struct stat st;
  ASSERT_EQ(::stat((dir / "BULLETIN.CFG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Read("GENBUL.CFG/kept"), "old settings' place");
  EXPECT_EQ(why.error, EISDIR);
  EXPECT_EQ(why.path, dir / "GENBUL.CFG");
  // The two entries are the restored table and the settings directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "no temporary left";

  // With no table before, none is left behind.
  TempDir fresh;
  std::filesystem::create_directory(fresh / "GENBUL.CFG");
  // With no table before, the newly renamed table is unlinked when the settings fail.
  EXPECT_EQ(WriteConfig(Marked('N', 1), fresh / "BULLETIN.CFG", fresh / "GENBUL.CFG"), SaveResult::genbul_cfg_failed);
  EXPECT_FALSE(fresh.Exists("BULLETIN.CFG"));
  // Only the settings directory remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fresh.path()), {}), 1);
}

TEST(WriteConfig, WritesThroughSymbolicLinksAndKeepsThem) {
  TempDir dir;
  std::filesystem::create_directory(dir / "shared");
  std::filesystem::create_directory(dir / "node");
  dir.Write("shared/BULLETIN.CFG", "old table");
  // BULLETIN.CFG: a link to a link to the file; GENBUL.CFG: a link to a file not made yet.
  std::filesystem::create_symlink("../shared/BULLETIN.CFG", dir / "node/TABLE.LNK");
  std::filesystem::create_symlink("TABLE.LNK", dir / "node/BULLETIN.CFG");
  std::filesystem::create_symlink(dir / "shared/GENBUL.CFG", dir / "node/GENBUL.CFG");
  const Config config = Marked('L', 2);
  ASSERT_EQ(WriteConfig(config, dir / "node/BULLETIN.CFG", dir / "node/GENBUL.CFG"), SaveResult::saved);
  // All three links survive, and the writes went to the files they lead to.
  for (const char* link : {"node/BULLETIN.CFG", "node/TABLE.LNK", "node/GENBUL.CFG"})
    EXPECT_TRUE(std::filesystem::is_symlink(dir / link)) << link;
  EXPECT_TRUE(dir.Read("shared/BULLETIN.CFG") == Bytes(config.BulData, kBulletinCfgSize));
  EXPECT_EQ(dir.Read("shared/GENBUL.CFG"), Bytes(&config.GenInfo, sizeof config.GenInfo));
  // The shared directory holds just the two files, with no temporaries left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "shared"), {}), 2) << "no temporary left";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "node"), {}), 3);
}

TEST(WriteConfig, KeepsEachFilesOwnerGroupAndMode) {
  TempDir dir;
  dir.Write("BULLETIN.CFG", "old");
  dir.Write("GENBUL.CFG", "old");
  ::chmod((dir / "BULLETIN.CFG").c_str(), 0600);
  ::chmod((dir / "GENBUL.CFG").c_str(), 0644);
  const bool root = ::geteuid() == 0;
  // 65534 is the id this test treats as the BBS's account.
  constexpr uid_t kNobody = 65534;
  if (root) {
    // Files of the BBS's account, saved by root.
    ASSERT_EQ(::chown((dir / "BULLETIN.CFG").c_str(), kNobody, kNobody), 0);
    // The group of the settings file differs from its owner, so owner and group are checked
    // separately.
    ASSERT_EQ(::chown((dir / "GENBUL.CFG").c_str(), kNobody, 0), 0);
  }
  ASSERT_EQ(WriteConfig(Marked('M', 1), dir / "BULLETIN.CFG", dir / "GENBUL.CFG"), SaveResult::saved);
  struct stat table, general;
  ASSERT_EQ(::stat((dir / "BULLETIN.CFG").c_str(), &table), 0);
  ASSERT_EQ(::stat((dir / "GENBUL.CFG").c_str(), &general), 0);
  // The modes carry over whoever runs the test; a chmod needs no root.
  EXPECT_EQ(table.st_mode & 07777, 0600u);
  EXPECT_EQ(general.st_mode & 07777, 0644u);
  // Only root can give a file to another owner, so the rest of the test needs root.
  if (!root) GTEST_SKIP() << "owners: only root can give files away";
  EXPECT_EQ(table.st_uid, kNobody);
  EXPECT_EQ(table.st_gid, kNobody);
  EXPECT_EQ(general.st_uid, kNobody);
  EXPECT_EQ(general.st_gid, 0u);

  // New files, made by root, belong to the directory's owner and group.
  TempDir fresh;
  // With the directory owned by 65534, root's new files must receive that owner and group.
  ASSERT_EQ(::chown(fresh.path().c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(WriteConfig(Marked('M', 1), fresh / "BULLETIN.CFG", fresh / "GENBUL.CFG"), SaveResult::saved);
  for (const char* name : {"BULLETIN.CFG", "GENBUL.CFG"}) {
    struct stat st;
    ASSERT_EQ(::stat((fresh / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody) << name;
    EXPECT_EQ(st.st_gid, kNobody) << name;
  }
}

TEST(WriteConfig, AsRootALinkOfAnotherAccountToAFileOfAThirdIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  constexpr uid_t kNobody = 65534;
  // The BBS's account (nobody) owns the door directory and plants a link to a file of root's.
  TempDir dir;
  dir.Write("victim", "root's file");
  std::filesystem::create_directory(dir / "door");
  // The link is then given to 65534, the same as the directory, while its target remains root's.
  std::filesystem::create_symlink(dir / "victim", dir / "door/BULLETIN.CFG");
  ASSERT_EQ(::lchown((dir / "door/BULLETIN.CFG").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown((dir / "door").c_str(), kNobody, kNobody), 0);
  // The link's owner is neither root nor the owner of its target, so it is refused.
  EXPECT_FALSE(LinksTrusted(dir / "door/BULLETIN.CFG"));
  SaveFailure why;
  EXPECT_EQ(WriteConfig(Marked('X', 1), dir / "door/BULLETIN.CFG", dir / "door/GENBUL.CFG", &why),
            SaveResult::bulletin_cfg_failed);
  EXPECT_EQ(why.reason, kUntrustedLink);
  EXPECT_EQ(dir.Read("victim"), "root's file");
  // The failure on the table stops the save before the settings file is ever made.
  EXPECT_FALSE(dir.Exists("door/GENBUL.CFG"));
  // The same link to a file of the BBS's account, or a link root made, is followed.
  ASSERT_EQ(::chown((dir / "victim").c_str(), kNobody, kNobody), 0);
  // With the target now owned by the link's owner, the same link is trusted.
  EXPECT_TRUE(LinksTrusted(dir / "door/BULLETIN.CFG"));
  // This link is made by the test running as root, so it belongs to root and is trusted whoever
  // owns its target.
  std::filesystem::create_symlink("../victim", dir / "door/ROOTS.LNK");
  ASSERT_EQ(::chown((dir / "victim").c_str(), 0, 0), 0);
  EXPECT_TRUE(LinksTrusted(dir / "door/ROOTS.LNK"));
  // A path with no link at all is always trusted.
  EXPECT_TRUE(LinksTrusted(dir / "door/NOLINK.CFG"));
}

}  // namespace
}  // namespace cork
