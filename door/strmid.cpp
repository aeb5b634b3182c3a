// Cutting a piece out of a text.
#include "strmid.h"

namespace cork {

std::string strmid(std::string_view text, std::int16_t start, std::int16_t length) {
  if (start < 0 || length <= 0 || static_cast<std::size_t>(start) >= text.size()) return {};
  return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

}  // namespace cork
