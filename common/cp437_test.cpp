/*
 * Checks Cp437ToUnicode on chosen bytes and on every pair of bytes for collisions, and Cp437ToUtf8
 * on a short mixed text and on empty input.
 */
#include "cp437.h"

#include <gtest/gtest.h>

namespace cork {
namespace {

TEST(Cp437, FramesShadesAndLettersBecomeTheirGlyphs) {
  const struct {
    unsigned char byte;
    char32_t glyph;
  } cases[] = {
      {'A', U'A'},       {' ', U' '},       {'~', U'~'},       {0x00, U' '},
      {0x01, U'\u263A'}, {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0xB1, U'\u2592'},
      {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'},
      {0xCD, U'\u2550'}, {0xD5, U'\u2552'}, {0xBE, U'\u255B'}, {0xDA, U'\u250C'},
      {0xD9, U'\u2518'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  // Printing the byte as an int names the failing case, since a raw byte may print as nothing
  // readable.
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << int{c.byte};
}

// Compares each pair once, 32,385 pairs, and the failure message names both bytes.
TEST(Cp437, EveryByteHasItsOwnGlyph) {
  // 0x00 and 0x20 both show as a blank; apart from them no two bytes may share a glyph.
  for (int a = 1; a < 256; ++a)
    for (int b = a + 1; b < 256; ++b)
      EXPECT_NE(Cp437ToUnicode(static_cast<unsigned char>(a)), Cp437ToUnicode(static_cast<unsigned char>(b)))
          << a << " " << b;
}

TEST(Cp437, TextBecomesUtf8) {
  // Bytes above 0x7F become multi-byte UTF-8 sequences while ASCII letters and blanks pass through
  // unchanged.
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB Hi \xB1"), "\u2554\u2550\u2557 Hi \u2592");
  EXPECT_EQ(Cp437ToUtf8(""), "");
}

}  // namespace
}  // namespace cork
