/*
 * Checks the door's date tests: CompareLastCall against a table of date pairs, strmid's cuts at
 * and past the end of its text, and CheckIt and CheckIntroDate with tracking files written into a
 * temporary directory that is made the current one for the test.
 */
#include "dates.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "door_harness.h"
#include "strmid.h"

namespace cork {
namespace {

// Separators are never read, so "03-15-94" ties with "03/15/94". A short text such as "3/5/94"
// reads from the wrong places.
TEST(CompareLastCall, YearThenMonthThenDayOnTwoDigitYears) {
  const struct {
    std::string_view last, item;
    LastCall expected;
  } cases[] = {
      {"03/14/94", "03/15/94", LastCall::earlier},  {"03/16/94", "03/15/94", LastCall::later},
      {"01/01/95", "12/31/94", LastCall::later},    {"12/20/99", "01/05/00", LastCall::later},
      {"03/15/94", "03/15/94", LastCall::same_day}, {"03-15-94", "03/15/94", LastCall::same_day},
      {"Never", "03/15/94", LastCall::never},       {"Never.", "", LastCall::never},
      {"never", "03/15/94", LastCall::earlier},     // not the marker: reads as 0/0/0
      {"03/15/94", "", LastCall::later},            {"", "03/15/94", LastCall::earlier},
      {"", "", LastCall::same_day},                 {" 3/ 5/94", "03/05/94", LastCall::same_day},
      {"3/5/94", "03/05/94", LastCall::earlier},    // fields at fixed places: 3/, /9 and nothing
      {"12/31/26", "12/31/26 extra", LastCall::same_day},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareLastCall(c.last, c.item), c.expected) << '"' << c.last << "\" vs \"" << c.item << '"';
}

TEST(Strmid, CutsWithinTheText) {
  EXPECT_EQ(strmid("03/15/94", 0, 2), "03");
  EXPECT_EQ(strmid("03/15/94", 6, 2), "94");
  EXPECT_EQ(strmid("03/15/9", 6, 2), "9");
  EXPECT_EQ(strmid("03/1", 6, 2), "");
  // A negative start or length gives an empty cut, not a read outside the text.
  EXPECT_EQ(strmid("abc", -1, 2), "");
  EXPECT_EQ(strmid("abc", 0, -2), "");
}

TEST(CheckIt, OnlyASameDayTieOpensTheTrackingFile) {
  testing::DoorHarness h;
  SetField(h.door.chain.UserLastOn, "03/15/94");
  h.door.chain.UserNumber = 12;
  SetField(h.door.UserRead[0].BulDate, "03/15/94");
  SetField(h.door.UserRead[1].BulDate, "03/14/94");
  // The tracking files are looked up in the current directory.
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(h.dir.path());
  // The line "0012" matches user 12, so the same-day tie counts as seen.
  h.dir.Write("BULLETIN.CHK", "1\r\n0012\r\n");
  EXPECT_EQ(CheckIt(h.door, 0), 1);
  // 123 is not 12, because the match is on the whole number, so the tie counts as unseen.
  h.dir.Write("BULLETIN.CHK", "1\r\n123\r\n");
  EXPECT_EQ(CheckIt(h.door, 0), 0);
  std::filesystem::remove(h.dir / "BULLETIN.CHK");
  EXPECT_EQ(CheckIt(h.door, 1), 1) << "a later call needs no file";
  SetField(h.door.config.GenInfo.IntroDate, "03/15/94");
  // INTRO.CHK may hold the bare number with no line end.
  h.dir.Write("INTRO.CHK", "12");
  EXPECT_EQ(CheckIntroDate(h.door), 1);
  // The old directory is restored before the output is checked, since a failed EXPECT does not
  // stop the test.
  std::filesystem::current_path(old);
  EXPECT_EQ(h.Written(), "") << "nothing shown while the files could be read";
}

}  // namespace
}  // namespace cork
