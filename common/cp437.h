// Code page 437, the character set of every text the programs store and draw, and the Unicode
// glyph each of its 256 bytes stands for on a PC screen.
#pragma once

#include <string>
#include <string_view>

namespace cork {

// The glyph of one CP437 byte as a PC text screen shows it: 0x01 to 0x1F and 0x7F are the screen
// symbols (smileys, arrows, the house), not control codes; 0x00 shows as a blank.
char32_t Cp437ToUnicode(unsigned char c);

// Appends one Unicode character to `out` in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// The same glyphs for a whole text, encoded as UTF-8.
std::string Cp437ToUtf8(std::string_view text);

}  // namespace cork
