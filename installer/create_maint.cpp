// The tracking files on the first run: each gets the line 1 appended (an existing file keeps what
// it holds; a new one made by root belongs to the directory's owner).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config.h"
#include "files.h"
#include "installer.h"
#include "screen/terminal.h"
#include "tracking.h"

namespace cork::inst {

namespace {

// Appends the line 1; a file made anew by root goes to the directory's owner and group, so that
// the door, run by the BBS's account, can append to it. Run as root, a link another account planted
// is not followed (the file counts as one that cannot be opened).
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

}  // namespace

void CreateMaint() {
  screen::ConsoleWrite("Creating BULLETIN.CHK\n\n");
  if (!AppendFirstLine(kBulletinChk))
    screen::ConsoleWrite("Can't Open BULLETIN.CHK!!!\n\nPlease Correct the problem.\n\n");
  screen::ConsoleWrite("Creating INTRO.CHK\n\n");
  if (!AppendFirstLine(kIntroChk))
    screen::ConsoleWrite("Can't Open INTRO.CHK!!!\n\nPlease Correct the problem.\n\n");
}

}  // namespace cork::inst
