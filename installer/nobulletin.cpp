// NoBulletin: the notice that there is nothing to modify or delete.
#include "installer.h"
#include "screen/input.h"

namespace cork::inst {

void NoBulletin() {
  screen::Notice("There are currently No Bulletins avialable.", "Please select Add Bulletin from the main",
                 "menu to create a bulletin.");
}

}  // namespace cork::inst
