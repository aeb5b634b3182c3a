/*
 * Checks atoi16 against the standard conversion's handling of blanks, signs and stray characters,
 * and its wrap to 16 bits.
 */
#include "decimal.h"

#include <gtest/gtest.h>

namespace cork {
namespace {

// "32768" keeps its low 16 bits, 0x8000, which read as signed is -32768; "65536" keeps 0.
TEST(Atoi16, ReadsAsTheStandardConversionAndKeepsTheLowSixteenBits) {
  const struct {
    std::string_view text;
    std::int16_t value;
  } cases[] = {
      {"10", 10},       {"010", 10},       {" 10", 10},      {"\t\r\n 42", 42},
      {"", 0},          {"abc", 0},        {"-7", -7},       {"+7", 7},
      {"- 7", 0},       {"7x", 7},         {"5/", 5},        {"05", 5},
      {"32767", 32767}, {"32768", -32768}, {"65536", 0},     {"31000", 31000},
      {"99999999999999999999", -1},  // 10^20 - 1 modulo 2^16: no overflow, a defined value
  };
  for (const auto& c : cases) EXPECT_EQ(atoi16(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace cork
