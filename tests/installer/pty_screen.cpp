// The pseudo-terminal harness: forkpty, a libvterm screen fed with everything the child writes.
#include "pty_screen.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "cp437.h"
#include "process.h"

namespace cork::testing {

namespace {

// The PC palette index of an ANSI colour index 0-15.
int AnsiToPc(int ansi) {
  // ANSI numbers red as 1 and blue as 4, while the PC palette has them the other way round. The
  // low three bits go through kOrder and the bright bit 8 passes unchanged. For example, ANSI 12
  // (bright blue) gives kOrder[4] = 1, then | 8 = 9.
  constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // black red green yellow blue magenta cyan white
  return kOrder[ansi & 7] | (ansi & 8);
}

// libvterm calls this for its replies to the child's terminal queries. It gets the address of
// master_, so once CloseTerminal has set master_ to -1 the replies are dropped.
void WriteBack(const char* bytes, size_t length, void* user) {
  const int fd = *static_cast<int*>(user);
  if (fd >= 0) (void)!::write(fd, bytes, length);
}

}  // namespace

// SIGPIPE is ignored in the harness so that a write to a hung-up pseudo-terminal returns an error
// instead of ending the test process.
PtyScreen::PtyScreen(const PtyOptions& options) : rows_(options.rows), cols_(options.cols), term_(options.term) {
  ::signal(SIGPIPE, SIG_IGN);
  const std::string program = options.program.empty() ? ProgramPath("CORKINST") : options.program;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ < 0) throw std::runtime_error("forkpty");
  if (pid_ == 0) {
    // The exit statuses 126, 125 and 127 stand for a failed chdir, a failed change of identity and
    // a failed exec, so WaitExit can tell these apart.
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", term_.c_str(), 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    ::unsetenv("ESCDELAY");
    // putenv keeps the pointer itself, which is fine here because the strings in options live
    // until execl copies the environment.
    for (const std::string& e : options.env) ::putenv(const_cast<char*>(e.c_str()));
#ifdef CORKWALL_LSAN_SUPPRESSIONS
    // Sanitizer builds: leave out leak reports from the terminal libraries' own allocations.
    std::string lsan = "suppressions=" CORKWALL_LSAN_SUPPRESSIONS;
    // The new setting is appended, so sanitizer options the caller already set are kept.
    if (const char* given = std::getenv("LSAN_OPTIONS")) lsan = std::string(given) + ":" + lsan;
    ::setenv("LSAN_OPTIONS", lsan.c_str(), 1);
    // Full stacks, so that the suppressions find the library frames.
    std::string asan = "fast_unwind_on_malloc=0";
    if (const char* given = std::getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
    ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
#endif
    if (options.file_size_limit > 0) {
      // A write past the limit then fails with EFBIG instead of ending the program.
      ::signal(SIGXFSZ, SIG_IGN);
      // The soft and hard limits are both set to the byte count. With 1000, writing BULLETIN.CFG's
      // 4960 bytes fails partway.
      const rlimit limit{static_cast<rlim_t>(options.file_size_limit), static_cast<rlim_t>(options.file_size_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.own_session) {
      // Give up the pseudo-terminal as controlling terminal (it stays on the standard streams), as
      // a program started through runuser finds itself. Releasing it hangs up this process group
      // once, which must not end the child here.
      ::signal(SIGHUP, SIG_IGN);
      ::ioctl(STDIN_FILENO, TIOCNOTTY);
      ::signal(SIGHUP, SIG_DFL);
    }
    // The change happens only when running as root. setgroups and setgid must come before setuid,
    // because after setuid the process can no longer change its groups.
    if (options.unprivileged && ::geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(125);
    }
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  // The model screen matches the child's window size. The alternate screen is enabled so that
  // ?1049h and ?1049l switch screens as on a real terminal.
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, WriteBack, &master_);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

// The child is killed and reaped only while WaitExit has not yet collected its status, so no
// zombie is left.
PtyScreen::~PtyScreen() {
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (vt_) vterm_free(vt_);
}

// When the child's input buffer is full (EAGAIN), this drains the child's output, since a child
// blocked on a write may never read. Any other error drops the remaining bytes.
void PtyScreen::Type(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    } else {
      Pump(5ms);
    }
  }
}

std::string KeySequence(const std::string& term, const char* capability);  // terminfo_keys.cpp

// The sequence comes from the terminfo entry of the TERM the child was started with, so it matches
// what the child decodes.
void PtyScreen::Key(const char* capability) { Type(KeySequence(term_, capability)); }

// Closing the master hangs up the child's side. From then on the -1 makes Pump's poll ignore the
// descriptor and WriteBack skip its writes.
void PtyScreen::CloseTerminal() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

// This waits up to `wait` for the first output, then reads until the non-blocking read comes up
// empty. Each chunk goes both to the transcript and to libvterm. It returns whether anything
// arrived.
bool PtyScreen::Pump(std::chrono::milliseconds wait) {
  pollfd pfd{master_, POLLIN, 0};
  if (::poll(&pfd, 1, static_cast<int>(wait.count())) <= 0) return false;
  char buffer[8192];
  bool got = false;
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    got = true;
    transcript_.append(buffer, static_cast<std::size_t>(n));
    vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// The condition is checked before every pump, so a state that already holds returns at once. Each
// pump waits at most 20 ms, so the condition is rechecked soon after output.
bool PtyScreen::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    Pump(std::min(left, std::chrono::milliseconds(20)));
  }
}

bool PtyScreen::WaitFor(std::string_view text, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return Contains(text); }, timeout);
}

// This stops after `quiet` passes with no output, but by 2 s at the latest, so a child that never
// stops writing cannot hang the test.
void PtyScreen::Settle(std::chrono::milliseconds quiet) {
  const auto deadline = std::chrono::steady_clock::now() + 2s;
  while (Pump(quiet) && std::chrono::steady_clock::now() < deadline) {
  }
}

void PtyScreen::Signal(int sig) { ::kill(pid_, sig); }

void PtyScreen::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH to the terminal's foreground
}

// This is true only when both canonical input and echo are on. A closed master makes tcgetattr
// fail, which gives false.
bool PtyScreen::TerminalRestored() const {
  termios modes{};
  // On a pseudo-terminal's master side this reads the modes of the program's side.
  if (::tcgetattr(master_, &modes) != 0) return false;
  return (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

// The child's output is pumped while polling for exit, so a full pseudo-terminal cannot block it.
// A death by signal reports 128 plus the signal number, for example 143 for SIGTERM. The status is
// cached, and -1 means the deadline passed.
int PtyScreen::WaitExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (status_ < 0) {
    Pump(10ms);
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      while (Pump(10ms)) {
      }
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
  }
  return status_;
}

char32_t PtyScreen::Char(int row, int col) const {
  VTermScreenCell cell;
  if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell)) return 0;
  // An empty cell reads as a space. A position off the screen gives 0.
  return cell.chars[0] ? cell.chars[0] : U' ';
}

// The result is -1 for colours that are not indexed or lie outside 16 foregrounds and 8
// backgrounds. For example, bold ANSI 7 on ANSI 4 gives 7|8 = 0xF, then | 1<<4, which is 0x1F.
int PtyScreen::Attr(int row, int col) const {
  VTermScreenCell cell;
  if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell)) return -1;
  if (!VTERM_COLOR_IS_INDEXED(&cell.fg) || !VTERM_COLOR_IS_INDEXED(&cell.bg)) return -1;
  if (cell.fg.indexed.idx > 15 || cell.bg.indexed.idx > 7) return -1;
  int fg = AnsiToPc(cell.fg.indexed.idx);
  if (cell.attrs.bold) fg |= 8;  // terminals of 8 colours show the bright half in bold
  return fg | AnsiToPc(cell.bg.indexed.idx) << 4;
}

int PtyScreen::CursorRow() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int PtyScreen::CursorCol() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

// This is written into the model only, so the child is not told. Only a full repaint by the child
// brings the model back in line.
void PtyScreen::Spoil() {
  const std::string noise = "\033[H\033[2J\033[7mnoise\033[0m\033[12;30Hmore noise";
  vterm_input_write(vt_, noise.data(), noise.size());
}

std::string PtyScreen::Text(int row, int col, int length) const {
  std::string out;
  // The text stops at the right edge. Cells are encoded as UTF-8, so box characters compare with
  // UTF-8 literals.
  for (int c = col; c < col + length && c < cols_; ++c) AppendUtf8(out, Char(row, c));
  return out;
}

std::string PtyScreen::Row(int row) const { return Text(row, 0, cols_); }

// Each row is searched separately, so text that wraps across two rows is not found.
bool PtyScreen::Contains(std::string_view text) const {
  for (int r = 0; r < rows_; ++r)
    if (Row(r).find(text) != std::string::npos) return true;
  return false;
}

std::string PtyScreen::Dump() const {
  std::string out;
  // The | marks the right edge so that trailing spaces can be seen.
  for (int r = 0; r < rows_; ++r) out += Row(r) + "|\n";
  return out;
}

}  // namespace cork::testing
