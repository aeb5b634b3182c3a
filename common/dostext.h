// DOS text reading: carriage returns are dropped and a Ctrl-Z byte (0x1A) ends the data.
// Used for the drop file, the tracking files and the bulletin pager.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "files.h"

namespace cork {

inline constexpr char kCtrlZ = '\x1A';

// White space as the C locale's isspace sees it.
constexpr bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads an open file as DOS text, a block at a time. A read error ends the data like the end of
// the file does.
class DosTextReader {
 public:
  // Readers of numbers, for whom a carriage return is white space like any other, may keep them.
  enum class CarriageReturns { drop, keep };

  explicit DosTextReader(UniqueFd fd, CarriageReturns cr = CarriageReturns::drop)
      : fd_(std::move(fd)), drop_cr_(cr == CarriageReturns::drop) {}

  // The next block of text (carriage returns already removed); empty once the data has ended.
  std::string_view Next();

  static constexpr std::size_t kBlock = 128 * 1024;  // the most one block holds

 private:
  UniqueFd fd_;
  bool drop_cr_;
  bool ended_ = false;
  std::unique_ptr<char[]> buffer_{new char[kBlock]};
};

}  // namespace cork
