// Runs the real CORKINST on a pseudo-terminal and reads its screen back through libvterm: the
// characters and the PC attribute (foreground and background colour) of every cell.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace cork::testing {

using namespace std::chrono_literals;

struct PtyOptions {
  std::string directory;               // working directory of the program
  int rows = 25, cols = 80;
  std::string term = "xterm-256color";
  std::string program;                 // defaults to CORKINST
  long file_size_limit = 0;            // when set, no file can grow beyond it (RLIMIT_FSIZE)
  bool unprivileged = false;           // run as user nobody when the tests run as root, so that
                                       // file permissions hold
  bool own_session = false;            // the terminal is not the program's controlling terminal,
                                       // so losing it brings no SIGHUP (as under runuser)
  std::vector<std::string> env;        // more environment, "NAME=value" each
};

class PtyScreen {
 public:
  explicit PtyScreen(const PtyOptions& options);
  ~PtyScreen();
  PtyScreen(const PtyScreen&) = delete;
  PtyScreen& operator=(const PtyScreen&) = delete;

  // Sends bytes as typed keys.
  void Type(std::string_view bytes);
  // Sends the key the terminal's description names (terminfo: "kcud1" Down, "khome" Home ...).
  void Key(const char* capability);

  // Reads output until `done` holds or the deadline passes; true when it held.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s);
  // Until `text` (UTF-8) stands somewhere on the screen.
  bool WaitFor(std::string_view text, std::chrono::milliseconds timeout = 5s);
  // Until nothing has arrived for `quiet`.
  void Settle(std::chrono::milliseconds quiet = 60ms);

  // Sends a signal to the program.
  void Signal(int sig);
  // Gives the terminal a new size, as a terminal window does when the sysop drags its corner: the
  // program gets SIGWINCH, and the screen read back takes the new size too.
  void Resize(int rows, int cols);
  // The terminal's modes are those of a plain shell again: line editing and echo on.
  bool TerminalRestored() const;
  // Closes the terminal's master side: the program's terminal is gone.
  void CloseTerminal();
  // Until the program ends; its exit status, or 128 + signal, or -1 at the time-out.
  int WaitExit(std::chrono::milliseconds timeout = 5s);

  // One row as UTF-8, trailing blanks kept; a run of a row.
  std::string Row(int row) const;
  std::string Text(int row, int col, int length) const;
  bool Contains(std::string_view text) const;
  // The glyph and the PC attribute (bits 0-3 foreground, 4-6 background) of one cell; -1 when the
  // cell's colours are not among the 16 PC colours (the terminal's defaults).
  char32_t Char(int row, int col) const;
  int Attr(int row, int col) const;
  // Where the terminal's cursor stands.
  int CursorRow() const;
  int CursorCol() const;
  // Spoils what the terminal shows (as line noise or another program's output would), without the
  // program knowing.
  void Spoil();
  // Every byte the program wrote to the terminal.
  const std::string& Transcript() const { return transcript_; }
  std::string Dump() const;  // the whole screen, for failure messages

 private:
  bool Pump(std::chrono::milliseconds wait);

  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  int rows_, cols_;
  std::string term_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string transcript_;
};

}  // namespace cork::testing
