// A stand-in for WWIV 5's STDIO relay, loop for loop: the BBS starts `bash -c "<command line>"` on
// a cooked pseudo-terminal and copies one byte per round each way between the caller's telnet
// connection and the terminal. It checks after every select whether its child has ended and, the
// moment it has, stops, without reading what is still in the terminal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

namespace cork::testing {

class WwivRelay {
 public:
  // Starts `command` under bash -c in `directory` on a new 80x25 terminal in cooked mode
  // (echo, line editing, CR to LF on input, the 8th bit stripped, 7 data bits), as WWIV does.
  // `round_pause` is spent in every round after a byte has been copied: a slower relay.
  WwivRelay(const std::string& command, const std::string& directory,
            std::chrono::microseconds round_pause = std::chrono::microseconds(0));
  ~WwivRelay();
  WwivRelay(const WwivRelay&) = delete;
  WwivRelay& operator=(const WwivRelay&) = delete;

  // Bytes the caller's telnet client sends; the relay takes them one per round.
  void Caller(std::string_view bytes);
  // From now on every round that copies a byte also spends `round_pause`.
  void Pace(std::chrono::microseconds round_pause) { pause_ = round_pause; }
  // The caller drops the line: the relay reads end of input and closes the terminal.
  void HangUp();

  // Runs rounds until `text` has reached the caller after what was waited for before. False when
  // the relay stops or `limit` passes first.
  bool WaitFor(std::string_view text, std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Runs rounds until the relay stops (its child has ended) and returns the child's exit status,
  // or -1 when it has not ended within `limit`. After a hang-up it waits for the child.
  int RunToEnd(std::chrono::milliseconds limit = std::chrono::seconds(5));

  // Everything that reached the caller.
  const std::string& screen() const { return screen_; }
  // The same without the NUL bytes the relay sends for every failed read of the terminal (while a
  // door ends, and after): a terminal shows nothing for them.
  std::string Shown() const;
  pid_t child() const { return pid_; }

 private:
  // One round of the loop; false once the relay has stopped.
  bool Round();
  void TakeFromCaller();
  void CollectScreen();

  pid_t pid_ = -1;
  int master_ = -1;
  int bbs_side_ = -1;     // the BBS's end of the caller's connection
  int caller_side_ = -1;  // the caller's end
  int status_ = -1;
  bool stopped_ = false;
  int iac_left_ = 0;      // bytes still to drop after an IAC
  std::chrono::microseconds pause_;
  std::string screen_;
  std::size_t from_ = 0;
};

}  // namespace cork::testing
