// NoBulletin: the notice that there is nothing to modify or delete.
#include "installer.h"
#include "screen/input.h"
#include "screen/window.h"

namespace cork::inst {

void NoBulletin() {
  screen::OpenWindow(10, 10, 15, 70, screen::kNoFrame, 0x13, 0x13);
  screen::CenterText(1, 0x1F, "There are currently No Bulletins avialable.");
  screen::CenterText(2, 0x1F, "Please select Add Bulletin from the main");
  screen::CenterText(3, 0x1F, "menu to create a bulletin.");
  screen::CenterText(4, 0x1E, ">>> Press a Key <<<");
  screen::WaitKey();
  screen::CloseWindow();
}

}  // namespace cork::inst
