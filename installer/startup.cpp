// Start-up and first run: the terminal checked and prepared, the configuration loaded, or created
// with the defaults (both configuration files and the tracking files) when BULLETIN.CFG is missing.
//
// Curses itself starts with the first window, so the first run's console texts stand on the plain
// console. A BULLETIN.CFG longer than 40 records loads its first 40; a TopBul outside 0 to 40 is
// taken as 0 or 40, the nearer end, so the list screens only ever see slots that exist. The colour
// numbers are taken as stored: the colour screen shows no sample for a number outside 1-6.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "config.h"
#include "files.h"
#include "installer.h"
#include "screen/terminal.h"
#include "tracking.h"

namespace cork::inst {

// The size check (80x24 at least; a terminal that cannot place its cursor is refused as an unknown
// one) and the terminal's restoration on every way out.
bool setup() {
  int rows = 0, cols = 0;
  switch (screen::CheckScreenSize(rows, cols)) {
    case screen::SizeCheck::ok:
      break;
    case screen::SizeCheck::not_a_terminal:
      std::fputs("CORKINST must be run on a terminal.\n", stdout);
      return false;
    case screen::SizeCheck::unknown_terminal:
      std::fputs("CORKINST does not know this terminal: set TERM to its type (for example xterm or linux).\n",
                 stdout);
      return false;
    case screen::SizeCheck::too_small:
      std::fprintf(stdout, "CORKINST needs a screen of %d columns and %d rows.\nThis one has %d columns and %d rows.\n",
                   screen::kScreenCols, screen::kMinRows, cols, rows);
      return false;
  }
  screen::InstallSignalHandlers();
  return true;
}

int exist(std::string_view name) {
  struct stat st;
  return ::stat(ResolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

namespace {

// Appends the line 1 to a tracking file (an existing file keeps what it holds); a file made anew
// by root goes to the directory's owner and group, so that the door, run by the BBS's account, can
// append to it. Run as root, a link another account planted is not followed (the file counts as
// one that cannot be opened).
bool AppendFirstLine(std::string_view name) {
  if (!LinksTrusted(name)) return false;
  const std::string path = RealConfigFile(name);
  struct stat st;
  const bool existed = ::lstat(path.c_str(), &st) == 0;
  if (!AppendNumber(name, 1)) return false;
  if (!existed) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode)) GiveToDirectoryOwner(fd.get(), path);
  }
  return true;
}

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

void CreateMaint() {
  screen::ConsoleWrite("Creating BULLETIN.CHK\n\n");
  if (!AppendFirstLine(kBulletinChk))
    screen::ConsoleWrite("Can't Open BULLETIN.CHK!!!\n\nPlease Correct the problem.\n\n");
  screen::ConsoleWrite("Creating INTRO.CHK\n\n");
  if (!AppendFirstLine(kIntroChk))
    screen::ConsoleWrite("Can't Open INTRO.CHK!!!\n\nPlease Correct the problem.\n\n");
}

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
