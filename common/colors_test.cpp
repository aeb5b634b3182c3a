/*
 * Tests ColorSequence and aprint by writing into a Sink that appends every byte it is given to a
 * string, so each case compares the exact output. The cases cover ANSI off and on, valid and
 * invalid colour numbers, empty text and format-like text.
 */
#include "colors.h"

#include <gtest/gtest.h>

#include <string>

namespace cork {
namespace {

struct Sink {
  std::string bytes;
  void Write(std::string_view s) { bytes += s; }
};

std::string Aprint(bool ansi, std::int16_t a, std::string_view text) {
  Sink sink;
  aprint(sink, ansi, a, text);
  return sink.bytes;
}

TEST(ColorSequence, SixBrightColoursOnBlackAndNothingElse) {
  for (int a = 1; a <= 6; ++a)
    EXPECT_EQ(ColorSequence(static_cast<std::int16_t>(a)), "\033[1m\033[3" + std::to_string(a) + ";40m");
  // The list includes both ends of the int16 range, which must fall outside 1 to 6 like 0 and 7.
  for (int a : {0, 7, -1, 32767, -32768}) EXPECT_TRUE(ColorSequence(static_cast<std::int16_t>(a)).empty()) << a;
}

TEST(Aprint, WritesSequenceAndVerbatimTextOnlyForValidNumbersWhenAnsiIsOn) {
  const struct {
    bool ansi;
    std::int16_t a;
    std::string_view text;
    std::string expected;
  } cases[] = {
      {false, 0, "x", "x"},
      {false, 3, "x", "x"},
      {false, 99, "x", "x"},
      {true, 0, "x", ""},
      {true, 7, "x", ""},
      {true, 5, "", "\033[1m\033[35;40m"},
      {true, 6, "Box", "\033[1m\033[36;40mBox"},
      {true, 1, "100%s %d%%", "\033[1m\033[31;40m100%s %d%%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Aprint(c.ansi, c.a, c.text), c.expected) << c.ansi << ' ' << c.a << ' ' << c.text;
}

TEST(Aprint, RepeatsTheSequenceOnEveryCall) {
  Sink sink;
  aprint(sink, true, 2, "a");
  aprint(sink, true, 2, "b");
  // No colour state is kept between calls, so the same sequence is written again before "b".
  EXPECT_EQ(sink.bytes, "\033[1m\033[32;40ma\033[1m\033[32;40mb");
}

}  // namespace
}  // namespace cork
