// Starting and ending curses, the terminal's state on every way out, waiting for keys, and the
// redraw after a resize.
#include "terminal.h"

#include <langinfo.h>
#include <panel.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "attr.h"
#include "keys.h"
#include "window.h"

namespace cork::screen {

// window.cpp: the window stack's curses windows put away and made again from what the windows
// hold, and the window that holds the cursor.
void DropCursesWindows();
void BuildCursesWindows();
WINDOW* ActiveCursesWindow();

namespace {

SCREEN* g_screen = nullptr;
bool g_started = false;
bool g_too_small = false;
bool g_cursor_shown = false;

// Written by the signal handler, read at the next wait for a key.
volatile sig_atomic_t g_curses_on = 0;
volatile sig_atomic_t g_end_signal = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_suspend = 0;

constexpr int kCaught[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGWINCH, SIGTSTP};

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

// Async-signal-safe only: notes the signal for the next wait for a key. Before curses has the
// terminal there is nothing to restore, and the signal takes its usual course at once.
void OnSignal(int sig) {
  if (sig == SIGWINCH) {
    g_resized = 1;
    return;
  }
  if (sig == SIGTSTP) {  // caught only while curses has the terminal
    g_suspend = 1;
    return;
  }
  if (!g_curses_on) {
    ::signal(sig, SIG_DFL);
    ::raise(sig);  // delivered when the handler returns
    return;
  }
  g_end_signal = sig;
}

sigset_t CaughtSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kCaught) sigaddset(&set, sig);
  return set;
}

// The locale's character set must be UTF-8 for curses to send the CP437 glyphs.
void ChooseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The key sequences the terminal's description names.
std::vector<std::pair<std::string, int>> DescribedKeys() {
  const std::pair<const char*, int> names[] = {
      {"kcuu1", kUp},     {"kcud1", kDown},    {"kcub1", kLeft}, {"kcuf1", kRight},  {"khome", kHome},
      {"kend", kEnd},     {"kpp", kPageUp},    {"knp", kPageDown}, {"kich1", kInsert}, {"kdch1", kDelete},
      {"kcbt", kBackTab}, {"kent", kEnter},    {"kf1", kF1},     {"kf2", kF1 + 1},   {"kf3", kF1 + 2},
      {"kf4", kF1 + 3},   {"kf5", kF1 + 4},    {"kf6", kF1 + 5}, {"kf7", kF1 + 6},   {"kf8", kF1 + 7},
      {"kf9", kF1 + 8},   {"kf10", kF1 + 9},   {"kf11", kF1 + 10}, {"kf12", kF1 + 11},
  };
  std::vector<std::pair<std::string, int>> keys;
  for (const auto& [name, code] : names) {
    const char* s = tigetstr(name);
    if (!s || s == reinterpret_cast<char*>(-1) || s[0] != '\033' || s[1] == '\0') continue;
    keys.emplace_back(s, code);
  }
  return keys;
}

// The terminal's size now, from the terminal itself, else what curses has.
void TerminalSize(int& rows, int& cols) {
  rows = LINES;
  cols = COLS;
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
}

void DrawTooSmall(int rows, int cols) {
  const std::string text[] = {
      "CORKINST needs a screen of " + std::to_string(kScreenCols) + " columns and " + std::to_string(kMinRows) +
          " rows.",
      "This one has " + std::to_string(cols) + " columns and " + std::to_string(rows) + " rows.",
      "Please make the window larger.",
  };
  for (int y = 0; y < 3 && y < rows; ++y) mvwaddnstr(stdscr, y, 0, text[y].c_str(), cols);
}

}  // namespace

SizeCheck CheckScreenSize(int& rows, int& cols) {
  rows = cols = 0;
  if (!::isatty(STDOUT_FILENO) || !::isatty(STDIN_FILENO)) return SizeCheck::not_a_terminal;
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) return SizeCheck::unknown_terminal;
  const int described_rows = tigetnum("lines"), described_cols = tigetnum("cols");
  // A terminal that cannot place the cursor (TERM=dumb and the like) cannot show the screens.
  const char* cup = tigetstr("cup");
  const bool addressable = cup && cup != reinterpret_cast<char*>(-1) && tigetflag("gn") <= 0;
  del_curterm(cur_term);
  cur_term = nullptr;
  if (!addressable) return SizeCheck::unknown_terminal;
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  if (rows == 0 || cols == 0) {
    rows = described_rows;
    cols = described_cols;
  }
  return rows >= kMinRows && cols >= kScreenCols ? SizeCheck::ok : SizeCheck::too_small;
}

namespace {

void Catch(int sig) {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  action.sa_mask = CaughtSignals();  // one handler at a time
  action.sa_flags = SA_RESTART;      // file reads and writes go on; the wait for a key does not
  ::sigaction(sig, &action, nullptr);
}

// A stop asked for from outside (kill -TSTP; the keyboard's Ctrl-Z is a key in raw mode): the
// terminal handed back, the program stopped, and on its return the screen drawn again.
void Suspend() {
  endwin();
  std::fflush(stdout);
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stopped here until SIGCONT
  Catch(SIGTSTP);
  RedrawScreen();
}

}  // namespace

void InstallSignalHandlers() {
  for (const int sig : kCaught)
    if (sig != SIGTSTP) Catch(sig);
}

void EndOnSignal(int sig) {
  StopScreen();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

bool WaitForInput(int timeout_ms) {
  const sigset_t caught = CaughtSignals();
  for (;;) {
    // The signals are held while the notes are looked at and let in only inside ppoll, so that
    // one that comes in between is not left waiting for the next key.
    sigset_t open;
    ::sigprocmask(SIG_BLOCK, &caught, &open);
    if (const int sig = g_end_signal) {
      ::sigprocmask(SIG_SETMASK, &open, nullptr);
      EndOnSignal(sig);
    }
    if (g_suspend) {
      g_suspend = 0;
      ::sigprocmask(SIG_SETMASK, &open, nullptr);
      Suspend();
      continue;
    }
    if (g_resized) {
      g_resized = 0;
      ::sigprocmask(SIG_SETMASK, &open, nullptr);
      RedrawScreen();
      continue;
    }
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    const timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    const int ready = ::ppoll(&pfd, 1, timeout_ms < 0 ? nullptr : &limit, &open);
    const int error = errno;
    ::sigprocmask(SIG_SETMASK, &open, nullptr);
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (error != EINTR) return true;  // the read that follows reports it
  }
}

bool StartScreen() {
  if (g_started) return true;
  ChooseUtf8Locale();
  std::fflush(stdout);
  Catch(SIGTSTP);  // before newterm, which then leaves SIGTSTP to us
  g_screen = newterm(nullptr, stdout, stdin);
  if (!g_screen) return false;
  g_started = true;
  g_curses_on = 1;
  raw();         // every key comes to the program, Ctrl-C and Ctrl-Z included
  noecho();      // the screens echo what they want shown
  nonl();        // RETURN arrives as 13, and line feeds are not sent as moves
  typeahead(-1);  // keys waiting never hold back the drawing
  SetNamedKeys(DescribedKeys());
  InitColors();
  // The left button is all the screens use: a press chooses, as Enter does.
  mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
  curs_set(0);
  int rows = 0, cols = 0;
  TerminalSize(rows, cols);
  if (rows != LINES || cols != COLS || rows < kMinRows || cols < kScreenCols) RedrawScreen();
  return true;
}

bool ScreenStarted() { return g_started; }

int ScreenRows() { return g_started ? LINES : kScreenRows; }

bool ScreenTooSmall() { return g_too_small; }

void RedrawScreen() {
  if (!g_started) return;
  int rows = 0, cols = 0;
  TerminalSize(rows, cols);
  DropCursesWindows();
  if (rows != LINES || cols != COLS) resizeterm(rows, cols);
  g_too_small = rows < kMinRows || cols < kScreenCols;
  werase(stdscr);
  if (g_too_small) DrawTooSmall(rows, cols);
  wnoutrefresh(stdscr);
  if (!g_too_small) BuildCursesWindows();
  curs_set(g_cursor_shown && !g_too_small ? 1 : 0);
  clearok(curscr, TRUE);
  if (g_too_small) {
    doupdate();
  } else {
    Update();
  }
}

void StopScreen() {
  if (g_started) {
    CloseAllWindows();
    werase(stdscr);
    wnoutrefresh(stdscr);
    doupdate();
    curs_set(1);
    endwin();
    // The screen is not deleted: the program ends next, and the panel library keeps a record of
    // the screen's own window that deleting the screen would orphan.
    g_started = false;
    g_curses_on = 0;
    ::signal(SIGTSTP, SIG_DFL);
  }
  PutCapability("clear");
}

void ClearConsole() { PutCapability("clear"); }

void ConsoleWrite(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void ShowCursor(bool shown) {
  g_cursor_shown = shown;
  if (g_started && !g_too_small) curs_set(shown ? 1 : 0);
}

void Update() {
  if (!g_started || g_too_small) return;
  update_panels();
  if (WINDOW* w = ActiveCursesWindow()) wnoutrefresh(w);
  doupdate();
}

}  // namespace cork::screen
