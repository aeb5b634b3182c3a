// Calendar dates as drop files write them (MM/DD/YY, with '/' or '-', two- or four-digit years)
// and as the door's date tests read them (MM/DD/YY), and today's date from the system clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cork {

struct CalendarDate {
  int year = 0;  // with its century
  int month = 0;
  int day = 0;

  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;
};

// Today in the local time zone (TZ honoured), from the system clock.
CalendarDate Today();

// "Never" or "Never.": the host knows of no earlier call.
bool IsNever(std::string_view text);

// The date in `text`: month, day and year separated by '/' or '-' (one or two digits for month
// and day, two or four for the year), blanks around it allowed. A two-digit year is taken in the
// century that puts it from 80 years before `today` to 19 years after. Nothing for anything else,
// including a month or day that does not exist.
std::optional<CalendarDate> ParseDropDate(std::string_view text, const CalendarDate& today);

// MM/DD/YY, as the door's date tests read a date.
std::string DoorDate(const CalendarDate& date);

// MM/DD/YYYY, as the door's own record of visits keeps a date.
std::string RecordDate(const CalendarDate& date);

}  // namespace cork
