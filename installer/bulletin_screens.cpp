// The bulletin form and the choice box.
#include "bulletin_form.h"

#include <string>

#include "screen/input.h"
#include "screen/terminal.h"
#include "screen/window.h"

namespace cork::inst {

using screen::Conversion;
using screen::StartMode;

void OpenBulletinWindow() {
  screen::ShowCursor(true);
  screen::OpenWindow(5, 3, 22, 77, screen::kDouble, 0x19, 0x1F);
  screen::DoShadow();
}

bool BulletinForm(BulletinBuffers& b, FormVariant variant) {
  const bool add = variant == FormVariant::add;
  const StartMode start = add ? StartMode::blank : StartMode::current;
  const char* level_mask = add ? "< 0123456789>< 0123456789>< 0123456789>" : "###";
  const Conversion level_conversion = add ? Conversion::none : Conversion::numeric;
  screen::Form form;
  screen::CenterText(1, 0x1F, "Bulletin Title:");
  screen::AddField(form, 2, 7, b.BulTitle, sizeof b.BulTitle, std::string(60, '*'),
                   add ? Conversion::none : Conversion::mixed, start);
  screen::CenterText(4, 0x1F, "Bulletin Path");
  screen::AddField(form, 5, 17, b.BulPath, sizeof b.BulPath, std::string(40, '*'), Conversion::upper, start);
  screen::PrintAt(7, 12, 0x1F, "Minimum SL to Read:");
  screen::AddField(form, 8, 19, b.MinBulSL, sizeof b.MinBulSL, level_mask, level_conversion, start);
  screen::PrintAt(7, 45, 0x1F, "Maximum SL to Read:");
  screen::AddField(form, 8, 52, b.MaxBulSL, sizeof b.MaxBulSL, level_mask, level_conversion, start);
  screen::CenterText(10, 0x1F, "Date of Bulletin:");
  screen::AddField(form, 11, 32, b.BulDate, sizeof b.BulDate, "********", Conversion::mixed, start);
  screen::CenterText(13, 0x1F, "Require All Users to Read?:");
  screen::AddField(form, 14, 35, b.BulRead, sizeof b.BulRead, "<YN>", Conversion::upper, start);
  screen::ReadForm(form);
  return screen::ConfirmInformation();
}

void TrimBuffers(BulletinBuffers& b) {
  screen::strtrim(b.BulTitle);
  screen::strtrim(b.BulPath);
  screen::strtrim(b.MinBulSL);
  screen::strtrim(b.MaxBulSL);
  screen::strtrim(b.BulDate);
  screen::strtrim(b.BulRead);
}

int ChoiceBox(std::string_view question) {
  screen::OpenWindow(14, 15, 17, 65, screen::kDouble, 0x19, 0x1F);
  screen::DoShadow();
  screen::CenterText(0, 0x1F, question);
  char Choice[3] = "";
  screen::Form form;
  screen::AddField(form, 1, 24, Choice, sizeof Choice, "< 0123456789>< 0123456789>", Conversion::none,
                   StartMode::blank);
  screen::ReadForm(form);
  screen::strtrim(Choice);
  screen::CloseWindow();
  screen::ShowCursor(false);
  // Leading blanks skipped, then digits up to the first other character; no digit gives 0.
  int n = 0;
  const char* p = Choice;
  while (*p == ' ') ++p;
  for (; *p >= '0' && *p <= '9'; ++p) n = n * 10 + (*p - '0');
  return n;
}

BulletinTexts Texts(const BulletinBuffers& b) {
  return {b.BulTitle, b.BulPath, b.MinBulSL, b.MaxBulSL, b.BulDate, b.BulRead};
}

}  // namespace cork::inst
