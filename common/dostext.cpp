// DOS text reading.
#include "dostext.h"

#include <cstring>

namespace cork {

std::string_view DosTextReader::Next() {
  while (!ended_) {
    const long got = ReadSome(fd_.get(), buffer_.get(), kBlock);
    if (got <= 0) break;
    std::size_t n = static_cast<std::size_t>(got);
    // Bytes from the Ctrl-Z on are cut off, and ended_ stops any later read.
    if (const void* z = std::memchr(buffer_.get(), kCtrlZ, n)) {
      n = static_cast<std::size_t>(static_cast<const char*>(z) - buffer_.get());
      ended_ = true;
    }
    // Drop carriage returns in place; most blocks have them once per line.
    char* out = drop_cr_ ? static_cast<char*>(std::memchr(buffer_.get(), '\r', n)) : nullptr;
    // Bytes before the first carriage return are already in place, so compaction starts there:
    // each run up to the next CR moves left and the CR itself is skipped.
    if (out) {
      const char* in = out;
      const char* end = buffer_.get() + n;
      while (in < end) {
        const char* cr = static_cast<const char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
        if (!cr) cr = end;
        const std::size_t run = static_cast<std::size_t>(cr - in);
        std::memmove(out, in, run);
        out += run;
        in = cr + (cr < end ? 1 : 0);
      }
      n = static_cast<std::size_t>(out - buffer_.get());
    }
    // A block of only carriage returns leaves n at 0 and the loop reads on, because an empty
    // result means the data has ended.
    if (n > 0) return {buffer_.get(), n};
  }
  ended_ = true;
  return {};
}

}  // namespace cork
