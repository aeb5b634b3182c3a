// Dates of drop files and of the door.
#include "dropfile/calendar.h"

#include <cstdio>
#include <ctime>

#include "dropfile/lines.h"

namespace cork {

namespace {

// Reads one to `most` digits at `at`; false when there are none.
bool Digits(std::string_view text, std::size_t& at, std::size_t most, int& value, std::size_t& count) {
  // value and count are reset, so a failed read leaves 0s. On success, at has moved past the
  // digits, ready for the next field.
  value = 0;
  count = 0;
  // Reading stops at `most` digits. For example "2026x" with most 4 reads 2026 and leaves at on
  // the x, and the caller decides whether that is an error.
  while (at < text.size() && count < most && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at++] - '0');
    ++count;
  }
  return count > 0;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, hence the two adjustments.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool IsNever(std::string_view text) {
  text = Trimmed(text);
  return text == "Never" || text == "Never.";
}

std::optional<CalendarDate> ParseDropDate(std::string_view text, const CalendarDate& today) {
  text = Trimmed(text);
  std::size_t at = 0, count = 0;
  CalendarDate date;
  if (!Digits(text, at, 2, date.month, count)) return std::nullopt;
  if (at >= text.size() || (text[at] != '/' && text[at] != '-')) return std::nullopt;
  const char separator = text[at++];
  if (!Digits(text, at, 2, date.day, count)) return std::nullopt;
  // The second separator must be the same as the first, so "11/30-26" is refused.
  if (at >= text.size() || text[at++] != separator) return std::nullopt;
  // A year of 1 or 3 digits, or anything after the year, is refused. So "11/30/226" and
  // "11/30/26x" give nothing.
  if (!Digits(text, at, 4, date.year, count) || (count != 2 && count != 4) || at != text.size()) return std::nullopt;
  if (count == 2) {
    // With today in 2026, lowest is 1946 and its century is 1900. So "46" becomes 1946, while "45"
    // gives 1945, below lowest, and becomes 2045.
    const int lowest = today.year - 80;
    date.year += lowest - lowest % 100;
    if (date.year < lowest) date.year += 100;
  }
  // The month is checked before DaysIn is reached, and || stops at the first failing test, so
  // kDays is only indexed with months 1 to 12.
  if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > DaysIn(date.year, date.month)) return std::nullopt;
  return date;
}

std::string DoorDate(const CalendarDate& date) {
  char text[16];
  // % 100 keeps each field to two digits; for example 2027 gives "27".
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month % 100, date.day % 100, date.year % 100);
  return text;
}

std::string RecordDate(const CalendarDate& date) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month % 100, date.day % 100, date.year % 10000);
  return text;
}

}  // namespace cork
