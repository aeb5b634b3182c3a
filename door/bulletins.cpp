// Building the caller's list and the screens before it.
#include "bulletins.h"

#include <string>

#include "dates.h"
#include "decimal.h"
#include "dropfile/last_call.h"
#include "errors.h"
#include "intro.h"
#include "prompts.h"
#include "sysop_log.h"

namespace cork {

namespace {

// Both files as one pair, never from two different saves (ReadConfig).
void LoadConfiguration(Door& door) {
  switch (ReadConfig(door.config)) {
    case ReadResult::bulletin_cfg_failed:
      door.line.Write("Can't READ configuration from BULLETIN.CFG\n\n");
      fatalerror(door, "Couldn't Read BULLETIN.CFG!");
    case ReadResult::genbul_cfg_failed:
      door.line.Write("Can't READ configuration from GENBUL.CFG\n\n");
      fatalerror(door, "Couldn't Read GENBUL.CFG!");
    case ReadResult::read: break;
  }
}

// Copies the slots whose level range holds the caller's level, in slot order, and takes the
// must-read mark off those the caller has already seen. Returns the number of entries.
std::int16_t SelectBulletins(Door& door) {
  std::int16_t curbul = 0;
  for (int t = 0; t < door.config.TopBul; ++t) {
    const BulletinRec& slot = door.config.BulData[t];
    const std::int16_t MinBulSL = atoi16(FieldText(slot.MinBulSL));
    const std::int16_t MaxBulSL = atoi16(FieldText(slot.MaxBulSL));
    if (door.chain.UserSL < MinBulSL || door.chain.UserSL > MaxBulSL) continue;
    UserReadRec& entry = door.UserRead[curbul];
    SetField(entry.BulTitle, FieldText(slot.BulTitle));
    SetField(entry.BulPath, FieldText(slot.BulPath));
    SetField(entry.BulDate, FieldText(slot.BulDate));
    SetField(entry.BulRead, FieldText(slot.BulRead));
    if (IsYes(entry.BulRead) && CheckIt(door, curbul)) entry.BulRead[0] = 'N';
    ++curbul;
  }
  return curbul;
}

void NewsBox(Door& door) {
  const ColorRoles& c = door.config.colors;
  const std::string indent(15, ' ');
  const std::string rule = Times(48, '\xCD');
  aprint(door, c.BoxClr, indent + "\xD5" + rule + "\xB8\n");
  aprint(door, c.BoxClr, indent + "\xB3");
  aprint(door, c.TitleClr, " Bulletin News Not Updated Since Your Last Call ");
  aprint(door, c.BoxClr, "\xB3\n");
  aprint(door, c.BoxClr, indent + "\xD4" + rule + "\xBE\n\n\n");
}

// The count line and "Do You Wish to View the Bulletins? (Y/N) "; No ends the door.
void AskToView(Door& door) {
  const ColorRoles& c = door.config.colors;
  const std::int16_t TopBul = door.config.TopBul;
  aprint(door, c.NameClr,
         TopBul == 1 ? std::string("\n\nThere is 1 Bulletin.\n")
                     : "\n\nThere are " + std::to_string(TopBul) + " Bulletins.\n");
  aprint(door, c.PromptClr, "Do You Wish to View the Bulletins? ");
  aprint(door, c.PunClr, "(");
  aprint(door, c.HighClr, "Y");
  aprint(door, c.PunClr, "/");
  aprint(door, c.HighClr, "N");
  aprint(door, c.PunClr, ") ");
  for (;;) {
    const unsigned char key = door.line.ReadKey();
    if (key == 'y' || key == 'Y') {
      aprint(door, c.TitleClr, "Yes\n\n");
      return;
    }
    if (key == 'n' || key == 'N') {
      aprint(door, c.TitleClr, "No\n\n");
      RecordVisit(door);
      EndDoor(0);
    }
  }
}

}  // namespace

void MassageBulletins(Door& door) {
  LoadConfiguration(door);
  door.config.TopBul = SelectBulletins(door);
  if (door.config.TopBul == 0) {
    WriteLog(door, "\0031" + std::string(FieldText(door.chain.UserAlias)) +
                       "\0033: \0032Had SL to low to read bulletins\n");
    RecordVisit(door);
    EndDoor(0);
  }
  bool chk = true;  // no entry carries the must-read mark
  for (int k = 0; k < door.config.TopBul; ++k)
    if (IsYes(door.UserRead[k].BulRead)) chk = false;

  cls(door);
  const GenInfoRec& g = door.config.GenInfo;
  if (IsYes(g.UseIntro)) {
    if (CheckIntroDate(door)) {
      NewsBox(door);
    } else {
      DisplayIntro(door);
    }
    PressReturn(door);
  }
  if (chk && IsYes(g.AskRead)) AskToView(door);
}

}  // namespace cork
