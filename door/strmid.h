// Cutting a piece out of a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cork {

// The characters of `text` from position `start` (from 0), at most `length` of them and fewer
// when the text ends sooner. A start beyond the end, or a negative start or length, gives "".
std::string strmid(std::string_view text, std::int16_t start, std::int16_t length);

}  // namespace cork
