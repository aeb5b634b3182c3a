// CORKINST's Save where sysops keep their configuration: behind symbolic links, in a directory
// of the BBS's account while CORKINST runs as root, and where it cannot write.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "installer_fixture.h"

namespace cork::testing {
namespace {

constexpr uid_t kNobody = 65534;

struct Owner {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};

Owner OwnerOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {static_cast<uid_t>(-1), static_cast<gid_t>(-1), 0};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// Deletes bulletin 1 of three and saves.
void DeleteFirstAndSave(PtyScreen& s) {
  ASSERT_TRUE(s.WaitFor("Abort Installation and Exit")) << s.Dump();
  s.Type("d");
  ASSERT_TRUE(s.WaitFor("Delete Which Bulletin (1-3):")) << s.Dump();
  s.Type("1\r");
  ASSERT_TRUE(s.WaitFor("Delete Bulletin #1?")) << s.Dump();
  s.Type("y\r");
  ASSERT_TRUE(s.WaitFor("Has Been Deleted.")) << s.Dump();
  s.Type(" ");
  s.Settle();
  s.Type("S");
}

TEST_F(InstallerTest, SaveThroughSymbolicLinksWritesTheFilesTheyPointTo) {
  // A node directory whose configuration is the shared one, through links (one relative, one
  // absolute); the door reads the same files from either place.
  std::filesystem::create_directory(dir / "shared");
  std::filesystem::create_directory(dir / "node");
  Config config = ThreeBulletins();
  StoreWorkingValues(config);
  ASSERT_EQ(WriteConfig(config, dir / "shared/BULLETIN.CFG", dir / "shared/GENBUL.CFG"), SaveResult::saved);
  ::chmod((dir / "shared/GENBUL.CFG").c_str(), 0640);
  std::filesystem::create_symlink("../shared/BULLETIN.CFG", dir / "node/BULLETIN.CFG");
  std::filesystem::create_symlink(dir / "shared/GENBUL.CFG", dir / "node/GENBUL.CFG");
  PtyScreen s({.directory = dir / "node"});
  DeleteFirstAndSave(s);
  EXPECT_EQ(s.WaitExit(), 0) << s.Dump();
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "node/BULLETIN.CFG"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "node/GENBUL.CFG"));
  Config saved;
  ASSERT_EQ(ReadConfig(saved, dir / "shared/BULLETIN.CFG", dir / "shared/GENBUL.CFG"), ReadResult::read);
  EXPECT_EQ(saved.TopBul, 2);
  EXPECT_EQ(FieldText(saved.BulData[0].BulTitle), "Rules");
  EXPECT_EQ(OwnerOf(dir / "shared/GENBUL.CFG").mode, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "shared"), {}), 2) << "no temporary left";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "node"), {}), 2);
}

TEST_F(InstallerTest, RunAsRootTheFilesStayTheBbsAccounts) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  // The door directory belongs to the BBS's account (here: nobody); the sysop runs CORKINST as root.
  ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
  ::chmod(dir.path().c_str(), 0755);
  Start();  // first run: the four files made by root
  Type("E");
  EXPECT_EQ(Exit(), 0);
  for (const char* name : {"BULLETIN.CFG", "GENBUL.CFG", "BULLETIN.CHK", "INTRO.CHK"}) {
    const Owner o = OwnerOf(dir / name);
    EXPECT_EQ(o.uid, kNobody) << name;
    EXPECT_EQ(o.gid, kNobody) << name;
  }
  // The BBS's account can then save (and the door append, as it opens the same way).
  ::chmod((dir / "GENBUL.CFG").c_str(), 0600);
  Run({.unprivileged = true});
  ASSERT_TRUE(WaitShown([&] { return BarLine() >= 0; })) << screen->Dump();
  Type("S");
  EXPECT_EQ(Exit(), 0) << screen->Dump();
  // A root Save keeps the owner, group and mode of each file.
  ASSERT_EQ(::chown((dir / "BULLETIN.CFG").c_str(), kNobody, 0), 0);
  Start();
  Type("S");
  EXPECT_EQ(Exit(), 0);
  const Owner table = OwnerOf(dir / "BULLETIN.CFG"), general = OwnerOf(dir / "GENBUL.CFG");
  EXPECT_EQ(table.uid, kNobody);
  EXPECT_EQ(table.gid, 0u);
  EXPECT_EQ(general.uid, kNobody);
  EXPECT_EQ(general.gid, kNobody);
  EXPECT_EQ(general.mode, 0600u);
}

TEST_F(InstallerTest, AFailedSaveSaysWhyOnTheLineAfter) {
  WriteFiles(ThreeBulletins());
  const std::string table = dir.Read("BULLETIN.CFG"), general = dir.Read("GENBUL.CFG");
  ::chmod(dir.path().c_str(), 0555);  // the directory cannot take a new file
  Run({.unprivileged = true});
  ASSERT_TRUE(WaitShown([&] { return BarLine() >= 0; })) << screen->Dump();
  Type("S");
  EXPECT_EQ(Exit(), 1);
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(screen->Row(0).substr(0, 23), "Error in CORKINST.EXE!!") << screen->Dump();
  EXPECT_EQ(screen->Row(1).substr(0, 42), "Can't WRITE configuration to BULLETIN.CFG ") << screen->Dump();
  EXPECT_EQ(screen->Row(2).substr(0, 18), "Permission denied ") << screen->Dump();
  EXPECT_EQ(dir.Read("BULLETIN.CFG"), table);
  EXPECT_EQ(dir.Read("GENBUL.CFG"), general);
}

TEST_F(InstallerTest, RunAsRootLinksPlantedByTheBbsAccountAreNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root";
  // A first run as root in the BBS account's directory, where that account has put a tracking
  // file's link to a file of root's: the line 1 must not land there.
  TempDir outside;
  outside.Write("passwd", "root:x:0:0\n");
  ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
  std::filesystem::create_symlink(outside / "passwd", dir / "INTRO.CHK");
  ASSERT_EQ(::lchown((dir / "INTRO.CHK").c_str(), kNobody, kNobody), 0);
  Start();
  EXPECT_NE(screen->Transcript().find("Can't Open INTRO.CHK!!!"), std::string::npos);
  Type("E");
  EXPECT_EQ(Exit(), 0);
  EXPECT_EQ(outside.Read("passwd"), "root:x:0:0\n");
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");
}

}  // namespace
}  // namespace cork::testing
