// Letting the last bytes reach the caller before the program ends.
#include "linger.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace cork {

namespace {
constexpr long kLingerNanoseconds = 250'000'000;
}  // namespace

void LetOutputReachCaller(int fd) {
  if (!::isatty(fd)) return;
  ::tcdrain(fd);
  timespec left{0, kLingerNanoseconds};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace cork
