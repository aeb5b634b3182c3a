// The bulletin screens: Add, Modify, Delete and List, the bulletin form Add and Modify share, the
// choice box that asks Modify and Delete for a bulletin number, and the notice that there is none.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "config.h"
#include "installer.h"
#include "records.h"
#include "screen/input.h"
#include "screen/terminal.h"
#include "screen/window.h"

namespace cork::inst {

namespace {

using screen::Conversion;
using screen::StartMode;

// The form's text buffers, one per edited field of a BulletinRec.
struct BulletinBuffers {
  char BulTitle[61] = "";
  char BulPath[41] = "";
  char MinBulSL[4] = "";
  char MaxBulSL[4] = "";
  char BulDate[9] = "";
  char BulRead[3] = "";
};

enum class FormVariant { add, modify };

// Opens the bulletin form's window with its shadow and the cursor shown.
void OpenBulletinWindow() {
  screen::ShowCursor(true);
  screen::OpenWindow(5, 3, 22, 77, screen::kDouble, 0x19, 0x1F);
  screen::DoShadow();
}

// In the bulletin form's window (already open): puts up the texts and fields of the variant,
// reads the form and asks the confirmation box. True when the sysop confirmed.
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

// Strips the trailing blanks of every buffer.
void TrimBuffers(BulletinBuffers& b) {
  screen::strtrim(b.BulTitle);
  screen::strtrim(b.BulPath);
  screen::strtrim(b.MinBulSL);
  screen::strtrim(b.MaxBulSL);
  screen::strtrim(b.BulDate);
  screen::strtrim(b.BulRead);
}

// Asks `question` in the choice box; the number typed (0 when none).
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

// The buffers' texts, to be stored in a slot of the table.
BulletinTexts Texts(const BulletinBuffers& b) {
  return {b.BulTitle, b.BulPath, b.MinBulSL, b.MaxBulSL, b.BulDate, b.BulRead};
}

void ListFullNotice() {
  screen::Notice("There are already 40 Bulletins, the most there", "can be. Please select Delete Bulletin from the",
                 "main menu to make room for a new one.");
}

}  // namespace

// The notice that there is nothing to modify or delete.
void NoBulletin() {
  screen::Notice("There are currently No Bulletins avialable.", "Please select Add Bulletin from the main",
                 "menu to create a bulletin.");
}

// A new bulletin at the end of the list. With 40 bulletins the list is full: a notice says so and
// nothing changes, so no bulletin is ever written beyond the 40 slots.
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

// One bulletin of the list edited in place; its BulNumber stays as it was.
void ModBul(Config& config) {
  if (config.TopBul == 0) {
    NoBulletin();
    return;
  }
  const int n = ChoiceBox("Please Choose Bulletin (1-" + std::to_string(config.TopBul) + ")");
  if (n < 1 || n > config.TopBul) return;
  BulletinRec& slot = config.BulData[n - 1];
  BulletinBuffers b;
  SetField(b.BulTitle, FieldText(slot.BulTitle));
  SetField(b.BulPath, FieldText(slot.BulPath));
  SetField(b.MinBulSL, FieldText(slot.MinBulSL));
  SetField(b.MaxBulSL, FieldText(slot.MaxBulSL));
  SetField(b.BulDate, FieldText(slot.BulDate));
  SetField(b.BulRead, FieldText(slot.BulRead));
  const std::int16_t number = slot.BulNumber.get();
  OpenBulletinWindow();
  while (!BulletinForm(b, FormVariant::modify)) {
  }
  TrimBuffers(b);
  StoreBulletin(slot, number, Texts(b));
  screen::CloseWindow();
  screen::ShowCursor(false);
}

// One bulletin taken out of the list; those behind it move up a slot and keep their BulNumber.
// The slot that falls out of use takes what stood behind it; in a full list of 40 nothing stands
// behind the last slot, and it is cleared to zero bytes instead.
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

// All 40 slots in two pages of 20, the titles of the bulletins in use and a mark on the free slots.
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
