// Starting and ending curses, and the terminal's state on every way out.
#include "terminal.h"

#include <langinfo.h>
#include <panel.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "attr.h"
#include "window.h"

namespace cork::screen {

WINDOW* ActiveCursesWindow();  // window.cpp

namespace {

SCREEN* g_screen = nullptr;
bool g_started = false;

// Sends a terminfo capability of the terminal on standard output, curses running or not.
void PutCapability(const char* name) {
  int error = 0;
  const bool own = cur_term == nullptr;
  if (own && setupterm(nullptr, STDOUT_FILENO, &error) != OK) return;
  char* cap = tigetstr(name);
  if (cap && cap != reinterpret_cast<char*>(-1)) putp(cap);
  std::fflush(stdout);
  if (own) {
    del_curterm(cur_term);
    cur_term = nullptr;
  }
}

void OnSignal(int sig) {
  // Hands the terminal back in the state it was found (screen, echo, line editing, cursor), then
  // ends the program the way the signal would have.
  if (g_started) endwin();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// The locale's character set must be UTF-8 for curses to send the CP437 glyphs.
void ChooseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

SizeCheck CheckScreenSize(int& rows, int& cols) {
  rows = cols = 0;
  if (!::isatty(STDOUT_FILENO) || !::isatty(STDIN_FILENO)) return SizeCheck::not_a_terminal;
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return SizeCheck::unknown_terminal;
  const int described_rows = tigetnum("lines"), described_cols = tigetnum("cols");
  del_curterm(cur_term);
  cur_term = nullptr;
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  if (rows == 0 || cols == 0) {
    rows = described_rows;
    cols = described_cols;
  }
  return rows >= kScreenRows && cols >= kScreenCols ? SizeCheck::ok : SizeCheck::too_small;
}

void InstallSignalHandlers() {
  for (const int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::signal(sig, OnSignal);
}

bool StartScreen() {
  if (g_started) return true;
  ChooseUtf8Locale();
  std::fflush(stdout);
  g_screen = newterm(nullptr, stdout, stdin);
  if (!g_screen) return false;
  g_started = true;
  set_escdelay(25);
  raw();         // every key comes to the program, Ctrl-C and Ctrl-Z included
  noecho();      // the screens echo what they want shown
  nonl();        // RETURN arrives as 13, and line feeds are not sent as moves
  keypad(stdscr, TRUE);
  // Keys are read through stdscr, which lies under every window: with nothing left to refresh
  // there, reading a key never paints it over the windows.
  wnoutrefresh(stdscr);
  InitColors();
  // The left button is all the screens use: a press chooses, as Enter does.
  mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
  mouseinterval(0);
  curs_set(0);
  return true;
}

bool ScreenStarted() { return g_started; }

void StopScreen() {
  if (g_started) {
    CloseAllWindows();
    update_panels();
    doupdate();
    curs_set(1);
    endwin();
    delscreen(g_screen);
    g_screen = nullptr;
    g_started = false;
  }
  PutCapability("clear");
}

void ClearConsole() { PutCapability("clear"); }

void ConsoleWrite(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void ShowCursor(bool shown) {
  if (g_started) curs_set(shown ? 1 : 0);
}

void Update() {
  if (!g_started) return;
  update_panels();
  if (WINDOW* w = ActiveCursesWindow()) wnoutrefresh(w);
  doupdate();
}

}  // namespace cork::screen
