// The caller's line: the only way the door talks to the caller.
//
// Output is buffered; every line feed goes out as carriage return + line feed. The buffer is
// flushed before every key read and when the door ends, so a prompt is visible while the door
// waits. Keys are read one byte at a time from standard input; when that is a terminal it is put
// in raw mode (no echo, no line editing, RETURN arriving as 13) and restored on every way out.
//
// Limits: every key wait also watches the caller's inactivity limit and time left. With no key
// for the inactivity limit the caller is warned and may stay on by pressing a key (which does
// nothing else; the line the caller was on is shown again); with none within the grace either, or
// when the caller's time left runs out, the caller is told and the line throws LimitReached,
// which ends the call like a hang-up that leaves a word for the caller and the sysop.
//
// Hang-up: end of input, a read error, SIGHUP (also SIGTERM, SIGINT and SIGQUIT) or a failed write
// means the caller is gone. The line then throws HangUp, which unwinds the door to main without
// writing anything more; the door never spins on a closed input. A hang-up signal that comes while
// the door is blocked writing to a caller who has stopped reading ends the door there and then,
// the terminal restored, with exit status 0.
#pragma once

#include <termios.h>

#include <cstddef>

#include <string>
#include <string_view>

#include "linger.h"

#include "colors.h"

namespace cork {

struct HangUp {};

enum class CallLimit { idle, time_left };
struct LimitReached {
  CallLimit which;
};

// The grace after the inactivity warning: 30 seconds, or the limit itself when it is shorter.
int IdleGraceSeconds(int idle_seconds);
// "5 Minutes", "1 Minute", "90 Seconds", "1 Second": a limit as the caller is told it.
std::string LimitText(int seconds);

class CallerLine {
 public:
  // Takes over `in` and `out`: raw mode on `in` when it is a terminal, hang-up signals caught.
  CallerLine(int in, int out);
  ~CallerLine();
  CallerLine(const CallerLine&) = delete;
  CallerLine& operator=(const CallerLine&) = delete;

  // Queues bytes for the caller, each line feed as CR LF. May flush; throws HangUp when the
  // caller is gone.
  void Write(std::string_view bytes);
  // Queues DOS text as read from a file, carriage returns still in it: they are dropped and each
  // line feed goes out as CR LF. Text that already has a CR before every LF and nowhere else
  // (the usual case) is sent as it stands, without copying.
  void WriteText(std::string_view text);
  // Sends what is queued. Throws HangUp when the caller is gone.
  void Flush();
  // Flushes, then waits for one key and returns its byte (0 to 255). Throws HangUp.
  unsigned char ReadKey();
  // Watches the caller's inactivity limit (`idle_seconds`, 0 for none) and time left
  // (`*seconds_left`, counted from the line's start, read at every key wait; 0 or less for none)
  // at every key wait. The notices are written with `*ansi` and `*colors` as they are then.
  void WatchLimits(int idle_seconds, const long* seconds_left, const bool* ansi, const ColorRoles* colors);

  // Before the door ends: lets what was sent reach the caller through a host that stops copying
  // the moment the door has exited (LetOutputReachCaller, with the backlog below). A hang-up
  // signal meanwhile ends the door at once.
  void Linger();
  // What a host relaying one byte at a time may still have to carry to the caller.
  std::size_t Backlog() const { return backlog_.Left(); }

 private:
  // Puts the terminal back as it was found.
  void Restore();

  [[noreturn]] void Gone();
  // Notes what was just sent: the caller's current line and the colour it was begun in.
  void NoteSent(std::string_view sent);
  // Writes `text` in colour role `a` of the door's colours.
  void Notice(std::int16_t ColorRoles::*a, std::string_view text);
  // Shows the caller's current line again, in its colour, after a notice.
  void ShowLineAgain();
  // Waits for a key until `deadline` (monotonic nanoseconds, 0: for ever); false when it passed.
  bool WaitForKey(std::int64_t deadline, unsigned char& key);

  int in_;
  int out_;
  bool raw_ = false;
  bool gone_ = false;
  termios saved_{};
  std::string pending_;
  RelayBacklog backlog_;
  std::string line_;          // what was sent since the last line feed, when it is short
  bool line_known_ = true;
  std::string line_color_;    // the colour sequence last sent before line_
  std::int64_t started_ = 0;  // monotonic nanoseconds at the line's start
  int idle_seconds_ = 0;
  const long* seconds_left_ = nullptr;
  const bool* ansi_ = nullptr;
  const ColorRoles* colors_ = nullptr;
};

}  // namespace cork
