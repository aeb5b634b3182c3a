// ModBul: one bulletin of the list edited in place; its BulNumber stays as it was.
#include <string>

#include "bulletin_form.h"
#include "installer.h"
#include "screen/terminal.h"
#include "screen/window.h"

namespace cork::inst {

void ModBul(Config& config) {
  if (config.TopBul == 0) {
    NoBulletin();
    return;
  }
  const int n = ChoiceBox("Please Choose Bulletin (1-" + std::to_string(config.TopBul) + ")");
  if (n < 1 || n > config.TopBul) return;
  // n has been checked to lie from 1 to TopBul, so n - 1 indexes a slot in use.
  BulletinRec& slot = config.BulData[n - 1];
  BulletinBuffers b;
  SetField(b.BulTitle, FieldText(slot.BulTitle));
  SetField(b.BulPath, FieldText(slot.BulPath));
  SetField(b.MinBulSL, FieldText(slot.MinBulSL));
  SetField(b.MaxBulSL, FieldText(slot.MaxBulSL));
  SetField(b.BulDate, FieldText(slot.BulDate));
  SetField(b.BulRead, FieldText(slot.BulRead));
  // The number is read before the form and handed back to StoreBulletin, so editing the other
  // fields leaves BulNumber unchanged.
  const std::int16_t number = slot.BulNumber.get();
  OpenBulletinWindow();
  // The loop has no body because BulletinForm draws and reads the form itself; the loop ends only
  // when it returns true.
  while (!BulletinForm(b, FormVariant::modify)) {
  }
  TrimBuffers(b);
  StoreBulletin(slot, number, Texts(b));
  screen::CloseWindow();
  screen::ShowCursor(false);
}

}  // namespace cork::inst
