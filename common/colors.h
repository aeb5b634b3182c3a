// Colour numbers 1 to 6, the ANSI sequence each one writes, the six colour roles of the door's
// texts, and aprint, which writes a text in a colour.
#pragma once

#include <cstdint>
#include <string_view>

namespace cork {

// The six colour roles; each holds a colour number. All are 0 until GENBUL.CFG is read.
struct ColorRoles {
  std::int16_t NameClr = 0;   // BBS name heading, count line, bulletin body
  std::int16_t BoxClr = 0;    // box frames, the legend's brackets
  std::int16_t PromptClr = 0; // question and prompt words, dot leaders
  std::int16_t PunClr = 0;    // "Please Choose", underlines, "Press RETURN:"
  std::int16_t HighClr = 0;   // keys, numbers, marks, error texts
  std::int16_t TitleClr = 0;  // titles, answers, error report frames
};

// The 12-byte sequence of colour number `a` ("\033[1m\033[3N;40m", bright N on black), or an
// empty view for a number outside 1 to 6.
std::string_view ColorSequence(std::int16_t a);

// Writes `text` in colour `a` to `out` (anything with Write(std::string_view)). With `ansi` off the
// text alone is written, whatever the number. With it on, a number from 1 to 6 writes its sequence
// and then the text; any other number writes nothing at all. The text is written verbatim and
// nothing follows it: the colour stays in force for whatever is written next.
template <class Out>
void aprint(Out& out, bool ansi, std::int16_t a, std::string_view text) {
  if (ansi) {
    const std::string_view sequence = ColorSequence(a);
    if (sequence.empty()) return;
    out.Write(sequence);
  }
  out.Write(text);
}

}  // namespace cork
