// Number scan and number append on the tracking files.
#include "tracking.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dostext.h"
#include "files.h"

namespace cork {

namespace {

// Reads numbers from text fed in blocks; a number may straddle two blocks.
class NumberScanner {
 public:
  explicit NumberScanner(std::int32_t wanted) : wanted_(wanted) {}

  // Returns true once `wanted` has been read.
  bool Feed(std::string_view block) {
    for (const char c : block) {
      const bool digit = c >= '0' && c <= '9';
      switch (state_) {
        case State::between:
          if (digit) {
            Start(false);
            Digit(c);
          } else if (c == '+' || c == '-') {
            Start(c == '-');
            state_ = State::sign;
          } else if (!IsCSpace(c)) {
            state_ = State::bad;
          }
          break;
        case State::sign:
          if (digit) {
            Digit(c);
          } else {
            state_ = IsCSpace(c) ? State::between : State::bad;
          }
          break;
        case State::digits:
          if (digit) {
            Digit(c);
            break;
          }
          if (Finish()) return true;
          // The character after the digits starts the next read, as with a "%d" conversion.
          state_ = State::between;
          if (c == '+' || c == '-') {
            Start(c == '-');
            state_ = State::sign;
          } else if (!IsCSpace(c)) {
            state_ = State::bad;
          }
          break;
        case State::bad:
          if (IsCSpace(c)) state_ = State::between;
          break;
      }
    }
    return false;
  }

  // Called at the end of the data: a last number without a line end still counts.
  bool End() { return state_ == State::digits && Finish(); }

 private:
  enum class State { between, sign, digits, bad };

  void Start(bool negative) {
    negative_ = negative;
    value_ = 0;
  }
  void Digit(char c) {
    state_ = State::digits;
    // Anything beyond 32 bits can never match; stop growing so the value cannot overflow.
    if (value_ <= kBeyond) value_ = value_ * 10 + (c - '0');
  }
  bool Finish() {
    state_ = State::between;
    return (negative_ ? -value_ : value_) == wanted_;
  }

  static constexpr long long kBeyond = 10'000'000'000LL;  // more than any 32-bit number

  const long long wanted_;
  State state_ = State::between;
  bool negative_ = false;
  long long value_ = 0;
};

}  // namespace

void EndLastLine(int fd, std::string& data) {
  struct stat st;
  char last = '\n';
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n')
    data.insert(0, "\r\n");
}

ScanResult ScanNumber(std::string_view path, std::int32_t number) {
  UniqueFd fd = OpenForReading(path);
  if (!fd) return ScanResult::cannot_open;
  // Carriage returns are white space to the scan, so a lone one still separates two numbers.
  DosTextReader reader(std::move(fd), DosTextReader::CarriageReturns::keep);
  NumberScanner scanner(number);
  for (std::string_view block = reader.Next(); !block.empty(); block = reader.Next())
    if (scanner.Feed(block)) return ScanResult::found;
  return scanner.End() ? ScanResult::found : ScanResult::not_found;
}

bool TextHasNumber(std::string_view text, std::int32_t number) {
  NumberScanner scanner(number);
  return scanner.Feed(text) || scanner.End();
}

bool AppendNumber(std::string_view path, std::int32_t number) {
  return AppendRecord(path, std::to_string(number) + "\r\n", EndLastLine);
}

}  // namespace cork
