// Stand-in BBS hosts: their drop files, the door's terminal as each sets it up, their relays and
// their hang-ups.
#include "stand_in_hosts.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/ttydefaults.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

// The parent's environment, which the constructor copies for the child.
extern char** environ;

namespace cork::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Creates any missing parent directories and truncates an existing file; a failed open or write
// throws.
void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

// Lines joined with `end` after each.
std::string Lines(const std::vector<std::string>& lines, const char* end) {
  // Every line, the last included, gets `end`: {"a", "b"} with "\n" gives "a\nb\n", and no lines
  // give "".
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

std::string Upper(std::string text) {
  // Each char is cast to unsigned char first, because toupper and tolower are undefined for
  // negative values other than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void Replace(std::string& text, const std::string& what, const std::string& with) {
  // The search goes on after the inserted text, so replacing "\n" with "\r\n" in "a\nb" gives
  // "a\r\nb" and does not find its own newline again.
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
    text.replace(at, what.size(), with);
}

// Removes every file in `dir` whose name matches `name` without regard to case, as the hosts do
// before writing a drop file.
void RemoveAnyCase(const std::string& dir, const std::string& name) {
  // The error_code overloads turn a missing directory into no entries and ignore failed removals
  // instead of throwing.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (Lower(entry.path().filename().string()) == Lower(name)) fs::remove(entry.path(), ec);
}

// Whether a process has ended (gone, or a zombie nobody has reaped yet).
bool ProcessGone(pid_t pid) {
  // An unreadable stat file means the process is gone. The state letter is read two characters
  // after the last ')' because the command name in parentheses may itself hold spaces or ')'.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return true;
  const std::size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() || text[paren + 2] == 'Z' || text[paren + 2] == 'X';
}

}  // namespace

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char text[64];
  // tm_mon counts from 0 and tm_year from 1900, hence the +1 and the % 100 that give a two-digit
  // MM/DD/YY.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
  return text;
}

// ---------------------------------------------------------------------------------------------
// HostLine

HostLine::HostLine(LineModel model, std::vector<std::string> argv, std::function<void()> on_exit)
    : model_(std::move(model)), on_exit_(std::move(on_exit)) {
  // A door left behind by a node process that died is handed to this process, so it can be reaped
  // and seen to be gone.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  winsize size{static_cast<unsigned short>(model_.rows), static_cast<unsigned short>(model_.cols), 0, 0};
  int slave = -1;
  // With kernel_modes the termios pointer is null and the pseudo-terminal keeps the kernel's
  // default modes; otherwise the model's modes are applied.
  if (::openpty(&master_, &slave, nullptr, model_.kernel_modes ? nullptr : &model_.modes, &size) != 0)
    throw std::runtime_error("openpty");
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);

  // Everything the child needs is made before fork: after it only async-signal-safe calls.
  std::vector<std::string> env_text;
  // A parent variable is dropped when the model sets the same name, and the model's entries are
  // added after, so a parent TERM=xterm and a model TERM=dumb leave only TERM=dumb.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    const bool overridden = std::any_of(model_.env.begin(), model_.env.end(),
                                        [&](const std::string& set) { return set.substr(0, set.find('=')) == name; });
    if (!overridden) env_text.push_back(entry);
  }
  for (const std::string& set : model_.env) env_text.push_back(set);
  std::vector<char*> envp, args;
  // The pointers point into env_text and argv, which stay alive in the child until execve copies
  // them.
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  // Carries the door's pid from the node process back to this process.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // A blocked signal mask and ignored signals survive fork and exec, so the child clears both
    // before setsid and TIOCSCTTY make the slave its controlling terminal.
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_UNBLOCK, &all, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    // The slave is now on 0, 1 and 2; it is closed only when it is not one of them.
    if (slave > 2) ::close(slave);
    ::close(master_);  // only the host holds the terminal's other side
    ::close(report[0]);
    if (!model_.cwd.empty() && ::chdir(model_.cwd.c_str()) != 0) ::_exit(126);
    if (model_.node_process) {
      // The node process: runs the door's command and waits for it, as a shell escape does.
      const pid_t door = ::fork();
      // The door always runs /bin/sh with the given argument vector, whatever args[0] says.
      if (door == 0) {
        ::execve("/bin/sh", args.data(), envp.data());
        ::_exit(127);
      }
      // The pid is sent before the wait, because the parent's read blocks until it arrives or the
      // pipe closes.
      [[maybe_unused]] const ssize_t put = ::write(report[1], &door, sizeof door);
      ::close(report[1]);
      int status = 0;
      // waitpid is retried until it succeeds, and the node process exits with the door's status,
      // mapped as in Exited.
      while (::waitpid(door, &status, 0) < 0) {
      }
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(slave);
  ::close(report[1]);
  door_pid_ = pid_;
  // Without a node process, the door is the child itself; a short read leaves -1, which the
  // destructor and DoorGone never treat as a pid to kill or reap.
  if (model_.node_process && ::read(report[0], &door_pid_, sizeof door_pid_) != sizeof door_pid_) door_pid_ = -1;
  ::close(report[0]);
  // The relay starts last, once every member it reads has been set.
  relay_ = std::thread([this] { Relay(); });
}

// The relay is stopped and joined before the terminal is closed, so it never polls a closed
// descriptor; a child that was never reaped is killed and reaped here.
HostLine::~HostLine() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  relay_.join();
  if (master_ >= 0) ::close(master_);
  if (status_ < 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // A door that is a separate process from the node process is killed and reaped too.
  if (door_pid_ > 0 && door_pid_ != pid_) {
    ::kill(door_pid_, SIGKILL);
    ::waitpid(door_pid_, nullptr, 0);
  }
}

// Only the first successful waitpid records the status; later calls return the cached value.
// Waiters in Exit are woken through changed_.
bool HostLine::Exited() {
  if (status_ >= 0) return true;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  std::lock_guard lock(mutex_);
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  changed_.notify_all();
  return true;
}

// Runs on its own thread about once every one or two milliseconds. It carries out close requests,
// notices the child's exit once, and copies terminal output to screen_ until reading stops.
void HostLine::Relay() {
  bool reading = true, exit_seen = false;
  Clock::time_point stop_reading_at = Clock::time_point::max();
  char buffer[4096];
  for (;;) {
    bool gone, close_now;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      gone = caller_gone_;
      close_now = close_requested_ && master_ >= 0;
    }
    // The descriptor is closed on this thread, the only one that polls it; Keys sees -1 under the
    // lock afterwards and writes nothing.
    if (close_now) {
      ::close(master_);
      std::lock_guard lock(mutex_);
      master_ = -1;
      reading = false;
    }
    const bool exited = Exited();
    if (exited && !exit_seen) {
      exit_seen = true;
      // A non-negative after_exit_ms bounds further reading: with 200, output is taken for 200 ms
      // after the exit is first seen. on_exit_ runs once, on this thread.
      if (model_.after_exit_ms >= 0) stop_reading_at = Clock::now() + milliseconds(model_.after_exit_ms);
      if (on_exit_) on_exit_();
    }
    if (Clock::now() >= stop_reading_at) reading = false;
    // After a hang-up, reading stops unless the model keeps reading.
    if (gone && !model_.read_after_hang_up) reading = false;
    if (!reading) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    pollfd p{master_, POLLIN, 0};
    // The one-millisecond poll keeps the loop checking stop_ and close requests.
    if (::poll(&p, 1, 1) <= 0) continue;
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) {  // every copy of the terminal's other side is closed
      // A child still running may open the terminal again, so reading goes on; after its exit, no
      // more output can come.
      if (exited) reading = false;
      else std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    std::string bytes(buffer, static_cast<std::size_t>(got));
    // With lf_to_crlf, "ok\n" is stored as "ok\r\n".
    if (model_.lf_to_crlf) Replace(bytes, "\n", "\r\n");
    std::lock_guard lock(mutex_);
    // Bytes read after the caller is gone are drained but not kept.
    if (!caller_gone_) screen_ += bytes;
    changed_.notify_all();
  }
}

// Writes under the lock, looping over partial writes; after a close request or on a failed write,
// the rest is silently dropped.
void HostLine::Keys(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  if (master_ < 0 || close_requested_) return;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t put = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return;
    done += static_cast<std::size_t>(put);
  }
}

bool HostLine::WaitFor(const std::string& text, milliseconds limit) {
  std::unique_lock lock(mutex_);
  const bool found = changed_.wait_for(lock, limit, [&] { return screen_.find(text, from_) != std::string::npos; });
  // Each match moves from_ past it, so a second WaitFor of the same text needs a new occurrence:
  // with "ab ab" on screen, two waits for "ab" succeed and a third waits for more.
  if (found) from_ = screen_.find(text, from_) + text.size();
  return found;
}

std::string HostLine::screen() const {
  std::lock_guard lock(mutex_);
  return screen_;
}

void HostLine::CallerGone() {
  std::lock_guard lock(mutex_);
  caller_gone_ = true;
  // hung_up_at_ is the time base for the delays that Signal records.
  hung_up_at_ = Clock::now();
}

void HostLine::CloseTerminal() {
  std::lock_guard lock(mutex_);
  // The first hang-up time is kept when CallerGone came before.
  if (!caller_gone_) hung_up_at_ = Clock::now();
  caller_gone_ = true;
  close_requested_ = true;
}

void HostLine::Signal(int sig) {
  std::lock_guard lock(mutex_);
  // Once the child is reaped its pid may belong to another process, so no signal is sent and none
  // is recorded.
  if (status_ >= 0) return;
  ::kill(pid_, sig);
  signals_.push_back({sig, std::chrono::duration_cast<milliseconds>(Clock::now() - hung_up_at_)});
}

std::vector<HostLine::Sent> HostLine::signals() const {
  std::lock_guard lock(mutex_);
  return signals_;
}

int HostLine::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

bool HostLine::Exit(milliseconds limit) {
  std::unique_lock lock(mutex_);
  // Depends on Exited, run by the relay, to set status_ and notify.
  return changed_.wait_for(lock, limit, [&] { return status_ >= 0; });
}

bool HostLine::DoorGone(milliseconds limit) {
  // When the door is the child itself, its exit is awaited as the child's; otherwise /proc is
  // checked every 5 ms until the limit.
  if (door_pid_ == pid_) return Exit(limit);
  const auto deadline = Clock::now() + limit;
  for (;;) {
    ::waitpid(door_pid_, nullptr, WNOHANG);  // reaps it once it has been handed to this process
    if (ProcessGone(door_pid_)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// ---------------------------------------------------------------------------------------------
// Synchronet

std::string SynchronetChainTxt(const std::string& node_dir, const std::string& data_dir, const HostUser& u,
                               const HostBoard& board) {
  // Lines 1 to 6 go through strupr; the seconds left are a plain number of at most 32767.
  std::vector<std::string> lines = {
      std::to_string(u.number), Upper(u.alias), Upper(u.real_name), "", "41", "F",
      "25", u.last_on, "80", "25", std::to_string(u.level), "0", "0", u.ansi ? "1" : "0", "1",
      std::to_string(std::min(u.seconds_left, 32767)), node_dir, data_dir, "node.log", "38400", "1",
      board.name, board.sysop, "0", "0", "640", "3", "8800", "21", "8N1"};
  // Lines end in "\n"; alias and real name are upper-cased.
  return Lines(lines, "\n");
}

std::string SynchronetDoorSys(int node, const std::string& node_dir, const std::string& data_dir,
                              const HostUser& u, const HostBoard& board) {
  // Both values are capped: 40000 seconds left give 32767 seconds and 666 minutes.
  const std::string secs = std::to_string(std::min(u.seconds_left, 32767));
  const std::string mins = std::to_string(std::min(u.seconds_left / 60, 32767));
  std::vector<std::string> lines = {
      "COM0:", "38400", "8", std::to_string(node), "38400", "Y", "Y", "Y", "Y",  // 1-9
      u.alias, "Harbour Town", "555-0100", "555-0100", "SECRET",                // 10-14
      std::to_string(u.level), "12", u.last_on, secs, mins, u.ansi ? "GR" : "NG",  // 15-20
      "25", "N", "", "0", "12/31/99", std::to_string(u.number), "Z", "3", "21",  // 21-29
      "0", "8800", "01/01/85", node_dir, data_dir, board.sysop, u.alias, "00:00", "Y",  // 30-38
      "N", "Y", "7", "0", Today(),                                              // 39-43
      "21:04", "20:15", "999", "0", "640", "8800", "", "0", "4"};               // 44-52
  return Lines(lines, "\n");
}

// Every blank starts a new argument, so "a  b" gives {"a", "", "b"}, and a trailing blank gives a
// trailing empty argument.
std::vector<std::string> SynchronetNode::Argv(const std::string& expanded) {
  // A command line with shell characters (or a quoted value) goes to the shell; any other is cut
  // at every blank.
  if (expanded.find_first_of("<>|;\"") != std::string::npos) return {"/bin/sh", "-c", expanded};
  std::vector<std::string> argv(1);
  for (const char c : expanded) {
    if (c == ' ') argv.emplace_back();
    else argv.back() += c;
  }
  return argv;
}

SynchronetNode::SynchronetNode(const std::string& root, int node, const HostUser& user, const HostBoard& board,
                               const Program& program)
    : node_dir_(root + "/node" + std::to_string(node) + "/") {
  const std::string data_dir = root + "/data/";
  fs::create_directories(node_dir_);
  fs::create_directories(data_dir);
  fs::create_directories(root + "/ctrl");
  std::string name = program.drop == DropFile::chain_txt ? "CHAIN.TXT" : "DOOR.SYS";
  if (program.lower_case) name = Lower(name);
  // Any older drop file of the same name in another case is removed, so only the new file is left
  // in the node directory.
  RemoveAnyCase(node_dir_, name);
  drop_file_ = node_dir_ + name;
  WriteBytes(drop_file_, program.drop == DropFile::chain_txt ? SynchronetChainTxt(node_dir_, data_dir, user, board)
                                                             : SynchronetDoorSys(node, node_dir_, data_dir, user, board));

  std::string expanded;
  const std::string& in = program.command_line;
  for (std::size_t i = 0; i < in.size(); ++i) {
    // A '%' as the last character is kept as is; an unknown code drops both characters, so "door
    // %f %x" gives "door <drop file> ".
    if (in[i] != '%' || i + 1 == in.size()) {
      expanded += in[i];
      continue;
    }
    const char code = in[++i];
    switch (code) {
      // %f quotes a path holding a space, and the quote then sends the whole command line through
      // the shell in Argv.
      case 'f': expanded += drop_file_.find(' ') == std::string::npos ? drop_file_ : "\"" + drop_file_ + "\""; break;
      case 'F': expanded += drop_file_; break;
      case '#': expanded += std::to_string(node); break;
      case 'n': case 'N': expanded += node_dir_; break;
      case 't': case 'T': expanded += std::to_string(user.seconds_left); break;
      case '%': expanded += '%'; break;
      default: break;
    }
  }

  LineModel model;
  // The modes Synchronet gives forkpty for a program that is not "binary": the BSD defaults.
  model.modes.c_iflag = TTYDEF_IFLAG;
  model.modes.c_oflag = TTYDEF_OFLAG;
  model.modes.c_lflag = TTYDEF_LFLAG;
  model.modes.c_cflag = TTYDEF_CFLAG;
  // Every control character is disabled first, so only the ones set below are active.
  for (cc_t& c : model.modes.c_cc) c = _POSIX_VDISABLE;
  model.modes.c_cc[VEOF] = CEOF;
  model.modes.c_cc[VEOL] = CEOL;
  model.modes.c_cc[VERASE] = CERASE;
  model.modes.c_cc[VKILL] = CKILL;
  model.modes.c_cc[VREPRINT] = CREPRINT;
  model.modes.c_cc[VINTR] = CINTR;
  model.modes.c_cc[VQUIT] = CQUIT;
  model.modes.c_cc[VSUSP] = CSUSP;
  model.modes.c_cc[VSTART] = CSTART;
  model.modes.c_cc[VSTOP] = CSTOP;
  model.modes.c_cc[VLNEXT] = CLNEXT;
  model.modes.c_cc[VDISCARD] = CDISCARD;
  model.modes.c_cc[VMIN] = CMIN;
  model.modes.c_cc[VTIME] = CTIME;
  model.modes.c_cc[VWERASE] = CWERASE;
  ::cfsetispeed(&model.modes, B19200);
  ::cfsetospeed(&model.modes, B19200);
  model.env = {std::string("TERM=") + (user.ansi ? "ansi-bbs" : "dumb"), "SBBSNODE=" + node_dir_,
               "SBBSNNUM=" + std::to_string(node), "SBBSCTRL=" + root + "/ctrl/", "SBBSDATA=" + data_dir};
  // Without a startup directory, the program starts in the ctrl directory.
  model.cwd = program.startup_dir.empty() ? root + "/ctrl" : program.startup_dir;
  model.after_exit_ms = 0;            // its loop checks for the child's exit before every read
  model.read_after_hang_up = false;   // a hang-up ends the loop before the signals
  // Constructing the HostLine starts the program at once.
  line_ = std::make_unique<HostLine>(model, Argv(expanded));
}

SynchronetNode::~SynchronetNode() {
  // Joined here, before line_ is destroyed, since the thread uses the line.
  if (hang_up_.joinable()) hang_up_.join();
}

// Sends SIGHUP, then SIGTERM after up to `step`, then SIGKILL after up to `step` more, stopping
// once the child has ended; with a 2 s step, SIGKILL comes near 4 s. A second call while hang_up_
// is still joinable assigns to a joinable thread, which calls std::terminate.
void SynchronetNode::HangUp(std::chrono::seconds step) {
  line_->CallerGone();
  hang_up_ = std::thread([this, step] {
    HostLine& line = *line_;
    if (line.status() < 0) {
      line.Signal(SIGHUP);
      // Each wait checks every half second whether the child has ended.
      for (const int next : {SIGTERM, SIGKILL}) {
        const auto until = Clock::now() + step;
        while (Clock::now() < until && !line.Exit(milliseconds(500))) {
        }
        if (line.status() >= 0) break;
        line.Signal(next);
      }
    }
    // Up to five more seconds for the exit before the terminal is closed.
    line.Exit(std::chrono::seconds(5));
    line.CloseTerminal();
  });
}

// ---------------------------------------------------------------------------------------------
// ENiGMA½

void EnigmaBoard::Listen(std::function<void(int)> listener) {
  std::lock_guard lock(mutex_);
  listeners_.push_back(std::move(listener));
}

// The list is swapped out, so every listener, whatever its node, fires once and is then dropped,
// and none runs under the lock.
void EnigmaBoard::Disconnected(int node) {
  std::vector<std::function<void(int)>> fired;
  {
    std::lock_guard lock(mutex_);
    fired.swap(listeners_);
  }
  for (auto& listener : fired) listener(node);
}

std::string EnigmaNode::DoorSys(int node, const HostUser& u, const HostBoard& settings) {
  // The last call (line 17) is the day of this call; the time left is a fixed placeholder.
  std::vector<std::string> lines = {
      "COM1:", "57600", "8", std::to_string(node), "57600", "Y", "Y", "Y", "Y",    // 1-9
      u.real_name, "Anywhere", "123-456-7890", "123-456-7890", "NOPE",             // 10-14
      std::to_string(u.level), "1", Today(), "15360", "256", "GR",                 // 15-20
      "25", "N", "1,2,3,4,5,6,7", "1", "01/01/99", std::to_string(u.number), "Z",  // 21-27
      "0", "0", "0", "999999", "01/01/85", "X:\\MAIN\\", "X:\\GEN\\",              // 28-34
      settings.sysop, u.alias, "00:05", "Y", "Y", "Y", "7", "256", "07/07/90",     // 35-43
      "09:30", "09:30", "9999", "0", "0", "0", "None", "0", "0"};                  // 44-52
  // Lines end in "\r\n", unlike the Synchronet and Mystic files.
  return Lines(lines, "\r\n");
}

std::string EnigmaNode::Door32Sys(int node, const HostUser& u, const HostBoard& settings) {
  // Line 4 carries the board's name; the minutes left are a fixed placeholder.
  std::vector<std::string> lines = {"2", "-1", "115200", settings.name, std::to_string(u.number),
                                    u.real_name, u.alias, std::to_string(u.level), "546", "1",
                                    std::to_string(node)};
  return Lines(lines, "\r\n");
}

EnigmaNode::EnigmaNode(EnigmaBoard& board, int node, const HostUser& user, const HostBoard& settings, const Door& door)
    : board_(board), node_(node) {
  const std::string dir = board.root() + "/drop/node" + std::to_string(node);
  fs::create_directories(dir);
  const bool door32 = door.drop == DropFile::door32_sys;
  const std::string name = door32 ? "door32.sys" : "DOOR.SYS";
  drop_file_ = dir + "/" + name;
  WriteBytes(drop_file_, door32 ? Door32Sys(node, user, settings) : DoorSys(node, user, settings));

  std::vector<std::string> argv = {door.cmd};
  // Each argument is a copy with every placeholder replaced; {dropFilePath} is replaced before
  // {dropFile}.
  for (std::string arg : door.args) {
    Replace(arg, "{dropFilePath}", drop_file_);
    Replace(arg, "{dropFile}", name);
    Replace(arg, "{node}", std::to_string(node));
    Replace(arg, "{userId}", std::to_string(user.number));
    Replace(arg, "{userName}", user.alias);
    argv.push_back(arg);
  }

  LineModel model;
  // node-pty's terminal: cooked, 8-bit.
  model.modes.c_iflag = ICRNL | IXON | IXANY | IMAXBEL | BRKINT | IUTF8;
  model.modes.c_oflag = OPOST | ONLCR;
  model.modes.c_cflag = CREAD | CS8 | HUPCL;
  model.modes.c_lflag = ICANON | ISIG | IEXTEN | ECHO | ECHOE | ECHOK | ECHOKE | ECHOCTL;
  model.modes.c_cc[VEOF] = 4;
  model.modes.c_cc[VEOL] = _POSIX_VDISABLE;
  model.modes.c_cc[VEOL2] = _POSIX_VDISABLE;
  model.modes.c_cc[VERASE] = 0x7f;
  model.modes.c_cc[VWERASE] = 0x17;
  model.modes.c_cc[VKILL] = 0x15;
  model.modes.c_cc[VREPRINT] = 0x12;
  model.modes.c_cc[VINTR] = 3;
  model.modes.c_cc[VQUIT] = 0x1c;
  model.modes.c_cc[VSUSP] = 0x1a;
  model.modes.c_cc[VSTART] = 0x11;
  model.modes.c_cc[VSTOP] = 0x13;
  model.modes.c_cc[VLNEXT] = 0x16;
  model.modes.c_cc[VDISCARD] = 0x0f;
  model.modes.c_cc[VMIN] = 1;
  model.modes.c_cc[VTIME] = 0;
  ::cfsetispeed(&model.modes, B38400);
  ::cfsetospeed(&model.modes, B38400);
  model.env = {"TERM=xterm"};
  // A command with no directory part gives an empty cwd, and HostLine then skips the chdir.
  model.cwd = fs::path(door.cmd).parent_path().string();  // the entry's cwd defaults to the program's directory
  model.after_exit_ms = 200;        // node-pty holds back the exit until the terminal's end, 200 ms at most
  model.read_after_hang_up = true;  // the terminal is still read; what comes goes nowhere
  model.lf_to_crlf = true;
  // When the door has ended: the terminal is closed and the drop file deleted.
  const std::string drop = drop_file_;
  // The drop path is captured by value because the callback runs on the relay thread once the exit
  // is seen.
  line_ = std::make_shared<HostLine>(model, argv, [drop] {
    std::error_code ec;
    fs::remove(drop, ec);
  });
  // The door-end listener, registered once on the board's events.
  const std::weak_ptr<HostLine> mine = line_;
  const int own = node;
  board_.Listen([mine, own](int gone) {
    // SIGHUP goes only to the line whose node matches the disconnect.
    if (const auto line = mine.lock(); line && gone == own) line->Signal(SIGHUP);
  });
}

EnigmaNode::~EnigmaNode() = default;

void EnigmaNode::HangUp() {
  line_->CallerGone();
  // Marks the caller gone first, then fires the board event that sends SIGHUP.
  board_.Disconnected(node_);
}

bool EnigmaNode::Finished(milliseconds limit) {
  // After the exit, waits up to 500 ms for the on-exit callback to delete the drop file, closes
  // the terminal, and reports whether the file is gone.
  if (!line_->Exit(limit)) return false;
  const auto deadline = Clock::now() + milliseconds(500);
  while (fs::exists(drop_file_) && Clock::now() < deadline) std::this_thread::sleep_for(milliseconds(2));
  line_->CloseTerminal();
  return !fs::exists(drop_file_);
}

// ---------------------------------------------------------------------------------------------
// Mystic 1.10

std::string MysticNode::ChainTxt(int node, const HostUser& u, const HostBoard& board) {
  // Seconds left are rounded down to whole minutes: 125 gives 120.
  std::vector<std::string> lines = {
      std::to_string(u.number), u.alias, u.real_name, "", "41", "F", "0", u.last_on, "80", "25",
      std::to_string(u.level), "0", "0", u.ansi ? "1" : "0", "1", std::to_string(u.seconds_left / 60 * 60),
      board.home + "/themes/default/text/", board.home + "/data/", "SYSOP." + std::to_string(node), "38400", "1",
      board.name, board.sysop, "52310", "0", "640", "3", "8800", "21", "8N1"};
  return Lines(lines, "\n");
}

MysticNode::MysticNode(const std::string& temp, int node, const HostUser& user, const HostBoard& board,
                       DropFile drop, const std::string& command) {
  fs::create_directories(temp);
  std::string name, text;
  switch (drop) {
    case DropFile::chain_txt: name = "CHAIN.TXT", text = ChainTxt(node, user, board); break;
    case DropFile::door32_sys:
      name = "door32.sys";
      text = Lines({"2", "0", "38400", "Mystic 1.10", std::to_string(user.number), user.real_name, user.alias,
                    std::to_string(user.level), std::to_string(user.seconds_left / 60), user.ansi ? "1" : "0",
                    std::to_string(node)},
                   "\n");
      break;
  }
  // `temp` is joined without a separator, so it must end in one.
  drop_file_ = temp + name;
  WriteBytes(drop_file_, text);

  std::string expanded;
  // %P gives the temp directory, %3 the node, %T minutes left, and %U the alias with blanks made
  // underscores, so "A B" becomes "A_B".
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (command[i] != '%' || i + 1 == command.size()) {
      expanded += command[i];
      continue;
    }
    switch (command[++i]) {
      case 'P': expanded += temp; break;
      case '3': expanded += std::to_string(node); break;
      case 'T': expanded += std::to_string(user.seconds_left / 60); break;
      case 'U': {
        std::string alias = user.alias;
        std::replace(alias.begin(), alias.end(), ' ', '_');
        expanded += alias;
        break;
      }
      default: break;
    }
  }
  LineModel model;
  // The kernel's default terminal modes, and a node process that runs the door through /bin/sh and
  // waits for it.
  model.kernel_modes = true;
  model.node_process = true;
  model.cwd = temp;
  model.env = {"TERM=ansi"};
  model.read_after_hang_up = true;
  line_ = std::make_unique<HostLine>(model, std::vector<std::string>{"sh", "-c", expanded});
}

}  // namespace cork::testing
