// Fuzzes the drop-file reader: any bytes must give terminated fields within their sizes.
#include <cstring>

#include "chain.h"
#include "fuzz_file.h"
#include "records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzFile("CHAIN.TXT", data, size);
  static cork::Chain chain;
  if (!cork::ReadChain(chain, path)) std::abort();
  if (std::memchr(chain.UserAlias, 0, sizeof chain.UserAlias) == nullptr) std::abort();
  if (std::memchr(chain.UserParity, 0, sizeof chain.UserParity) == nullptr) std::abort();
  (void)cork::SysopLogPath(chain);
  return 0;
}
