// Loading the configuration at start, or creating it with the defaults on the first run (no
// BULLETIN.CFG). A BULLETIN.CFG longer than 40 records loads its first 40; a TopBul outside 0 to 40
// is taken as 0 or 40, the nearer end, so the list screens only ever see slots that exist. The
// colour numbers are taken as stored: the colour screen shows no sample for a number outside 1-6.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files.h"
#include "installer.h"
#include "screen/terminal.h"

namespace cork::inst {

int exist(std::string_view name) {
  struct stat st;
  return ::stat(ResolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

namespace {

UniqueFd CreateFile(std::string_view name) {
  return UniqueFd(::open(ResolvePath(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
}

void CreateConfig(Config& config) {
  screen::ClearConsole();
  screen::ConsoleWrite("BULLETIN.CFG Not Found.\nStand By While Creation Takes Place");
  {
    UniqueFd fd = CreateFile(kBulletinCfg);
    if (!fd) fatalerror("Can't WRITE configuration to BULLETIN.CFG\n\n");
    for (const BulletinRec& record : config.BulData) {
      WriteAll(fd.get(), {reinterpret_cast<const char*>(&record), sizeof record});
      screen::ConsoleWrite(".");
    }
    config.TopBul = 0;
    config.colors = kDefaultColors;
    screen::ConsoleWrite("\n\n");
  }
  UniqueFd fd = CreateFile(kGenbulCfg);
  if (!fd) fatalerror("Can't WRITE configuration to GENBUL.CFG\n\n");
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
  if (!ReadBulletinTable(config)) fatalerror("Can't READ configuration from BULLETIN.CFG\n\n");
  if (!ReadGenInfo(config)) fatalerror("Can't READ configuration from GENBUL.CFG\n\n");
}

}  // namespace cork::inst
