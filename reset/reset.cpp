// CORKRSET: starts the tracking files BULLETIN.CHK and INTRO.CHK afresh, each holding only the
// user number 1. Run by the sysop in the door's working directory; takes no arguments.
//
// Exit status: 0 when both files were created, 1 when either could not be (the message says so).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "files.h"
#include "tracking.h"

namespace {

void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Creates the tracking file `name` (found on disk as `path`) with the line 1. Reports a file that
// cannot be created and returns false.
bool Recreate(std::string_view name, const std::string& path) {
  if (cork::AppendNumber(path, 1)) return true;
  Print("\0031Can't Open ");
  Print(name);
  Print("!!!\n\nPlease Correct the problem.\n\n");
  return false;
}

}  // namespace

int main() {
  Print("\n\n\0031WWIV Corkwall 3.0 Maintanence...\0031Running");
  // Both deletions come before either file is created again; a missing file or one that cannot
  // be deleted is passed over.
  const std::string bulletin_chk = cork::ResolvePath(cork::kBulletinChk);
  const std::string intro_chk = cork::ResolvePath(cork::kIntroChk);
  ::unlink(bulletin_chk.c_str());
  ::unlink(intro_chk.c_str());
  const bool bulletin_ok = Recreate(cork::kBulletinChk, bulletin_chk);
  const bool intro_ok = Recreate(cork::kIntroChk, intro_chk);
  Print("\n\n\0032Done!!\0031\n\n");
  std::fflush(stdout);
  ::sleep(1);
  return bulletin_ok && intro_ok ? 0 : 1;
}
