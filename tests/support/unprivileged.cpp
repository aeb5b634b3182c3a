// Gives up root at start-up for the test binaries that link it; see unprivileged.h.
#include "unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace cork::testing {

namespace {

namespace fs = std::filesystem;

// The programs under test; CORKWALL_BIN also holds the test binaries, which are not needed.
constexpr const char* kPrograms[] = {"CORKDOOR", "CORKRSET", "CORKINST", "corkwall-door", "corkdoor-wwiv"};

bool g_gave_up_root = false;
std::string g_stage;  // the copies, owned by `nobody`; removed when the process ends

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::_Exit(2);
}

// Copies `from` (a file, a symbolic link or a directory tree) to `to`, giving each copy to `uid`.
void CopyFor(const fs::path& from, const fs::path& to, uid_t uid, gid_t gid) {
  std::error_code error;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  if (error) Fail(("copying " + from.string()).c_str());
  if (fs::is_directory(fs::symlink_status(to)))
    for (auto entry = fs::recursive_directory_iterator(to); entry != fs::recursive_directory_iterator(); ++entry)
      if (::lchown(entry->path().c_str(), uid, gid) != 0) Fail("lchown");
  if (::lchown(to.c_str(), uid, gid) != 0) Fail("lchown");
}

void RemoveStage() {
  if (g_stage.empty()) return;
  std::error_code ignored;
  fs::remove_all(g_stage, ignored);
}

void GiveUpRoot() {
  if (::geteuid() != 0) return;
  const passwd* nobody = ::getpwnam("nobody");
  const uid_t uid = nobody ? nobody->pw_uid : 65534;
  const gid_t gid = nobody ? nobody->pw_gid : 65534;

  char stage[] = "/tmp/corkwall-unprivileged-XXXXXX";
  if (!::mkdtemp(stage)) Fail("mkdtemp");
  g_stage = stage;
  if (::chmod(stage, 0755) != 0 || ::chown(stage, uid, gid) != 0) Fail("preparing the copies' directory");
  if (const char* bin = std::getenv("CORKWALL_BIN")) {
    const fs::path staged_bin = fs::path(stage) / "bin";
    fs::create_directory(staged_bin);
    if (::chown(staged_bin.c_str(), uid, gid) != 0) Fail("chown");
    for (const char* name : kPrograms) {
      const fs::path program = fs::path(bin) / name;
      std::error_code error;
      if (fs::symlink_status(program, error).type() == fs::file_type::not_found) continue;
      CopyFor(program, staged_bin / name, uid, gid);
    }
    ::setenv("CORKWALL_BIN", staged_bin.c_str(), 1);
  }
#ifdef CORKWALL_TEST_DATA
  CopyFor(CORKWALL_TEST_DATA, fs::path(stage) / "data", uid, gid);
#endif
  if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) Fail("giving up root");
  if (::setuid(0) == 0) Fail("root could be taken back");
  if (::chdir(stage) != 0) Fail("chdir");  // the build directory may be closed to `nobody`
  std::atexit(RemoveStage);
  g_gave_up_root = true;
}

// Runs before main, so before GoogleTest lists or runs a single test.
const bool g_started = (GiveUpRoot(), true);

}  // namespace

bool GaveUpRoot() { return g_gave_up_root; }

std::string SamplePath(const std::string& name) {
  (void)g_started;
#ifdef CORKWALL_TEST_DATA
  if (g_gave_up_root) return g_stage + "/data/" + name;
  return std::string(CORKWALL_TEST_DATA) + "/" + name;
#else
  return name;
#endif
}

}  // namespace cork::testing
