// DelBul: one bulletin taken out of the list; those behind it move up a slot and keep their
// BulNumber. The slot that falls out of use takes what stood behind it; in a full list of 40
// nothing stands behind the last slot, and it is cleared to zero bytes instead.
#include <cstring>
#include <string>

#include "bulletin_form.h"
#include "installer.h"
#include "screen/input.h"
#include "screen/terminal.h"
#include "screen/window.h"

namespace cork::inst {

void DelBul(Config& config) {
  if (config.TopBul == 0) {
    NoBulletin();
    return;
  }
  const int n = ChoiceBox("Delete Which Bulletin (1-" + std::to_string(config.TopBul) + "):");
  if (n < 1 || n > config.TopBul) return;

  screen::OpenWindow(10, 5, 14, 75, screen::kDouble, 0x4F, 0x4F);
  screen::DoShadow();
  screen::CenterText(0, 0x4F, "Delete Bulletin #" + std::to_string(n) + "?");
  screen::CenterText(1, 0x4F, FieldText(config.BulData[n - 1].BulTitle));
  char Delete[2] = "";
  screen::Form form;
  screen::AddField(form, 2, 35, Delete, sizeof Delete, "<YyNn>", screen::Conversion::upper,
                   screen::StartMode::blank);
  screen::ReadForm(form);
  screen::strtrim(Delete);
  if (Delete[0] != 'Y') {
    screen::CloseWindow();
    screen::ShowCursor(false);
    return;
  }

  screen::ScreenFill(10, 5, 14, 75, ' ', 0x4F);
  screen::CenterText(0, 0x4F, "Stand By");
  for (int t = n - 1; t <= config.TopBul - 1; ++t) {
    if (t + 1 < kMaxBulletins) {
      config.BulData[t] = config.BulData[t + 1];
    } else {
      std::memset(&config.BulData[t], 0, sizeof config.BulData[t]);
    }
  }
  screen::CenterText(0, 0x4F, "Bulletin #" + std::to_string(n) + " Has Been Deleted.");
  screen::CenterText(1, 0x4F, "Press a Key");
  screen::WaitKey();
  screen::CloseWindow();
  --config.TopBul;
  screen::ShowCursor(false);
}

}  // namespace cork::inst
