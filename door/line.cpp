// The caller's line: buffered CR LF output, raw single-key input, hang-up detection.
#include "line.h"

#include <poll.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstring>

#include "files.h"

namespace cork {

namespace {

constexpr std::size_t kFlushAt = 64 * 1024;

// The signals that mean the caller or the system wants the door gone. They stay blocked except
// while the door waits for a key (ppoll unblocks them), so they are seen without any race.
sigset_t HangUpSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGQUIT);
  return set;
}

volatile sig_atomic_t g_hung_up = 0;
void OnHangUpSignal(int) { g_hung_up = 1; }

bool HangUpPending() {
  if (g_hung_up) return true;
  sigset_t pending;
  if (sigpending(&pending) != 0) return false;
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT})
    if (sigismember(&pending, sig)) return true;
  return false;
}

// Raw mode: the caller's keys arrive one byte at a time, unchanged and unechoed.
void MakeRaw(termios& t) {
  t.c_iflag &= ~static_cast<tcflag_t>(BRKINT  // a break is not an interrupt
                                      | ICRNL   // RETURN stays 13, not turned into 10
                                      | INLCR | IGNCR
                                      | ISTRIP  // keep the 8th bit (CP437)
                                      | IXON    // Ctrl-S and Ctrl-Q are keys, not flow control
                                      | INPCK | PARMRK);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the line turns LF into CR LF itself
  t.c_cflag |= CS8;
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO     // the door echoes what it wants shown
                                      | ICANON  // no line editing: every key at once
                                      | ISIG    // Ctrl-C and Ctrl-Z are keys, not signals
                                      | IEXTEN);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

}  // namespace

CallerLine::CallerLine(int in, int out) : in_(in), out_(out) {
  pending_.reserve(kFlushAt + 4096);
  ::signal(SIGPIPE, SIG_IGN);  // a closed output shows as a failed write
  struct sigaction action {};
  action.sa_handler = OnHangUpSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) ::sigaction(sig, &action, nullptr);
  const sigset_t set = HangUpSignals();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);

  if (::isatty(in_) && ::tcgetattr(in_, &saved_) == 0) {
    termios raw = saved_;
    MakeRaw(raw);
    raw_ = ::tcsetattr(in_, TCSAFLUSH, &raw) == 0;
  }
}

CallerLine::~CallerLine() { Restore(); }

void CallerLine::Restore() {
  if (!raw_) return;
  ::tcsetattr(in_, TCSADRAIN, &saved_);
  raw_ = false;
}

void CallerLine::Gone() {
  gone_ = true;
  pending_.clear();
  throw HangUp{};
}

void CallerLine::Write(std::string_view bytes) {
  if (gone_) return;
  while (!bytes.empty()) {
    const auto* lf = static_cast<const char*>(std::memchr(bytes.data(), '\n', bytes.size()));
    if (!lf) {
      pending_.append(bytes);
      break;
    }
    const std::size_t run = static_cast<std::size_t>(lf - bytes.data());
    pending_.append(bytes.data(), run);
    pending_.append("\r\n", 2);
    bytes.remove_prefix(run + 1);
    if (pending_.size() >= kFlushAt) Flush();
  }
  if (pending_.size() >= kFlushAt) Flush();
}

namespace {

// True when every CR is followed by an LF and every LF follows a CR: the text is already in the
// form the caller's line sends. With SSE2 sixteen bytes are compared at a time: the LFs of a
// chunk must stand exactly one place after its CRs (the last CR's LF opens the next chunk).
bool IsWireText(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  unsigned carry = 0;  // 1 when the byte before the current chunk is a CR
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const unsigned crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
    const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
    if (lfs != (((crs << 1) | carry) & 0xFFFFu)) return false;
    carry = crs >> 15;
  }
#endif
  for (; i < n; ++i) {
    const bool is_lf = p[i] == '\n';
    if (is_lf != (carry == 1)) return false;
    carry = p[i] == '\r';
  }
  return carry == 0;
}

}  // namespace

void CallerLine::WriteText(std::string_view text) {
  if (gone_) return;
  if (!IsWireText(text)) {
    std::string plain;
    plain.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(plain), [](char c) { return c != '\r'; });
    Write(plain);
    return;
  }
  if (pending_.size() + text.size() < kFlushAt) {
    pending_.append(text);
    return;
  }
  Flush();
  if (!WriteAll(out_, text)) Gone();
  backlog_.Sent(text.size());
}

void CallerLine::Flush() {
  if (gone_) return;
  if (HangUpPending()) Gone();
  if (pending_.empty()) return;
  if (!WriteAll(out_, pending_)) Gone();
  backlog_.Sent(pending_.size());
  pending_.clear();
}

unsigned char CallerLine::ReadKey() {
  Flush();
  sigset_t waiting;  // the signal mask while waiting: hang-up signals let through
  ::sigprocmask(SIG_SETMASK, nullptr, &waiting);
  const sigset_t hang_ups = HangUpSignals();
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&hang_ups, sig)) sigdelset(&waiting, sig);
  for (;;) {
    if (g_hung_up) Gone();
    pollfd p{in_, POLLIN, 0};
    const int ready = ::ppoll(&p, 1, nullptr, &waiting);
    if (ready < 0) {
      if (errno == EINTR) continue;
      Gone();
    }
    if (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      unsigned char key;
      const ssize_t got = ::read(in_, &key, 1);
      if (got == 1) return key;
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      Gone();  // end of input or a read error: the caller has hung up
    }
  }
}

}  // namespace cork
