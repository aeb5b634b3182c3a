// Child processes on pipes for end-to-end tests.
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace cork::testing {

// Throws when CORKWALL_BIN is unset; otherwise it only joins the directory and the name with a
// slash, so CORKWALL_BIN=bin and "CORKRSET" give "bin/CORKRSET", and nothing checks that the file
// exists.
std::string ProgramPath(const std::string& name) {
  const char* bin = std::getenv("CORKWALL_BIN");
  if (!bin) throw std::runtime_error("CORKWALL_BIN is not set");
  return std::string(bin) + "/" + name;
}

RunResult RunProgram(const std::string& program, const RunOptions& options) {
  ::signal(SIGPIPE, SIG_IGN);
  // Both pipes are close-on-exec; the child's descriptors 0 and 1 are dup2 copies, which do not
  // carry that flag, so only they survive the exec.
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    // Exit code 126 marks a failed chdir and 127 a failed exec, so the caller can tell them apart
    // from the program's own status.
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::fcntl(in[1], F_SETFL, O_NONBLOCK);

  RunResult result;
  std::size_t written = 0;
  int to_child = in[1];
  // With no input, standard input is closed at once, and the child reads end of file on its first
  // read.
  if (options.input.empty()) {
    ::close(to_child);
    to_child = -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + options.timeout;
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      ::kill(pid, SIGKILL);
      break;
    }
    pollfd fds[2] = {{out[0], POLLIN, 0}, {to_child, POLLOUT, 0}};
    const int n = ::poll(fds, to_child >= 0 ? 2 : 1, static_cast<int>(left.count()));
    if (n < 0 && errno != EINTR) break;
    if (to_child >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t put = ::write(to_child, options.input.data() + written, options.input.size() - written);
      if (put > 0) written += static_cast<std::size_t>(put);
      // A write error other than EAGAIN counts as all input sent, so standard input is closed and
      // the loop only collects output from then on.
      if (put < 0 && errno != EAGAIN) written = options.input.size();
      if (written == options.input.size()) {
        ::close(to_child);
        to_child = -1;
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t got = ::read(out[0], buffer, sizeof buffer);
      // A read of zero means every write end of the output pipe is closed, which ends the
      // collection.
      if (got <= 0) break;
      result.out.append(buffer, static_cast<std::size_t>(got));
    }
  }
  if (to_child >= 0) ::close(to_child);
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed at the time-out by SIGKILL reports 128 + 9 = 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace cork::testing
