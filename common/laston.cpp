// The door's own record of visits: the backward scan and the append.
#include "laston.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "files.h"
#include "tracking.h"

namespace cork {

namespace {

constexpr std::size_t kBlock = 128 * 1024;
constexpr std::size_t kDateLength = 10;  // MM/DD/YYYY

long ReadAt(int fd, char* buffer, std::size_t size, off_t at) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, buffer + got, size - got, at + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The date of the line whose date starts at `at`, when it has the form MM/DD/YYYY and ends the line.
bool DateAt(int fd, off_t at, std::string& date) {
  char text[kDateLength + 2];
  const long got = ReadAt(fd, text, sizeof text, at);
  if (got < static_cast<long>(kDateLength)) return false;
  for (std::size_t i = 0; i < kDateLength; ++i)
    if (i == 2 || i == 5 ? text[i] != '/' : !IsDigit(text[i])) return false;
  if (got > static_cast<long>(kDateLength) && text[kDateLength] != '\r' && text[kDateLength] != '\n') return false;
  date.assign(text, kDateLength);
  return true;
}

}  // namespace

VisitScan FindLastVisit(std::string_view path, std::int32_t number, std::string& date) {
  UniqueFd fd = OpenForReading(path);
  if (!fd) return VisitScan::cannot_open;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return VisitScan::cannot_open;
  const off_t size = st.st_size;
  const std::string needle = "\n" + std::to_string(number) + " ";
  const std::size_t overlap = needle.size() - 1;
  std::unique_ptr<char[]> buffer(new char[kBlock + overlap]);
  std::vector<std::size_t> found;

  // Blocks from the end backwards. Each block also holds the first bytes of the block after it,
  // so that a line start at its very end is seen whole; matches must start inside the block.
  for (off_t end = size; end > 0;) {
    const off_t start = end > static_cast<off_t>(kBlock) ? end - static_cast<off_t>(kBlock) : 0;
    const std::size_t length = static_cast<std::size_t>(std::min<off_t>(size, end + static_cast<off_t>(overlap)) - start);
    const long got = ReadAt(fd.get(), buffer.get(), length, start);
    if (got < 0) return VisitScan::not_found;
    const std::size_t inside = static_cast<std::size_t>(end - start);
    found.clear();
    const char* at = buffer.get();
    const char* const stop = buffer.get() + got;
    while (at < stop) {
      const void* hit = ::memmem(at, static_cast<std::size_t>(stop - at), needle.data(), needle.size());
      if (!hit) break;
      const std::size_t offset = static_cast<std::size_t>(static_cast<const char*>(hit) - buffer.get());
      if (offset >= inside) break;
      found.push_back(offset);
      at = static_cast<const char*>(hit) + 1;
    }
    for (auto k = found.rbegin(); k != found.rend(); ++k)
      if (DateAt(fd.get(), start + static_cast<off_t>(*k + needle.size()), date)) return VisitScan::found;
    end = start;
  }
  // The first line has no line feed before it.
  std::string first(needle.size() - 1, '\0');
  if (ReadAt(fd.get(), first.data(), first.size(), 0) == static_cast<long>(first.size()) &&
      first == std::string_view(needle).substr(1) && DateAt(fd.get(), static_cast<off_t>(first.size()), date))
    return VisitScan::found;
  return VisitScan::not_found;
}

bool AppendVisit(std::string_view path, std::int32_t number, std::string_view date) {
  std::string line = std::to_string(number) + " ";
  line += date;
  line += "\r\n";
  return AppendRecord(path, std::move(line), EndLastLine);
}

}  // namespace cork
