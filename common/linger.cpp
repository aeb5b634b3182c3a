// Letting the last bytes reach the caller before the program ends.
#include "linger.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace cork {

namespace {

// The base linger of a quarter second, which the wait always includes before any time for the
// backlog is added.
constexpr std::int64_t kLingerNanoseconds = 250'000'000;
// The ceiling on the whole wait, whatever the backlog.
constexpr std::int64_t kMostNanoseconds = 1'000'000'000;

std::int64_t Now() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

// The old estimate is first decayed to the present and only then grows. For example, 100 bytes
// counted 2 ms ago have lost 2,000,000 / 50,000 = 40, so sending 10 more leaves 70.
void RelayBacklog::Sent(std::size_t bytes) {
  const std::int64_t now = Now();
  left_ = Left();
  left_ += bytes;
  at_ = now;
}

std::size_t RelayBacklog::Left() const {
  if (left_ == 0) return 0;
  // The number of whole intervals since `at_` is the number of bytes the relay has taken. Once
  // that reaches the count, the estimate is 0 and never negative.
  const auto taken = static_cast<std::size_t>((Now() - at_) / kRelayByteNanoseconds);
  return taken >= left_ ? 0 : left_ - taken;
}

void LetOutputReachCaller(int fd, std::size_t backlog) {
  if (!::isatty(fd)) return;
  ::tcdrain(fd);
  // Caps the count at 1e9 / 50,000 = 20,000 bytes, which keeps the product below the ceiling. With
  // a backlog of 4,000 the wait is 250 + 200 = 450 ms. With 30,000 it stops at 1 s.
  const std::size_t counted = std::min<std::size_t>(backlog, kMostNanoseconds / kRelayByteNanoseconds);
  const std::int64_t wait =
      std::min(kMostNanoseconds, kLingerNanoseconds + static_cast<std::int64_t>(counted) * kRelayByteNanoseconds);
  timespec left{static_cast<time_t>(wait / 1'000'000'000), static_cast<long>(wait % 1'000'000'000)};
  // nanosleep stores the unslept time back in `left`, so a signal only resumes the rest of the
  // wait. Any other failure ends it.
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace cork
