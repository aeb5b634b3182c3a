// The terminal under the installer: the size check, curses started and ended, the terminal
// restored on every way out (signals included), waiting for input, and the screen redrawn whole
// when the terminal's size changes or the sysop asks (Ctrl-L).
#pragma once

#include <string_view>

namespace cork::screen {

// The screens are drawn for 80 columns by 25 rows; on a terminal of 24 rows the 25th row is left
// out (only the backdrop's last row and the list screen's key frame reach it). Larger terminals
// show the screens in their top-left corner.
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kMinRows = 24;

enum class SizeCheck { ok, too_small, not_a_terminal, unknown_terminal };

// Looks at the terminal on standard output without changing anything on it: a terminal on both
// standard input and output, described in the terminfo database with cursor addressing (a "dumb"
// terminal counts as unknown), of 80x24 cells at least.
SizeCheck CheckScreenSize(int& rows, int& cols);

// Catches SIGHUP, SIGINT, SIGQUIT and SIGTERM (and SIGWINCH). Before curses has started they end
// the program at once; afterwards the handler only notes the signal, and the program, at its next
// wait for a key, restores the terminal and ends the way the signal would have.
void InstallSignalHandlers();

// Restores the terminal and ends the program the way `sig` would have.
[[noreturn]] void EndOnSignal(int sig);

// Waits until a key's bytes can be read from standard input (true) or `timeout_ms` has passed
// (false; -1 waits for ever). Signals that came are acted on here: a hang-up or termination ends
// the program, a change of size redraws the screen.
bool WaitForInput(int timeout_ms);

// Starts curses once: UTF-8 output of CP437 glyphs, PC colours, keys unechoed and read raw, the
// mouse's left button reported, cursor hidden. False when curses cannot run on this terminal.
bool StartScreen();
bool ScreenStarted();

// Rows of the terminal now, and whether it is too small for the screens (fewer than 80 columns or
// 24 rows): the screens are then put away and a line asks for a larger window until it comes.
int ScreenRows();
bool ScreenTooSmall();

// Takes the terminal's size again and draws everything showing anew, every open window included.
void RedrawScreen();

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
