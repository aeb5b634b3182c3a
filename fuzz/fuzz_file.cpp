// Fuzz input as a file.
#include "fuzz_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

std::string FuzzFile(const char* name, const std::uint8_t* data, std::size_t size) {
  // The directory is made once per process, on the first call; every later input reuses it, and
  // O_TRUNC overwrites a file of the same name.
  static const std::string dir = [] {
    std::string pattern = "/tmp/corkwall-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  const std::string path = dir + "/" + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) std::abort();
  // Empty input skips the write and leaves an empty file; a short write aborts.
  if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  ::close(fd);
  return path;
}
