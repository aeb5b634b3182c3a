// The Chain fields every drop-file reader sets the same way.
#include "dropfile/formats.h"

#include <string>

#include "decimal.h"
#include "records.h"

namespace cork {

// Keeps two forms of the caller's number: the text as the drop file gave it, and the number
// UserNumberFrom reads from that text.
void SetUserNumber(Chain& chain, std::string_view text) {
  SetField(chain.CharUserNumber, text);
  chain.UserNumber = UserNumberFrom(text);
}

void SetSecurityLevel(Chain& chain, std::string_view text) {
  SetField(chain.CharUserSL, Trimmed(text));
  // The number is read back from the stored field rather than from `text`, so it comes from
  // exactly the text the field holds.
  chain.UserSL = atoi16(FieldText(chain.CharUserSL));
}

void SetAnsi(Chain& chain, bool ansi) {
  SetField(chain.UserAnsi, ansi ? "1" : "0");
  chain.ANSI = ansi;
}

void SetSecondsLeft(Chain& chain, long seconds) {
  SetField(chain.UserSeconds, std::to_string(seconds));
  chain.SecondsLeft = seconds;
}

// Example: " -12x" is trimmed to "-12x", the sign is taken, digits stop at 'x', and the result is
// -12; a lone sign or no digits gives 0.
long CountIn(std::string_view text) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  long value = 0;
  for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < 1000000) value = value * 10 + (text[i] - '0');
  if (value > 1000000) value = 1000000;
  return negative ? -value : value;
}

}  // namespace cork
