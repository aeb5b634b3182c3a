// The main menu and the ways out of the installer: Save, Abort, and the fatal configuration-file
// error, each handing the screen back first.
//
// The main screen is the shaded backdrop, the title box and the menu of the installer's actions.
// The menu's window stays open under every action, so after one the bar stands on the line just
// used. Save writes both configuration files whole and together: each goes to a temporary beside it
// first and both are renamed into place only when both are written, so a failure leaves the old
// pair as it was; the message then says why, on the line after.
#include <cstdlib>
#include <cstring>
#include <string>

#include "installer.h"
#include "screen/menu.h"
#include "screen/terminal.h"
#include "screen/window.h"

namespace cork::inst {

namespace {

enum Tag { kGeneral = 1, kColor, kSep1, kAdd, kModify, kDelete, kList, kSep2, kSave, kAbort };

screen::BarMenu MainMenu() {
  const std::string separator = "     " + std::string(19, '\xC4') + "     ";
  screen::BarMenu menu;
  menu.top = 8;
  menu.left = 25;
  menu.bottom = 19;
  menu.right = 55;
  menu.style = screen::kDouble;
  menu.border = 0x1E;
  menu.interior = 0x1B;
  menu.shadow = true;
  menu.items = {
      {0, 0, "    General Installation     ", 'G', kGeneral, true},
      {1, 0, "    Color Configuration      ", 'C', kColor, true},
      {2, 0, separator, 'X', kSep1, false},
      {3, 0, "        Add Bulletin         ", 'A', kAdd, true},
      {4, 0, "       Modify Bulletin       ", 'M', kModify, true},
      {5, 0, "       Delete Bulletin       ", 'D', kDelete, true},
      {6, 0, "    List Bulletin Titles     ", 'L', kList, true},
      {7, 0, separator, 'X', kSep2, false},
      {8, 0, " Save Configuration and Exit ", 'S', kSave, true},
      {9, 0, " Abort Installation and Exit ", 'E', kAbort, true},
  };
  menu.current_tag = kGeneral;
  menu.text_attr = 0x1B;
  menu.schar_attr = 0x1F;
  menu.grey_attr = 0x1E;
  menu.bar_attr = 0x71;
  return menu;
}

}  // namespace

void mainscr(Config& config) {
  screen::SetFillChar(0xB1);
  const bool backdrop = screen::OpenWindow(0, 0, 24, 79, screen::kNoFrame, 0x13, 0x13);
  screen::SetFillChar(' ');
  if (!backdrop) Abort();
  screen::ScreenFill(0, 0, 3, 79, ' ', 0x1F);
  screen::ScreenBox(0, 0, 3, 79, screen::kSingle, 0x1F);
  screen::CenterText(1, 0x1F, "WWIV Bulletin Installation Menu");
  screen::CenterText(2, 0x1E, "Corkwall v3.0, Installation Menu v1.0");

  screen::BarMenu menu = MainMenu();
  for (;;) {
    switch (screen::MenuGet(menu)) {
      case kGeneral: GenInstal(config); break;
      case kColor: color(config); break;
      case kAdd: AddBul(config); break;
      case kModify: ModBul(config); break;
      case kDelete: DelBul(config); break;
      case kList: ListBul(config); break;
      case kSave: Save(config);
      case kAbort: Abort();
      case -1: Abort();
      default: break;
    }
  }
}

void Save(Config& config) {
  StoreWorkingValues(config);
  SaveFailure why;
  switch (WriteConfig(config, kBulletinCfg, kGenbulCfg, &why)) {
    case SaveResult::bulletin_cfg_failed:
      fatalerror("Can't WRITE configuration to BULLETIN.CFG\n" + SystemReason(why.error, why.path, kBulletinCfg, why.reason) + "\n\n");
    case SaveResult::genbul_cfg_failed:
      fatalerror("Can't WRITE configuration to GENBUL.CFG\n" + SystemReason(why.error, why.path, kGenbulCfg, why.reason) + "\n\n");
    case SaveResult::saved: break;
  }
  shutdown();
  std::exit(kExitSaved);
}

void Abort() {
  shutdown();
  std::exit(kExitSaved);
}

void shutdown() { screen::StopScreen(); }

std::string SystemReason(int error, const std::string& path, std::string_view name, std::string_view reason) {
  const std::string text = !reason.empty() ? std::string(reason) : error ? std::strerror(error) : "unknown error";
  return path.empty() || path == name ? text : path + ": " + text;
}

void fatalerror(std::string_view message) {
  shutdown();
  screen::ConsoleWrite("Error in CORKINST.EXE!!\n");
  screen::ConsoleWrite(message);
  std::exit(kExitFileError);
}

}  // namespace cork::inst
