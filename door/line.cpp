// The caller's line: buffered CR LF output, raw single-key input, hang-up detection.
#include "line.h"

#include <poll.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>

#include "files.h"

namespace cork {

namespace {

constexpr std::size_t kFlushAt = 64 * 1024;
constexpr std::size_t kLineKept = 512;     // a longer line is not shown again after a notice
constexpr std::size_t kColorLookBack = 4096;
constexpr std::int64_t kSecond = 1'000'000'000;

std::int64_t Now() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * kSecond + t.tv_nsec;
}

// The signals that mean the caller or the system wants the door gone. They stay blocked except
// while the door waits for a key (ppoll unblocks them) and while it writes to the caller, so they
// are seen without any race.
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
// Set while the door is in a write to the caller that may block for ever (a caller who has stopped
// reading), or lingers before its end: a hang-up signal then ends the door on the spot, the
// terminal put back as it was found (tcsetattr may be called in a signal handler). Nothing else is
// written then: the caller did not quit, so there is nothing to record.
volatile sig_atomic_t g_end_at_signal = 0;
int g_terminal = -1;  // the caller's terminal while it is in raw mode, and its mode before
termios g_terminal_mode{};

void OnHangUpSignal(int) {
  if (g_end_at_signal) {
    if (g_terminal >= 0) ::tcsetattr(g_terminal, TCSANOW, &g_terminal_mode);
    ::_exit(0);
  }
  g_hung_up = 1;
}

// Runs `step`, which may block on the caller's line, with the hang-up signals let through: one
// that comes (or is already pending) ends the door on the spot.
template <class Step>
auto EndableByHangUpSignal(Step step) {
  const sigset_t hang_ups = HangUpSignals();
  g_end_at_signal = 1;
  ::sigprocmask(SIG_UNBLOCK, &hang_ups, nullptr);
  const auto result = step();
  ::sigprocmask(SIG_BLOCK, &hang_ups, nullptr);
  g_end_at_signal = 0;
  return result;
}

// Writes all of `data` to the caller with the hang-up signals let through. False on an error.
bool WriteToCaller(int fd, std::string_view data) {
  return EndableByHangUpSignal([&] { return WriteAll(fd, data); });
}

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

int IdleGraceSeconds(int idle_seconds) { return std::min(idle_seconds, 30); }

std::string LimitText(int seconds) {
  if (seconds >= 60 && seconds % 60 == 0) {
    const int minutes = seconds / 60;
    return std::to_string(minutes) + (minutes == 1 ? " Minute" : " Minutes");
  }
  return std::to_string(seconds) + (seconds == 1 ? " Second" : " Seconds");
}

CallerLine::CallerLine(int in, int out) : in_(in), out_(out), started_(Now()) {
  pending_.reserve(kFlushAt + 4096);
  ::signal(SIGPIPE, SIG_IGN);  // a closed output shows as a failed write
  struct sigaction action {};
  action.sa_handler = OnHangUpSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) ::sigaction(sig, &action, nullptr);
  const sigset_t set = HangUpSignals();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
  g_end_at_signal = 0;

  if (::isatty(in_) && ::tcgetattr(in_, &saved_) == 0) {
    termios raw = saved_;
    MakeRaw(raw);
    raw_ = ::tcsetattr(in_, TCSAFLUSH, &raw) == 0;
    if (raw_) {
      g_terminal_mode = saved_;
      g_terminal = in_;
    }
  }
}

CallerLine::~CallerLine() {
  Restore();
  // From here to the process's end (exit handlers included, such as a sanitizer's leak check) a
  // hang-up signal ends the door at once instead of waiting blocked.
  const sigset_t hang_ups = HangUpSignals();
  g_end_at_signal = 1;
  ::sigprocmask(SIG_UNBLOCK, &hang_ups, nullptr);
}

void CallerLine::Restore() {
  if (!raw_) return;
  g_terminal = -1;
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
  if (!WriteToCaller(out_, text)) Gone();
  backlog_.Sent(text.size());
  NoteSent(text);
}

void CallerLine::NoteSent(std::string_view sent) {
  const auto* lf = static_cast<const char*>(::memrchr(sent.data(), '\n', sent.size()));
  if (!lf) {
    if (line_known_ && line_.size() + sent.size() <= kLineKept) {
      line_.append(sent);
    } else {
      line_known_ = false;
      line_.clear();
    }
    return;
  }
  const std::size_t start = static_cast<std::size_t>(lf - sent.data()) + 1;
  line_known_ = sent.size() - start <= kLineKept;
  line_.assign(line_known_ ? sent.substr(start) : std::string_view());
  // The colour the line was begun in: the last of the door's colour sequences before it
  // ("\033[1m\033[3N;40m"), found from its second ESC backwards.
  const std::size_t from = start > kColorLookBack ? start - kColorLookBack : 0;
  const std::string_view before = sent.substr(from, start - from);
  const std::string_view lead = ColorSequence(1).substr(0, 4);  // "\033[1m"
  const std::size_t size = ColorSequence(1).size();
  for (std::size_t end = before.size(); end > 0;) {
    const auto* esc = static_cast<const char*>(::memrchr(before.data(), '\033', end));
    if (!esc) break;
    const std::size_t at = static_cast<std::size_t>(esc - before.data());
    if (at >= lead.size() && at - lead.size() + size <= before.size() &&
        before.substr(at - lead.size(), lead.size()) == lead && before.substr(at, 3) == "\033[3") {
      line_color_.assign(before.substr(at - lead.size(), size));
      break;
    }
    end = at;
  }
}

void CallerLine::Flush() {
  if (gone_) return;
  if (HangUpPending()) Gone();
  if (pending_.empty()) return;
  if (!WriteToCaller(out_, pending_)) Gone();
  backlog_.Sent(pending_.size());
  NoteSent(pending_);
  pending_.clear();
}

void CallerLine::Linger() {
  EndableByHangUpSignal([&] {
    LetOutputReachCaller(out_, backlog_.Left());
    return true;
  });
}

void CallerLine::WatchLimits(int idle_seconds, const long* seconds_left, const bool* ansi, const ColorRoles* colors) {
  idle_seconds_ = idle_seconds;
  seconds_left_ = seconds_left;
  ansi_ = ansi;
  colors_ = colors;
}

void CallerLine::Notice(std::int16_t ColorRoles::*a, std::string_view text) {
  if (ansi_ && colors_) {
    aprint(*this, *ansi_, colors_->*a, text);
  } else {
    Write(text);
  }
}

void CallerLine::ShowLineAgain() {
  Write("\n\n");
  if (ansi_ && *ansi_) pending_ += line_color_;
  pending_ += line_;  // as it was sent: it holds no line feed
}

bool CallerLine::WaitForKey(std::int64_t deadline, unsigned char& key) {
  Flush();
  sigset_t waiting;  // the signal mask while waiting: hang-up signals let through
  ::sigprocmask(SIG_SETMASK, nullptr, &waiting);
  const sigset_t hang_ups = HangUpSignals();
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&hang_ups, sig)) sigdelset(&waiting, sig);
  for (;;) {
    if (g_hung_up) Gone();
    timespec left{};
    if (deadline != 0) {
      const std::int64_t wait = deadline - Now();
      if (wait <= 0) return false;
      left = {static_cast<time_t>(wait / kSecond), static_cast<long>(wait % kSecond)};
    }
    pollfd p{in_, POLLIN, 0};
    const int ready = ::ppoll(&p, 1, deadline != 0 ? &left : nullptr, &waiting);
    if (ready < 0) {
      if (errno == EINTR) continue;
      Gone();
    }
    if (p.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      const ssize_t got = ::read(in_, &key, 1);
      if (got == 1) return true;
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      Gone();  // end of input or a read error: the caller has hung up
    }
  }
}

unsigned char CallerLine::ReadKey() {
  const std::int64_t idle = static_cast<std::int64_t>(idle_seconds_) * kSecond;
  const long seconds_left = seconds_left_ ? *seconds_left_ : 0;
  const std::int64_t time_up = seconds_left > 0 ? started_ + static_cast<std::int64_t>(seconds_left) * kSecond : 0;
  std::int64_t idle_up = idle > 0 ? Now() + idle : 0;
  bool warned = false;
  std::string line, color;  // the caller's line when the warning was shown
  bool line_known = true;
  for (;;) {
    std::int64_t deadline = idle_up;
    if (time_up != 0 && (deadline == 0 || time_up < deadline)) deadline = time_up;
    unsigned char key;
    if (WaitForKey(deadline, key)) {
      if (!warned) return key;
      // The key answers the warning and does nothing else.
      warned = false;
      line_ = std::move(line);
      line_color_ = std::move(color);
      line_known_ = line_known;
      ShowLineAgain();
      idle_up = Now() + idle;
      continue;
    }
    if (time_up != 0 && Now() >= time_up) {
      Notice(&ColorRoles::HighClr, "\n\nYour Time Online Is Used Up -- Closing the Bulletins.\n\n");
      Flush();
      throw LimitReached{CallLimit::time_left};
    }
    if (!warned) {
      line = line_known_ ? line_ : std::string();
      color = line_color_;
      line_known = line_known_;
      const int grace = IdleGraceSeconds(idle_seconds_);
      Notice(&ColorRoles::HighClr, "\n\nAre You Still There? ");
      Notice(&ColorRoles::PunClr, "Press a Key Within " + LimitText(grace) + " to Stay On.");
      warned = true;
      idle_up = Now() + static_cast<std::int64_t>(grace) * kSecond;
      continue;
    }
    Notice(&ColorRoles::HighClr,
           "\n\nNo Key Pressed for " + LimitText(idle_seconds_) + " -- Closing the Bulletins.\n\n");
    Flush();
    throw LimitReached{CallLimit::idle};
  }
}

}  // namespace cork
