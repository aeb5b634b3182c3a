// The standard decimal conversion used for security levels, date fields, user numbers and the
// bulletin number a caller types.
#pragma once

#include <cstdint>
#include <string_view>

namespace cork {

// Reads a number the way a standard decimal conversion reads a text: leading white space skipped,
// an optional sign, then digits up to the first non-digit; no digits gives 0. The value is taken
// to 16 bits (its low 16 bits, as a signed number), so any input gives a defined result.
std::int16_t atoi16(std::string_view text);

}  // namespace cork
