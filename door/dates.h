// The date tests: has the caller already seen the current version of a bulletin or of the intro?
// Dates are MM/DD/YY texts compared field by field on two-digit years (00 is earlier than 99);
// only a same-day tie looks the caller up in a tracking file.
#pragma once

#include <cstdint>
#include <string_view>

#include "door.h"

namespace cork {

enum class LastCall { never, earlier, later, same_day };

// Where the caller's last call `last_on` stands against an item's date. "Never" (also "Never.",
// as today's hosts write it) means no earlier call. Each field (month at 0, day at 3, year at 6,
// two characters each) is read by the decimal conversion; separators are never looked at.
LastCall CompareLastCall(std::string_view last_on, std::string_view item_date);

// 1 when the caller has already seen entry `x` of the caller's list: the last call came after
// its date, or on the same day with the caller's number in BULLETIN.CHK. 0 otherwise; a
// BULLETIN.CHK that cannot be opened is reported to the caller and the sysop log and counts as 0.
int CheckIt(Door& door, std::int16_t x);

// The same for the intro, its date from GenInfo and INTRO.CHK.
int CheckIntroDate(Door& door);

}  // namespace cork
