// ListBul: all 40 slots in two pages of 20, the titles of the bulletins in use and a mark on the
// free slots.
#include <string>

#include "installer.h"
#include "screen/input.h"
#include "screen/terminal.h"
#include "screen/window.h"

namespace cork::inst {

void ListBul(const Config& config) {
  screen::OpenWindow(0, 0, 24, 79, screen::kNoFrame, 0x13, 0x13);
  for (int k = 1; k <= kMaxBulletins; ++k) {
    const int r = (k - 1) % 20 + 1;
    screen::PrintAt(r, 3, 0x1E, "Bulletin #" + std::to_string(k) + ":");
    if (k <= config.TopBul) {
      screen::PrintAt(r, 17, 0x1F, FieldText(config.BulData[k - 1].BulTitle));
    } else {
      screen::PrintAt(r, 17, 0x10, "||| Not In Use |||");
    }
    if (k % 20 != 0) continue;
    // Rows 22 to 24; a terminal of 24 rows has it one row higher, under the 20 list lines still.
    const int frame = screen::ScreenRows() >= screen::kScreenRows ? 22 : 21;
    screen::ScreenBox(frame, 30, frame + 2, 50, screen::kDoubleSingle, 0x1F);
    screen::PrintAt(frame + 1, 35, 0x1E, "Press a Key");
    screen::WaitKey();
    if (k == 20) screen::ScreenFill(0, 0, 24, 79, ' ', 0x13);
  }
  screen::CloseWindow();
}

}  // namespace cork::inst
