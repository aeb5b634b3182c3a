// File access shared by the three programs: descriptors that close themselves, reads and writes
// that survive signals, whole-record appends, and the lookup of a file name whose case differs
// from the name on disk (the BBS writes "chain.txt", the installer upper-cases what it is given).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace cork {

// Owns one file descriptor; -1 means none.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(std::exchange(other.fd_, -1));
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// The name under which `path` is found on disk. The exact name wins when it exists. Otherwise
// each component (split at '/') is matched against its directory without regard to ASCII case;
// the first component that matches nothing, and everything after it, is kept as given, so a file
// created under the returned name lands in the directory that does exist.
std::string ResolvePath(std::string_view path);

// Opens an existing ordinary file (found through ResolvePath) for reading. Invalid when it cannot
// be opened or is not an ordinary file: a FIFO, a device or a directory never blocks the open and
// counts as a file that cannot be opened.
UniqueFd OpenForReading(std::string_view path);

// Reads until `size` bytes are in or the file ends; returns the count read, -1 on a read error.
long ReadFull(int fd, void* buffer, std::size_t size);

// One read() that is retried on EINTR; returns what read() returns.
long ReadSome(int fd, void* buffer, std::size_t size);

// Writes all of `data`, retrying after EINTR and short writes. False on any error.
bool WriteAll(int fd, std::string_view data);

// Appends `data` to the file with a single write() on a descriptor opened with O_APPEND, creating
// the file when it is missing, so that records appended by several processes at once never tear
// or interleave. `prepare`, when given, may extend `data` after looking at the open file (to end
// an unfinished last line, for example) before the write. False when the file cannot be opened
// or written, or is not an ordinary file (a FIFO, a device, a directory: never blocks the open).
bool AppendRecord(std::string_view path, std::string data,
                  void (*prepare)(int fd, std::string& data) = nullptr);

}  // namespace cork
