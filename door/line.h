// The caller's line: the only way the door talks to the caller.
//
// Output is buffered; every line feed goes out as carriage return + line feed. The buffer is
// flushed before every key read and when the door ends, so a prompt is visible while the door
// waits. Keys are read one byte at a time from standard input; when that is a terminal it is put
// in raw mode (no echo, no line editing, RETURN arriving as 13) and restored on every way out.
//
// Hang-up: end of input, a read error, SIGHUP (also SIGTERM and SIGINT) or a failed write means
// the caller is gone. The line then throws HangUp, which unwinds the door to main without writing
// anything more; the door never spins on a closed input.
#pragma once

#include <termios.h>

#include <cstddef>

#include <string>
#include <string_view>

#include "linger.h"

namespace cork {

struct HangUp {};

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
  // What a host relaying one byte at a time may still have to carry to the caller.
  std::size_t Backlog() const { return backlog_.Left(); }

 private:
  // Puts the terminal back as it was found.
  void Restore();

  [[noreturn]] void Gone();

  int in_;
  int out_;
  bool raw_ = false;
  bool gone_ = false;
  termios saved_{};
  std::string pending_;
  RelayBacklog backlog_;
};

}  // namespace cork
