// Reading and writing BULLETIN.CFG and GENBUL.CFG.
#include "config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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

// A file written beside its final name and renamed over it once complete.
struct PendingFile {
  std::string final_name;
  std::string temp_name;

  ~PendingFile() {
    if (!temp_name.empty()) ::unlink(temp_name.c_str());
  }

  // Writes `bytes` to a new temporary file in the final name's directory and flushes it to disk.
  bool Write(std::string_view path, const void* bytes, std::size_t size) {
    final_name = ResolvePath(path);
    std::string pattern = final_name + ".XXXXXX";
    UniqueFd fd(::mkstemp(pattern.data()));
    if (!fd) return false;
    temp_name = pattern;
    // Keep the old file's permissions; a new file gets what the umask leaves of 0666.
    struct stat st;
    mode_t mode;
    if (::stat(final_name.c_str(), &st) == 0) {
      mode = st.st_mode & 07777;
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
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
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

}  // namespace

SaveResult WriteConfig(const Config& config, std::string_view bulletin_path, std::string_view genbul_path) {
  PendingFile bulletins, general;
  if (!bulletins.Write(bulletin_path, config.BulData, sizeof config.BulData))
    return SaveResult::bulletin_cfg_failed;
  if (!general.Write(genbul_path, &config.GenInfo, sizeof config.GenInfo))
    return SaveResult::genbul_cfg_failed;
  if (!bulletins.Commit()) return SaveResult::bulletin_cfg_failed;
  if (!general.Commit()) return SaveResult::genbul_cfg_failed;
  SyncDirectoryOf(bulletins.final_name);
  return SaveResult::saved;
}

}  // namespace cork
