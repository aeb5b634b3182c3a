// AddBul: a new bulletin at the end of the list. With 40 bulletins the list is full: a notice
// says so and nothing changes, so no bulletin is ever written beyond the 40 slots.
#include "bulletin_form.h"
#include "installer.h"
#include "screen/input.h"
#include "screen/terminal.h"
#include "screen/window.h"

namespace cork::inst {

namespace {

void ListFullNotice() {
  screen::Notice("There are already 40 Bulletins, the most there", "can be. Please select Delete Bulletin from the",
                 "main menu to make room for a new one.");
}

}  // namespace

void AddBul(Config& config) {
  if (config.TopBul >= kMaxBulletins) {
    ListFullNotice();
    return;
  }
  const auto n = static_cast<std::int16_t>(++config.TopBul);
  OpenBulletinWindow();
  BulletinBuffers b;
  while (!BulletinForm(b, FormVariant::add)) {
  }
  TrimBuffers(b);
  StoreBulletin(config.BulData[n - 1], n, Texts(b));
  screen::CloseWindow();
  screen::ShowCursor(false);
}

}  // namespace cork::inst
