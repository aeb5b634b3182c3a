// CORKINST's operations. The loaded configuration (BulData, GenInfo, TopBul, the six colour
// roles) is one Config owned by main and handed to every operation that reads or changes it;
// nothing reaches the files before Save.
#pragma once

#include <string>
#include <string_view>

#include "config.h"

namespace cork::inst {

// Exit statuses: 0 after Save and Abort, 1 after a configuration-file error, 2 when the terminal
// cannot show the installer's screens (80x24 at least) (nothing has been touched then).
inline constexpr int kExitSaved = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitNoScreen = 2;

// Start-up and first run (startup.cpp).

// Checks the terminal (80 columns by 24 rows at least) and arranges for it to be restored on every
// way out. False, with the reason printed on the plain console, when the installer cannot run.
bool setup();

// Loads BULLETIN.CFG and GENBUL.CFG, or creates both with the defaults (and the tracking files)
// when BULLETIN.CFG is missing. Ends the program through fatalerror when a file cannot be read or
// created.
void GetConfig(Config& config);

// First run: appends the line 1 to BULLETIN.CHK and INTRO.CHK, reporting a file it cannot open.
void CreateMaint();

// 1 when `name` is an ordinary file (found as the other programs find it, case aside).
int exist(std::string_view name);

// The main menu and the ways out (main_menu.cpp).

// The main screen and its menu; ends the program through Save or Abort.
[[noreturn]] void mainscr(Config& config);

// Writes both configuration files and ends with status 0 (1 when a file cannot be written).
[[noreturn]] void Save(Config& config);

// Ends with status 0, writing nothing.
[[noreturn]] void Abort();

// Closes every window, shows the cursor and clears the screen; runs before every exit.
void shutdown();

// shutdown, then "Error in CORKINST.EXE!!\n" and `message` on the console, and exit status 1.
[[noreturn]] void fatalerror(std::string_view message);

// The system's reason for a failed file operation (strerror of `error`, or `reason` when given),
// with the file's path in front when it is not the bare `name` (a link's target, a name found in
// another case).
std::string SystemReason(int error, const std::string& path, std::string_view name, std::string_view reason = {});

// The menu's editing actions (general_settings.cpp, colors.cpp, bulletin_screens.cpp). Each closes
// every window it opens before it returns.
void GenInstal(Config& config);
void color(Config& config);
void AddBul(Config& config);
void ModBul(Config& config);
void DelBul(Config& config);
void ListBul(const Config& config);
void NoBulletin();

}  // namespace cork::inst
