// Opening and checking the directories the launcher writes in.
#include "safe_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cork {

namespace {

SafeDirectory Problem(DirectoryProblem problem, std::string why) {
  SafeDirectory d;
  d.problem = problem;
  d.why = std::move(why);
  return d;
}

std::string Octal(mode_t mode) {
  char text[16];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

SafeDirectory OpenSafeDirectory(int parent, const std::string& name, bool make) {
  if (make && ::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)
    return Problem(errno == ENOENT ? DirectoryProblem::missing : DirectoryProblem::cannot_make,
                   std::string("cannot be made: ") + std::strerror(errno));
  // Without following a symbolic link in the last step (a planted link fails with ELOOP), and
  // without blocking on anything that is not a directory.
  SafeDirectory d;
  d.fd = UniqueFd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!d.fd) {
    const int error = errno;
    struct stat st;
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
      return Problem(DirectoryProblem::unsafe, "is a symbolic link");
    if (error == ENOENT) return Problem(DirectoryProblem::missing, "does not exist");
    if (error == ENOTDIR) return Problem(DirectoryProblem::missing, "is not a directory");
    return Problem(DirectoryProblem::unsafe, std::string("cannot be opened: ") + std::strerror(error));
  }
  struct stat st;
  if (::fstat(d.fd.get(), &st) != 0) return Problem(DirectoryProblem::unsafe, std::strerror(errno));
  if (st.st_uid != ::geteuid())
    return Problem(DirectoryProblem::unsafe, "belongs to user " + std::to_string(st.st_uid) +
                                                 ", not to the account the door runs as (user " +
                                                 std::to_string(::geteuid()) + ")");
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    return Problem(DirectoryProblem::unsafe, "is writable by group or others (mode " + Octal(st.st_mode) + ")");
  return d;
}

bool ListDirectory(int dir, std::vector<std::string>& names) {
  // A descriptor of its own, so that the listing starts at the beginning and closes with it.
  const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return false;
  }
  bool complete = true;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) {
      complete = errno == 0;
      break;
    }
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(d);
  return complete;
}

}  // namespace cork
