// The colour numbers' ANSI sequences.
#include "colors.h"

namespace cork {

std::string_view ColorSequence(std::int16_t a) {
  static constexpr std::string_view kSequences[] = {
      "\033[1m\033[31;40m", "\033[1m\033[32;40m", "\033[1m\033[33;40m",
      "\033[1m\033[34;40m", "\033[1m\033[35;40m", "\033[1m\033[36;40m",
  };
  static_assert(kSequences[0].size() == 12);
  // Numbers outside 1 to 6 give an empty view; valid ones index at a - 1, so 3 gives the third
  // entry.
  if (a < 1 || a > 6) return {};
  return kSequences[a - 1];
}

}  // namespace cork
