#include "line.h"

#include <gtest/gtest.h>

#include "door_harness.h"

namespace cork {
namespace {

// DOS text from a file reaches the caller with its CRs dropped and each LF as CR LF, wherever the
// line ends fall relative to the blocks the line compares at once.
TEST(CallerLine, WriteTextSendsEveryLineEndAsCrLfOnce) {
  const auto expected = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\r') continue;
      if (c == '\n') out += '\r';
      out += c;
    }
    return out;
  };
  std::vector<std::string> cases = {"", "\r\n", "\n", "\r", "a\r\nb\r\n", "a\nb\r\n", "a\r\rb\r\n", "a\r\n\n",
                                    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n", "ends in a lone CR\r"};
  for (std::size_t at = 0; at < 40; ++at) {
    std::string crlf(40, 'x');
    crlf.replace(at, 2, "\r\n");
    cases.push_back(crlf);
    std::string bare(40, 'y');
    bare[at] = '\n';
    cases.push_back(bare);
    std::string lone(40, 'z');
    lone[at] = '\r';
    cases.push_back(lone + "\r\n");
  }
  for (const std::string& text : cases) {
    testing::DoorHarness h;
    h.line.WriteText(text);
    EXPECT_EQ(h.Written(), expected(text)) << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace cork
