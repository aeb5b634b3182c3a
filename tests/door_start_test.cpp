// CORKDOOR's start-up, run as a process: the drop file and the door's exits.
#include <gtest/gtest.h>

#include <filesystem>

#include "process.h"
#include "temp_dir.h"

namespace cork::testing {
namespace {

TEST(DoorStart, WithoutDropFileSaysSoAndTouchesNothing) {
  TempDir dir;
  dir.Write("GENBUL.CFG", "x");
  const RunResult r = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = "Q\r"});
  EXPECT_EQ(r.out, "\0033Can't Open CHAIN.TXT!");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace cork::testing
