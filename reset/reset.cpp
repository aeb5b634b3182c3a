// CORKRSET: starts the tracking files BULLETIN.CHK and INTRO.CHK afresh, each holding only the
// user number 1. Run by the sysop in the door's working directory; takes no arguments. The door's
// own last-visit record LASTON.CHK is left alone.
//
// Exit status: 0 when both files were started afresh, 1 when either could not be (the message
// says so).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "files.h"
#include "tracking.h"

namespace {

void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Empties the tracking file `name` (found on disk as `path`, made when missing) in place and
// writes the line 1. The file is never deleted, so a door appending at the same moment never
// fails for want of it and never writes into a file that is gone: an append made after the
// truncation stays, before or after the line 1. The open never blocks and follows no symbolic
// link; anything but an ordinary file is reported like a file that cannot be opened.
bool StartAfresh(std::string_view name, const std::string& path) {
  cork::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
  struct stat st;
  if (fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd.get(), 0) == 0 &&
      cork::WriteAll(fd.get(), "1\r\n"))
    return true;
  Print("\0031Can't Open ");
  Print(name);
  Print("!!!\n\nPlease Correct the problem.\n\n");
  return false;
}

}  // namespace

int main() {
  Print("\n\n\0031WWIV Corkwall 3.0 Maintanence...\0031Running");
  const bool bulletin_ok = StartAfresh(cork::kBulletinChk, cork::ResolvePath(cork::kBulletinChk));
  const bool intro_ok = StartAfresh(cork::kIntroChk, cork::ResolvePath(cork::kIntroChk));
  Print("\n\n\0032Done!!\0031\n\n");
  std::fflush(stdout);
  ::sleep(1);
  return bulletin_ok && intro_ok ? 0 : 1;
}
