// User numbers beyond 16 bits through the real CORKDOOR: each caller is themselves in the must-read
// rule and in the tracking files, and a caller the door cannot identify is turned away.
#include <gtest/gtest.h>

#include <filesystem>

#include "door_fixture.h"

namespace cork::testing {
namespace {

class DoorUserNumber : public DoorTest {
 protected:
  void SetUp() override {
    dir.Write("bul/news.txt", "Harbour closed Sunday.\r\n");
    // Compulsory and dated the day of the last call: only BULLETIN.CHK can say it was seen.
    bulletins = {{"Harbour News", "bul/news.txt", "0", "255", "11/30/26", "Y"}};
  }
};

TEST_F(DoorUserNumber, EachCallerIsThemselvesInTheRuleAndTheTrackingFiles) {
  const struct {
    std::string number;
    std::string chk_before;  // BULLETIN.CHK before the call
    bool marked;             // the bulletin shows the must-read mark
    bool leaves;             // Q leaves the door (else the reminder, then the input ends)
    std::string chk_after;
  } cases[] = {
      // 65537 was user 1 in 16 bits: held back like anyone else, and not user 1's line.
      {"65537", "1\r\n", true, false, "1\r\n"},
      // 65543 was user 7 in 16 bits: user 7's line is not theirs.
      {"65543", "1\r\n7\r\n", true, false, "1\r\n7\r\n"},
      {"7", "1\r\n65543\r\n", true, false, "1\r\n65543\r\n"},
      // 40000 was -25536: on record under its own number, found there on the next call.
      {"40000", "1\r\n-25536\r\n", true, false, "1\r\n-25536\r\n"},
      {"40000", "1\r\n40000\r\n", false, true, "1\r\n40000\r\n"},
      {"2147483647", "1\r\n2147483647\r\n", false, true, "1\r\n2147483647\r\n"},
      {"1", "5\r\n", true, true, "5\r\n1\r\n"},
  };
  for (const auto& k : cases) {
    caller.number = k.number;
    dir.Write("BULLETIN.CHK", k.chk_before);
    const RunResult r = Call("Q");
    EXPECT_EQ(r.status, 0) << k.number;
    EXPECT_EQ(r.out.find("Must Read") != std::string::npos, k.marked) << k.number;
    EXPECT_EQ(r.out.find("would like you to read") == std::string::npos, k.leaves) << k.number;
    EXPECT_EQ(dir.Read("BULLETIN.CHK"), k.chk_after) << k.number;
  }
  // A caller who reads the bulletin and quits is recorded as the number they are.
  caller.number = "40000";
  dir.Write("BULLETIN.CHK", "1\r\n");
  EXPECT_EQ(Call("R1\r\rQ").status, 0);
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n40000\r\n");
}

TEST_F(DoorUserNumber, ACallerWithoutAUsableNumberIsTurnedAwayTouchingNothing) {
  for (const std::string number : {"", "abc", "0", "-7", "2147483648", "4294967297"}) {
    caller.number = number;
    LayOut();
    std::filesystem::remove(dir / "INTRO.CHK");
    const RunResult r = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = "Q"});
    EXPECT_EQ(r.out, "\0033Can't Identify the Caller from CHAIN.TXT!") << '"' << number << '"';
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n") << number;
    EXPECT_FALSE(dir.Exists("INTRO.CHK"));
    EXPECT_EQ(Log(), "<missing>");
  }
}

}  // namespace
}  // namespace cork::testing
