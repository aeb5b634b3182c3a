// Loading the configuration at start, or creating it with the defaults on the first run (no
// BULLETIN.CFG). A BULLETIN.CFG longer than 40 records loads its first 40; a TopBul outside 0 to 40
// is taken as 0 or 40, the nearer end, so the list screens only ever see slots that exist. The
// colour numbers are taken as stored: the colour screen shows no sample for a number outside 1-6.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "files.h"
#include "installer.h"
#include "screen/terminal.h"

namespace cork::inst {

int exist(std::string_view name) {
  struct stat st;
  return ::stat(ResolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

namespace {

// Opens a configuration file for writing, created or emptied, through its links (those root may
// follow); a file made anew by root goes to the directory's owner and group. Ends the program with
// `message` and the system's reason when the file cannot be opened or is no ordinary file (a FIFO
// there never holds it up).
UniqueFd CreateFile(std::string_view name, std::string_view message) {
  const std::string path = RealConfigFile(name);
  if (!LinksTrusted(name)) fatalerror(std::string(message) + SystemReason(EPERM, path, name, kUntrustedLink) + "\n\n");
  struct stat st;
  const bool existed = ::lstat(path.c_str(), &st) == 0;
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
  if (!fd) fatalerror(std::string(message) + SystemReason(errno, path, name) + "\n\n");
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
    fatalerror(std::string(message) + SystemReason(0, path, name, "not an ordinary file") + "\n\n");
  if (!existed) GiveToDirectoryOwner(fd.get(), path);
  return fd;
}

void CreateConfig(Config& config) {
  screen::ClearConsole();
  screen::ConsoleWrite("BULLETIN.CFG Not Found.\nStand By While Creation Takes Place");
  {
    UniqueFd fd = CreateFile(kBulletinCfg, "Can't WRITE configuration to BULLETIN.CFG\n");
    for (const BulletinRec& record : config.BulData) {
      WriteAll(fd.get(), {reinterpret_cast<const char*>(&record), sizeof record});
      screen::ConsoleWrite(".");
    }
    config.TopBul = 0;
    config.colors = kDefaultColors;
    screen::ConsoleWrite("\n\n");
  }
  UniqueFd fd = CreateFile(kGenbulCfg, "Can't WRITE configuration to GENBUL.CFG\n");
  screen::ConsoleWrite("\nCreating GENBUL.CFG\n");
  config.GenInfo = DefaultGenInfo();
  WriteAll(fd.get(), {reinterpret_cast<const char*>(&config.GenInfo), sizeof config.GenInfo});
  fd.reset();
  CreateMaint();
}

}  // namespace

void GetConfig(Config& config) {
  if (!exist(kBulletinCfg)) {
    CreateConfig(config);
    return;
  }
  switch (ReadConfig(config)) {
    case ReadResult::bulletin_cfg_failed: fatalerror("Can't READ configuration from BULLETIN.CFG\n\n");
    case ReadResult::genbul_cfg_failed: fatalerror("Can't READ configuration from GENBUL.CFG\n\n");
    case ReadResult::read: break;
  }
}

}  // namespace cork::inst
