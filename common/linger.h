// The last bytes of a program that runs on a BBS's pseudo-terminal. Some hosts (WWIV 5's STDIO
// relay) copy the door's output one byte at a time and stop copying the moment the door's process
// has exited, dropping whatever it had not read yet; a closing echo or an error report would be
// lost. Before such a program ends it calls LetOutputReachCaller.
//
// The program cannot see how much the host has still to read: on Linux a pseudo-terminal's slave
// side reports an empty output queue (TIOCOUTQ 0, tcdrain returns at once) while up to about 12 KB
// wait unread on the master side. So the wait is a bounded one: a quarter of a second, which under
// such a relay on a loaded two-core machine always carried 4 KB, plus time for what the program
// may still have in the terminal by its own count (RelayBacklog).
#pragma once

#include <cstddef>
#include <cstdint>

namespace cork {

// The time a slow relay is allowed for each byte, for both the backlog's decay and the wait.
inline constexpr std::int64_t kRelayByteNanoseconds = 50'000;

// What a relay that copies at least one byte per kRelayByteNanoseconds may still hold of the
// program's output: every byte written adds one, every such interval since takes one away.
class RelayBacklog {
 public:
  // Counts `bytes` just written.
  void Sent(std::size_t bytes);
  // The estimate now.
  std::size_t Left() const;

 private:
  std::size_t left_ = 0;
  std::int64_t at_ = 0;  // monotonic nanoseconds when left_ was reckoned
};

// When `fd` is a terminal: waits until the output written to it has left this process (tcdrain,
// which matters on a real serial line), then lingers so that a host reading the other side of the
// terminal one byte at a time can take it: 250 ms, plus kRelayByteNanoseconds for each byte of
// `backlog`, at most 1 s in all. Does nothing for a pipe or a file.
void LetOutputReachCaller(int fd, std::size_t backlog = 0);

}  // namespace cork
