// The terminal under the installer: the size check, curses started and ended, the terminal
// restored on every way out (signals included), and the plain console before curses starts.
#pragma once

#include <string_view>

namespace cork::screen {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;

enum class SizeCheck { ok, too_small, not_a_terminal, unknown_terminal };

// Looks at the terminal on standard output without changing anything on it: a terminal on both
// standard input and output, described in the terminfo database, of 80x25 cells at least.
SizeCheck CheckScreenSize(int& rows, int& cols);

// Restores the terminal and ends the program with the signal's usual status on SIGHUP, SIGINT,
// SIGQUIT and SIGTERM.
void InstallSignalHandlers();

// Starts curses once: UTF-8 output of CP437 glyphs, PC colours, keys unechoed with the keypad on,
// Esc read alone after a short delay, the mouse's left button reported, cursor hidden.
// False when curses cannot run on this terminal.
bool StartScreen();
bool ScreenStarted();

// Closes every window, shows the cursor, clears the screen and hands the terminal back. Safe to
// call when curses never started, and more than once.
void StopScreen();

// Clears the plain console (curses not running) and writes text on it; line feeds become carriage
// return and line feed through the terminal's usual output processing.
void ClearConsole();
void ConsoleWrite(std::string_view text);

void ShowCursor(bool shown);

// Brings the terminal up to date with the windows; the cursor goes to the active window's cursor.
void Update();

}  // namespace cork::screen
