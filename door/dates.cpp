// The date tests against the caller's last call.
#include "dates.h"

#include <string>

#include "decimal.h"
#include "errors.h"
#include "strmid.h"
#include "tracking.h"

namespace cork {

namespace {

struct Date {
  std::int16_t month, day, year;
};

Date ReadDate(std::string_view text) {
  // Each field is two characters at a fixed place. A cut past the text's end is short or empty, so
  // "" reads as 0/0/0.
  return {atoi16(strmid(text, 0, 2)), atoi16(strmid(text, 3, 2)), atoi16(strmid(text, 6, 2))};
}

// The shared part of both tests: the dates, then on a tie the tracking file.
int SeenBefore(Door& door, std::string_view item_date, std::string_view tracking_file) {
  // A missing or earlier last call means unseen and a later one means seen. Only a same-day tie
  // goes on to the tracking file.
  switch (CompareLastCall(FieldText(door.chain.UserLastOn), item_date)) {
    case LastCall::never:
    case LastCall::earlier:
      return 0;
    case LastCall::later:
      return 1;
    case LastCall::same_day:
      break;
  }
  switch (ScanNumber(tracking_file, door.chain.UserNumber)) {
    case ScanResult::found:
      return 1;
    case ScanResult::not_found:
      return 0;
    case ScanResult::cannot_open:
      break;
  }
  // A tracking file that cannot be opened is shown to the caller and logged, then counts as not
  // seen.
  const std::string name(tracking_file);
  aprint(door, door.config.colors.HighClr, "Can't Open " + name + "!\n");
  error(door, "Couldn't Open: " + name + "\n");
  return 0;
}

}  // namespace

LastCall CompareLastCall(std::string_view last_on, std::string_view item_date) {
  if (last_on == "Never" || last_on == "Never.") return LastCall::never;
  const Date last = ReadDate(last_on.substr(0, 8));
  const Date item = ReadDate(item_date.substr(0, 8));
  // Years are compared first, then months, then days. On two-digit years "12/20/99" against
  // "01/05/00" is not earlier (99 > 0), so it falls through to later.
  if (last.year < item.year) return LastCall::earlier;
  if (last.year == item.year && last.month < item.month) return LastCall::earlier;
  if (last.year == item.year && last.month == item.month && last.day < item.day) return LastCall::earlier;
  // Any difference left after the three earlier tests means the last call came later.
  if (last.year != item.year || last.month != item.month || last.day != item.day) return LastCall::later;
  return LastCall::same_day;
}

int CheckIt(Door& door, std::int16_t x) {
  return SeenBefore(door, FieldText(door.UserRead[x].BulDate), kBulletinChk);
}

int CheckIntroDate(Door& door) {
  return SeenBefore(door, FieldText(door.config.GenInfo.IntroDate), kIntroChk);
}

}  // namespace cork
