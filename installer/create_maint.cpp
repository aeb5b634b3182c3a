// The tracking files on the first run: each gets the line 1 appended (an existing file keeps what
// it holds).
#include "installer.h"
#include "screen/terminal.h"
#include "tracking.h"

namespace cork::inst {

void CreateMaint() {
  screen::ConsoleWrite("Creating BULLETIN.CHK\n\n");
  if (!AppendNumber(kBulletinChk, 1))
    screen::ConsoleWrite("Can't Open BULLETIN.CHK!!!\n\nPlease Correct the problem.\n\n");
  screen::ConsoleWrite("Creating INTRO.CHK\n\n");
  if (!AppendNumber(kIntroChk, 1))
    screen::ConsoleWrite("Can't Open INTRO.CHK!!!\n\nPlease Correct the problem.\n\n");
}

}  // namespace cork::inst
