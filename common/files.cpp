// File access shared by the three programs.
#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace cork {

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` equal to `name` without regard to ASCII case; the smallest such name when
// several differ only in case, so the choice does not depend on directory order.
bool MatchInDirectory(const std::string& dir, const std::string& name, std::string& match) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool found = false;
  while (const dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) != 0) continue;
    if (!found || match > e->d_name) match = e->d_name;
    found = true;
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string ResolvePath(std::string_view path) {
  std::string exact(path);
  if (exact.empty() || Exists(exact)) return exact;

  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  std::string resolved = path.front() == '/' ? "/" : "";
  bool lost = false;  // once a component matches nothing, the rest is kept as given
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string next = resolved + part;
    std::string match;
    if (!lost && part != "." && part != ".." && !Exists(next)) {
      if (MatchInDirectory(resolved, part, match)) {
        next = resolved + match;
      } else {
        lost = true;
      }
    }
    resolved = next;
    if (i + 1 < parts.size()) resolved += '/';
  }
  if (path.back() == '/') resolved += '/';
  return resolved;
}

namespace {

// Opens `name` without ever blocking in open() (a FIFO would wait for a writer or a reader, a
// device for its line) and without taking a terminal as the controlling one; anything but an
// ordinary file is closed again and counts as a file that cannot be opened. The descriptor is
// handed back blocking, as usual.
UniqueFd OpenOrdinary(const std::string& name, int flags, mode_t mode = 0) {
  UniqueFd fd(::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
  if (!fd) return fd;
  struct stat st;
  const int status = ::fcntl(fd.get(), F_GETFL);
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
      ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) != 0)
    fd.reset();
  return fd;
}

}  // namespace

UniqueFd OpenForReading(std::string_view path) { return OpenOrdinary(ResolvePath(path), O_RDONLY); }

long ReadSome(int fd, void* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, buffer, size);
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

long ReadFull(int fd, void* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const long got = ReadSome(fd, static_cast<char*>(buffer) + done, size - done);
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long>(done);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t put = ::write(fd, data.data(), data.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

bool AppendRecord(std::string_view path, std::string data, void (*prepare)(int fd, std::string& data)) {
  const std::string name = ResolvePath(path);
  // `prepare` may read the file, so it needs a descriptor open for reading too.
  const int access = prepare ? O_RDWR : O_WRONLY;
  UniqueFd fd = OpenOrdinary(name, access | O_APPEND | O_CREAT, 0666);
  if (!fd) return false;
  if (prepare) prepare(fd.get(), data);
  return WriteAll(fd.get(), data);
}

}  // namespace cork
