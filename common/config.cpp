// Reading and writing BULLETIN.CFG and GENBUL.CFG, the pair kept together under a lock on the
// directory that holds them.
#include "config.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "files.h"

namespace cork {

bool ReadBulletinTable(Config& config, std::string_view path) {
  UniqueFd fd = OpenForReading(path);
  if (!fd) return false;
  ReadFull(fd.get(), config.BulData, sizeof config.BulData);
  return true;
}

void StoreBulletin(BulletinRec& slot, std::int16_t number, const BulletinTexts& texts) {
  slot.BulNumber.set(number);
  SetField(slot.BulTitle, texts.BulTitle);
  SetField(slot.BulPath, texts.BulPath);
  SetField(slot.MinBulSL, texts.MinBulSL);
  SetField(slot.MaxBulSL, texts.MaxBulSL);
  SetField(slot.BulDate, texts.BulDate);
  SetField(slot.BulRead, texts.BulRead);
}

std::int16_t ClampTopBul(std::int16_t stored) {
  if (stored < 0) return 0;
  if (stored > kMaxBulletins) return kMaxBulletins;
  return stored;
}

bool ReadGenInfo(Config& config, std::string_view path) {
  UniqueFd fd = OpenForReading(path);
  if (!fd) return false;
  ReadFull(fd.get(), &config.GenInfo, sizeof config.GenInfo);
  const GenInfoRec& g = config.GenInfo;
  config.TopBul = ClampTopBul(g.TopBul.get());
  config.colors = {g.NameClr.get(), g.BoxClr.get(), g.PromptClr.get(),
                   g.PunClr.get(),  g.HighClr.get(), g.TitleClr.get()};
  return true;
}

void StoreWorkingValues(Config& config) {
  GenInfoRec& g = config.GenInfo;
  const ColorRoles& c = config.colors;
  g.TopBul.set(config.TopBul);
  g.NameClr.set(c.NameClr);
  g.BoxClr.set(c.BoxClr);
  g.PromptClr.set(c.PromptClr);
  g.PunClr.set(c.PunClr);
  g.HighClr.set(c.HighClr);
  g.TitleClr.set(c.TitleClr);
}

GenInfoRec DefaultGenInfo() {
  Config config;
  config.colors = kDefaultColors;
  StoreWorkingValues(config);
  GenInfoRec& g = config.GenInfo;
  SetField(g.AskRead, "Y");
  SetField(g.WriteLog, "Y");
  SetField(g.UseIntro, "Y");
  SetField(g.IntroName, "C:\\WWIV\\CORKHOME\\BULINTRO");
  SetField(g.IntroDate, "01/01/91");
  return g;
}

namespace {

// The directory part of a path ("." for a bare name).
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void Pause(long microseconds) {
  timespec t{0, microseconds * 1000};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

long long MonotonicMicroseconds() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

// A file written beside its final name and renamed over it once complete.
struct PendingFile {
  std::string final_name;
  std::string temp_name;
  bool untrusted_link = false;

  ~PendingFile() {
    if (!temp_name.empty()) ::unlink(temp_name.c_str());
  }

  // Writes `bytes` to a new temporary file beside the file that `path` really names (through its
  // links), with that file's owner, group and mode, and flushes it to disk.
  bool Write(std::string_view path, const void* bytes, std::size_t size) {
    final_name = RealConfigFile(path);
    if (!LinksTrusted(path)) {
      errno = EPERM;
      untrusted_link = true;
      return false;
    }
    std::string pattern = final_name + ".XXXXXX";
    UniqueFd fd(::mkstemp(pattern.data()));
    if (!fd) return false;
    temp_name = pattern;
    struct stat st;
    mode_t mode;
    if (::stat(final_name.c_str(), &st) == 0) {
      // The owner and group kept where the account may give them (root always may); a mode kept
      // always.
      if (::fchown(fd.get(), st.st_uid, st.st_gid) != 0) (void)!::fchown(fd.get(), static_cast<uid_t>(-1), st.st_gid);
      mode = st.st_mode & 07777;
    } else {
      // A new file: what the umask leaves of 0666, and run as root, the directory's owner and
      // group, so that the BBS's account owns what the sysop made for it.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
      GiveToDirectoryOwner(fd.get(), final_name);
    }
    return ::fchmod(fd.get(), mode) == 0 &&
           WriteAll(fd.get(), {static_cast<const char*>(bytes), size}) && ::fsync(fd.get()) == 0;
  }

  bool Commit() {
    if (::rename(temp_name.c_str(), final_name.c_str()) != 0) return false;
    temp_name.clear();
    return true;
  }
};

void SyncDirectoryOf(const std::string& path) {
  UniqueFd fd(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

SaveResult Failed(SaveResult result, const PendingFile& file, SaveFailure* why) {
  if (why) *why = {errno, file.final_name, file.untrusted_link ? kUntrustedLink : ""};
  return result;
}

}  // namespace

std::string RealConfigFile(std::string_view path) {
  std::string name = ResolvePath(path);
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) break;
    target.resize(static_cast<std::size_t>(n));
    name = target[0] == '/' ? target : DirectoryOf(name) + "/" + target;
  }
  return name;
}

bool LinksTrusted(std::string_view path) {
  if (::geteuid() != 0) return true;
  std::vector<uid_t> link_owners;
  std::string name = ResolvePath(path);
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    link_owners.push_back(st.st_uid);
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) break;
    target.resize(static_cast<std::size_t>(n));
    name = target[0] == '/' ? target : DirectoryOf(name) + "/" + target;
  }
  if (link_owners.empty()) return true;
  struct stat st;
  if (::stat(name.c_str(), &st) != 0 && ::stat(DirectoryOf(name).c_str(), &st) != 0) return false;
  for (const uid_t owner : link_owners)
    if (owner != 0 && owner != st.st_uid) return false;
  return true;
}

void GiveToDirectoryOwner(int fd, const std::string& path) {
  if (::geteuid() != 0) return;
  struct stat dir;
  if (::stat(DirectoryOf(path).c_str(), &dir) == 0) (void)!::fchown(fd, dir.st_uid, dir.st_gid);
}

ConfigLock::ConfigLock(std::initializer_list<std::string_view> paths, bool exclusive, int patience_ms) {
  // Each directory once, in the order of its identity, so that two lockers never wait on each
  // other.
  std::vector<std::pair<std::pair<dev_t, ino_t>, UniqueFd>> dirs;
  for (const std::string_view path : paths) {
    UniqueFd fd(::open(DirectoryOf(RealConfigFile(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!fd || ::fstat(fd.get(), &st) != 0) continue;
    const auto id = std::pair{st.st_dev, st.st_ino};
    bool seen = false;
    for (const auto& d : dirs) seen = seen || d.first == id;
    if (!seen) dirs.emplace_back(id, std::move(fd));
  }
  std::sort(dirs.begin(), dirs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  // A lock held longer than any save or read takes (another account holding it on purpose) does
  // not stop the program: `patience_ms` after the start, by the clock, it goes on without.
  const long long give_up = MonotonicMicroseconds() + patience_ms * 1000LL;
  for (auto& [id, fd] : dirs) {
    for (;;) {
      if (::flock(fd.get(), operation) == 0) {
        held_.push_back(std::move(fd));
        break;
      }
      if ((errno != EWOULDBLOCK && errno != EINTR) || MonotonicMicroseconds() >= give_up) break;
      Pause(500);
    }
  }
}

ReadResult ReadConfig(Config& config, std::string_view bulletin_path, std::string_view genbul_path) {
  const ConfigLock lock({bulletin_path, genbul_path}, false);
  if (!ReadBulletinTable(config, bulletin_path)) return ReadResult::bulletin_cfg_failed;
  if (!ReadGenInfo(config, genbul_path)) return ReadResult::genbul_cfg_failed;
  return ReadResult::read;
}

SaveResult WriteConfig(const Config& config, std::string_view bulletin_path, std::string_view genbul_path,
                       SaveFailure* why) {
  PendingFile bulletins, general;
  if (!bulletins.Write(bulletin_path, config.BulData, sizeof config.BulData))
    return Failed(SaveResult::bulletin_cfg_failed, bulletins, why);
  if (!general.Write(genbul_path, &config.GenInfo, sizeof config.GenInfo))
    return Failed(SaveResult::genbul_cfg_failed, general, why);

  // Both renames under the directories' lock: a reader sees the old pair or the new one.
  const ConfigLock lock({bulletins.final_name, general.final_name}, true);
  // The table first, exchanged with the old one where there is one, so that it can go back.
  bool exchanged = false;
  if (IsRegularFile(bulletins.final_name) &&
      ::renameat2(AT_FDCWD, bulletins.temp_name.c_str(), AT_FDCWD, bulletins.final_name.c_str(), RENAME_EXCHANGE) ==
          0) {
    exchanged = true;  // the temporary name now holds the old table, removed at the end
  } else {
    const bool had_table = ::access(bulletins.final_name.c_str(), F_OK) == 0;
    if (!bulletins.Commit()) return Failed(SaveResult::bulletin_cfg_failed, bulletins, why);
    if (!had_table) bulletins.temp_name = bulletins.final_name;  // a failure below takes it away again
  }
  if (!general.Commit()) {
    const SaveResult failed = Failed(SaveResult::genbul_cfg_failed, general, why);
    // The old table back beside the old settings (a new table where there was none goes).
    if (exchanged)
      ::renameat2(AT_FDCWD, bulletins.temp_name.c_str(), AT_FDCWD, bulletins.final_name.c_str(), RENAME_EXCHANGE);
    return failed;
  }
  if (!exchanged && bulletins.temp_name == bulletins.final_name) bulletins.temp_name.clear();
  SyncDirectoryOf(bulletins.final_name);
  if (DirectoryOf(general.final_name) != DirectoryOf(bulletins.final_name)) SyncDirectoryOf(general.final_name);
  return SaveResult::saved;
}

}  // namespace cork
