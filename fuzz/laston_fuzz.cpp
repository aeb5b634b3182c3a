// Fuzzes the scan of LASTON.CHK: on any content it must end and agree with a plain reading of the
// text line by line (the last line "<number> MM/DD/YYYY" of the caller, the line end CR LF or LF).
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_file.h"
#include "laston.h"

namespace {

bool Shaped(std::string_view date) {
  if (date.size() != 10) return false;
  for (std::size_t i = 0; i < 10; ++i)
    if (i == 2 || i == 5 ? date[i] != '/' : date[i] < '0' || date[i] > '9') return false;
  return true;
}

// The reference: every line, in order; the last match wins.
bool Reference(std::string_view text, std::int32_t number, std::string& date) {
  const std::string prefix = std::to_string(number) + " ";
  bool found = false;
  for (std::size_t at = 0; at <= text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (line.substr(0, prefix.size()) == prefix) {
      std::string_view rest = line.substr(prefix.size());
      // The date ends the line, a carriage return may follow it (and anything after that).
      const std::string_view candidate = rest.substr(0, 10);
      if (Shaped(candidate) && (rest.size() == 10 || rest[10] == '\r')) {
        date = candidate;
        found = true;
      }
    }
    at = end + 1;
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // A small caller number, so that the fuzzer finds its lines.
  const std::int32_t number = 1 + data[0] % 20;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string date, expected;
  const cork::VisitScan scan = cork::FindLastVisit(FuzzFile("LASTON.CHK", data + 1, size - 1), number, date);
  if (scan == cork::VisitScan::cannot_open) std::abort();
  const bool found = Reference(text, number, expected);
  if (found != (scan == cork::VisitScan::found)) std::abort();
  if (found && date != expected) std::abort();
  return 0;
}
