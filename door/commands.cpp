// The command loop.
#include "commands.h"

#include <cstdio>
#include <string>

#include "decimal.h"
#include "errors.h"
#include "intro.h"
#include "menu.h"
#include "pager.h"
#include "prompts.h"
#include "tracking.h"

namespace cork {

namespace {

// Draws the menu, then the prompt, in that order, so the cursor ends at the prompt. Every command
// except a successful Quit ends with this.
void Redraw(Door& door) {
  DisplayMenu(door);
  ShowPrompt(door);
}

void Intro(Door& door) {
  const std::int16_t HighClr = door.config.colors.HighClr;
  if (IsYes(door.config.GenInfo.UseIntro)) {
    aprint(door, HighClr, "Intro\n\n");
    DisplayIntro(door);
  } else {
    aprint(door, HighClr, "\n\n" + std::string(FieldText(door.chain.SysSysop)) + " has not installed an introduction.\n");
  }
  // Both branches end here, so the caller always confirms before the menu is redrawn.
  PressReturn(door);
}

// The bulletin number typed after R: up to three keys, each echoed; BackSpace (8, or DEL 127 as
// today's terminals send it) takes the last one back; RETURN ends the entry.
std::string ReadBulletinNumber(Door& door) {
  std::string held;
  for (;;) {
    const unsigned char key = door.line.ReadKey();
    // RETURN ends the entry at once, even with nothing held; an empty entry shows no bulletin.
    if (key == '\r') return held;
    if (key == '\b' || key == 0x7F) {
      if (!held.empty()) {
        held.pop_back();
        BackSpace(door, 1);
      }
    } else if (held.size() < 3) {
      held += static_cast<char>(key);
      // Only the newest key is echoed, so the screen matches what is held.
      aprint(door, door.config.colors.HighClr, held.substr(held.size() - 1));
    }
  }
}

void Read(Door& door) {
  const ColorRoles& c = door.config.colors;
  aprint(door, c.HighClr, "Read\n\n");
  aprint(door, c.PunClr, "   Read Which Bulletin ");
  aprint(door, c.PromptClr, "(");
  aprint(door, c.HighClr, "1");
  aprint(door, c.PromptClr, "-");
  aprint(door, c.HighClr, std::to_string(door.config.TopBul));
  aprint(door, c.PromptClr, "): ");
  const std::string held = ReadBulletinNumber(door);
  const std::int16_t number = atoi16(held);
  // With TopBul 12, keys 1, 2, RETURN give "12" and bulletin 12 is shown. An entry of "0" or "13",
  // or an empty one, shows nothing.
  if (!held.empty() && number >= 1 && number <= door.config.TopBul) ShowBul(door, number);
}

bool MustReadPending(const Door& door) {
  // Returns true at the first marked entry among the first TopBul. With TopBul 0 nothing is
  // checked and the answer is false.
  for (int k = 0; k < door.config.TopBul; ++k)
    if (IsYes(door.UserRead[k].BulRead)) return true;
  return false;
}

// The table of the compulsory bulletins still unread, with their numbers in the list.
void Reminder(Door& door) {
  const ColorRoles& c = door.config.colors;
  cls(door);
  aprint(door, c.HighClr,
         std::string(FieldText(door.chain.SysSysop)) + " would like you to read the following bulletins:\n\n");
  aprint(door, c.PunClr, " Num" + std::string(32, ' ') + "Title\n");
  // The top row is 5 + 70 + 1 = 76 bytes wide. That matches each entry row (1 + 3 + 1 + 69 + 2)
  // and the bottom row, so the columns line up.
  aprint(door, c.BoxClr, "\xDA\xC4\xC4\xC4\xC2" + Times(70, '\xC4') + "\xBF\n");
  for (int k = 0; k < door.config.TopBul; ++k) {
    const UserReadRec& entry = door.UserRead[k];
    // Only marked entries are listed, each under its place in the caller's list, k + 1.
    if (!IsYes(entry.BulRead)) continue;
    char number[16], title[80];
    std::snprintf(number, sizeof number, "%3d", k + 1);
    const std::string_view t = FieldText(entry.BulTitle);
    // The title is right-aligned, padded with blanks to 69 columns. The precision limits the read
    // to the field's own length, since a string_view need not end in a zero byte.
    std::snprintf(title, sizeof title, "%69.*s", static_cast<int>(t.size()), t.data());
    aprint(door, c.BoxClr, "\xB3");
    aprint(door, c.TitleClr, number);
    aprint(door, c.BoxClr, "\xB3");
    aprint(door, c.TitleClr, title);
    aprint(door, c.BoxClr, " \xB3\n");
  }
  aprint(door, c.BoxClr, "\xC0\xC4\xC4\xC4\xC1" + Times(70, '\xC4') + "\xD9\n");
  PressReturn(door);
}

void ReportBulletinChk(Door& door) {
  aprint(door, door.config.colors.HighClr, "Can't Open BULLETIN.CHK!\n");
  error(door, "Couldn't Open: BULLETIN.CHK\n");
}

// Records the leaving caller in BULLETIN.CHK once.
void Record(Door& door) {
  // A caller already listed is not written again, so each number appears once however often the
  // caller leaves.
  const ScanResult seen = ScanNumber(kBulletinChk, door.chain.UserNumber);
  if (seen == ScanResult::found) return;
  // A scan that cannot open the file is reported, and the append is still tried. If the append
  // also fails, the file is reported a second time.
  if (seen == ScanResult::cannot_open) ReportBulletinChk(door);
  if (!AppendNumber(kBulletinChk, door.chain.UserNumber)) ReportBulletinChk(door);
}

}  // namespace

void choose(Door& door) {
  ShowPrompt(door);
  for (;;) {
    // Each command is a single key, taken in either letter case.
    switch (door.line.ReadKey()) {
      case 'M':
      case 'm':
        aprint(door, door.config.colors.HighClr, "Menu");
        Redraw(door);
        break;
      case 'I':
      case 'i':
        Intro(door);
        Redraw(door);
        break;
      case 'R':
      case 'r':
        Read(door);
        Redraw(door);
        break;
      case 'Q':
      case 'q':
        aprint(door, door.config.colors.HighClr, "Quit\n\n\n\n");
        // User number 1 may always leave; anyone else may leave only when no entry is marked. Only
        // a caller who leaves is recorded.
        if (door.chain.UserNumber == 1 || !MustReadPending(door)) {
          Record(door);
          return;
        }
        // Otherwise the table of marked entries is shown, the menu is redrawn and the loop goes
        // on.
        Reminder(door);
        Redraw(door);
        break;
      default:
        break;  // any other key does nothing at all
    }
  }
}

}  // namespace cork
