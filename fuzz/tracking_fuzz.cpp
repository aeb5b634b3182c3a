// Fuzzes the tracking scan: it must end on any content, and agree with a scan of the text in
// memory up to the first Ctrl-Z.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz_file.h"
#include "tracking.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const auto number = static_cast<std::int32_t>(static_cast<std::uint32_t>(data[0]) | (data[1] << 8) | (data[2] << 16) |
                                                (static_cast<std::uint32_t>(data[3]) << 24));
  data += 4;
  size -= 4;
  const cork::ScanResult result = cork::ScanNumber(FuzzFile("BULLETIN.CHK", data, size), number);
  if (result == cork::ScanResult::cannot_open) std::abort();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\x1A'));
  if ((result == cork::ScanResult::found) != cork::TextHasNumber(text, number)) std::abort();
  return 0;
}
