// Settling the caller's last call and recording the visit.
#include "dropfile/last_call.h"

#include <string>

#include "laston.h"
#include "records.h"
#include "sysop_log.h"

namespace cork {

namespace {

// "Never" passes through, a date the door can read is rewritten in the door's form, and any other
// text is kept as written.
std::string DropDate(std::string_view text, const CalendarDate& today) {
  if (IsNever(text)) return "Never";
  if (const auto date = ParseDropDate(text, today)) return DoorDate(*date);
  return std::string(text);
}

std::string RecordedDate(std::int32_t number, const CalendarDate& today) {
  std::string text;
  // Any outcome but found (no visit, or a scan that fails), or a recorded line that is not a date,
  // gives "Never".
  if (FindLastVisit(kLastOnChk, number, text) != VisitScan::found) return "Never";
  const auto date = ParseDropDate(text, today);
  return date ? DoorDate(*date) : "Never";
}

}  // namespace

bool CanBePreviousCall(std::string_view text, const CalendarDate& today) {
  if (IsNever(text)) return true;
  const auto date = ParseDropDate(text, today);
  if (!date || *date >= today) return false;
  return !(date->month == 1 && date->day == 1 && (date->year == 1970 || date->year == 1971));
}

void SettleLastCall(Door& door, const DropLastCall& drop_date, const CalendarDate& today) {
  // True at first only when the format carries no date; record forces it true, and drop_file
  // leaves it as it is.
  bool record = !drop_date;
  switch (door.options.last_call) {
    case LastCallSource::record: record = true; break;
    case LastCallSource::drop_file: break;
    // The short-circuit keeps *drop_date from being read when the format has no date.
    case LastCallSource::automatic: record = record || !CanBePreviousCall(*drop_date, today); break;
  }
  // *drop_date is read only when record is false, and record is always true when there is no date.
  SetField(door.chain.UserLastOn, record ? RecordedDate(door.chain.UserNumber, today) : DropDate(*drop_date, today));
  // Read and then cleared by RecordVisit; while it is empty, RecordVisit appends nothing.
  door.visit_date = RecordDate(today);
}

void RecordVisit(Door& door) {
  // Empty when SettleLastCall did not run this call, or when the visit is already recorded, so no
  // visit is appended twice.
  if (door.visit_date.empty()) return;
  if (!AppendVisit(kLastOnChk, door.chain.UserNumber, door.visit_date))
    WriteLog(door, "\0036Error: \0031Couldn't Write: " + std::string(kLastOnChk) + "\n");
  door.visit_date.clear();  // once per call
}

}  // namespace cork
