/*
 * Reads whole files through DosTextReader and checks carriage-return removal, the Ctrl-Z cut, NUL
 * bytes kept as data, and text spread over several blocks.
 */
#include "dostext.h"

#include <gtest/gtest.h>

#include <string>

#include "files.h"
#include "temp_dir.h"

namespace cork {
namespace {

std::string ReadAllDos(const std::string& path) {
  DosTextReader reader(OpenForReading(path));
  std::string text;
  // An empty block ends the loop, because Next returns empty only once the data has ended.
  for (std::string_view block = reader.Next(); !block.empty(); block = reader.Next()) text += block;
  return text;
}

TEST(DosTextReader, DropsCarriageReturnsAndStopsAtCtrlZ) {
  const struct {
    std::string content;
    std::string text;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},
      {"a\nb", "a\nb"},
      {"\r\r\r", ""},
      {"x\ry", "xy"},
      {"one\x1Atwo", "one"},
      {"\x1A", ""},
      {std::string("nul\0byte", 8), std::string("nul\0byte", 8)},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    dir.Write("f", c.content);
    EXPECT_EQ(ReadAllDos(dir / "f"), c.text);
  }
}

TEST(DosTextReader, LargeFileAcrossBlocks) {
  testing::TempDir dir;
  std::string content, text;
  // The lines total 468,890 bytes, more than three full blocks, so the text and its CR LF pairs
  // span several reads.
  for (int i = 0; i < 40000; ++i) {
    content += "line " + std::to_string(i) + "\r\n";
    text += "line " + std::to_string(i) + "\n";
  }
  dir.Write("f", content + "\x1A" "after");
  EXPECT_EQ(ReadAllDos(dir / "f"), text);
}

}  // namespace
}  // namespace cork
