// WWIV 5's STDIO relay for tests: one byte per round each way, the child's end checked every round.
#include "wwiv_relay.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <thread>

namespace cork::testing {

namespace {
using Clock = std::chrono::steady_clock;

// Turns a waitpid status into a shell-style code: the exit code, or 128 plus the signal number, so
// a child ended by SIGKILL (9) gives 137.
int Status(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }
}  // namespace

// If socketpair or openpty fails, the constructor returns early; pid_ stays -1, as do the
// descriptors not yet obtained, and the destructor checks each before closing it.
WwivRelay::WwivRelay(const std::string& command, const std::string& directory, std::chrono::microseconds round_pause)
    : pause_(round_pause) {
  int sides[2];
  // The pair stands for the telnet connection: the relay loop uses bbs_side_ and the test uses
  // caller_side_, which is made non-blocking so CollectScreen can drain it without stalling.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sides) != 0) return;
  bbs_side_ = sides[0];
  caller_side_ = sides[1];
  ::fcntl(caller_side_, F_SETFL, O_NONBLOCK);

  int slave = -1;
  winsize size{25, 80, 0, 0};
  if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  termios mode{};
  ::tcgetattr(slave, &mode);  // the system's cooked defaults, plus what WWIV adds
  // ICRNL turns the caller's CR into LF, and ISTRIP with CS7 clears the 8th bit of each input
  // byte.
  mode.c_iflag |= ICRNL | ISTRIP;
  mode.c_cflag = (mode.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7;
  mode.c_lflag |= ECHO | ICANON;
  ::tcsetattr(slave, TCSANOW, &mode);

  pid_ = ::fork();
  if (pid_ == 0) {
    // login_tty makes the slave the child's controlling terminal and its stdin, stdout and stderr;
    // 126 marks a setup failure, 127 a failed exec.
    if (::login_tty(slave) != 0) ::_exit(126);
    ::signal(SIGPIPE, SIG_DFL);
    // The child starts with default SIGPIPE handling and an empty signal mask, so the door does
    // not inherit what the test process ignored or blocked.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::execl("/bin/bash", "bash", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(slave);
}

WwivRelay::~WwivRelay() {
  if (master_ >= 0) ::close(master_);
  // A child already reaped by Round or RunToEnd is left alone; otherwise, if waitpid reports it
  // still running, it is killed and reaped.
  if (pid_ > 0 && !stopped_) {
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &raw, 0);
    }
  }
  if (bbs_side_ >= 0) ::close(bbs_side_);
  if (caller_side_ >= 0) ::close(caller_side_);
}

void WwivRelay::Caller(std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take fewer bytes than offered, hence the loop; MSG_NOSIGNAL keeps a closed peer
    // from raising SIGPIPE, and any error drops the rest.
    const ssize_t put = ::send(caller_side_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

// Only the caller's writing direction is shut, so the relay reads end of input while the screen
// still receives what the relay sends.
void WwivRelay::HangUp() {
  ::shutdown(caller_side_, SHUT_WR);
}

// One byte from the caller: after an IAC it and the next two bytes are dropped, Ctrl-C is
// dropped, end of input closes the terminal.
void WwivRelay::TakeFromCaller() {
  unsigned char b;
  const ssize_t got = ::read(bbs_side_, &b, 1);
  // Setting master_ to -1 is how Round, WaitFor and RunToEnd learn the terminal is gone.
  if (got == 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  if (got < 0) return;
  // For example FF FB 18 is dropped whole.
  if (iac_left_ > 0) {
    --iac_left_;
  } else if (b == 0xFF) {
    iac_left_ = 2;
  } else if (b != 0x03) {
    [[maybe_unused]] const ssize_t put = ::write(master_, &b, 1);
  }
}

bool WwivRelay::Round() {
  if (stopped_) return false;
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(bbs_side_, &readable);
  FD_SET(master_, &readable);
  timeval second{1, 0};
  const int ready = ::select(std::max(bbs_side_, master_) + 1, &readable, nullptr, nullptr, &second);
  int raw = 0;
  // This check comes after select and before any read, so once the child has ended, bytes still
  // waiting in the terminal are never copied.
  if (::waitpid(pid_, &raw, WNOHANG) == pid_) {  // the door has ended: nothing more is read
    stopped_ = true;
    status_ = Status(raw);
    return false;
  }
  if (ready <= 0) return true;
  if (FD_ISSET(bbs_side_, &readable)) {
    TakeFromCaller();
    // After the terminal closes, its read is skipped this round.
    if (master_ < 0) return true;
  }
  if (FD_ISSET(master_, &readable)) {
    char b = 0;
    const ssize_t got = ::read(master_, &b, 1);
    // The NUL sent for a failed read is what Shown strips.
    if (got != 1) b = '\0';  // a failed read still sends one byte
    // Every LF read becomes CR LF, so a CR already before it arrives as CR CR LF, as the tests
    // expect.
    const std::string_view out = b == '\n' ? std::string_view("\r\n") : std::string_view(&b, 1);
    [[maybe_unused]] const ssize_t put = ::send(bbs_side_, out.data(), out.size(), MSG_NOSIGNAL);
    CollectScreen();  // the caller's client takes what arrives
    if (pause_.count() > 0) std::this_thread::sleep_for(pause_);
  }
  return true;
}

std::string WwivRelay::Shown() const {
  std::string shown;
  for (const char c : screen_)
    if (c != '\0') shown += c;
  return shown;
}

void WwivRelay::CollectScreen() {
  char buffer[4096];
  for (ssize_t got; (got = ::read(caller_side_, buffer, sizeof buffer)) > 0;)
    screen_.append(buffer, static_cast<std::size_t>(got));
}

bool WwivRelay::WaitFor(std::string_view text, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    CollectScreen();
    // The search starts past the previous match, so each call needs a new occurrence.
    const std::size_t at = screen_.find(text, from_);
    if (at != std::string::npos) {
      from_ = at + text.size();
      return true;
    }
    // Checked after the search, so text that already arrived is still found after the relay stops.
    if (stopped_ || master_ < 0 || Clock::now() >= deadline) return false;
    Round();
  }
}

int WwivRelay::RunToEnd(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!stopped_ && Clock::now() < deadline) {
    if (master_ >= 0) {
      Round();
      continue;
    }
    // With master_ closed, Round is not called; waitpid is polled every 5 ms instead.
    int raw = 0;  // the terminal is closed: the BBS waits for its child
    if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
      stopped_ = true;
      status_ = Status(raw);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  CollectScreen();
  return stopped_ ? status_ : -1;
}

}  // namespace cork::testing
