// Fuzzes the drop-file readers: any bytes under any of the drop files' names (or in any format the
// sysop can name) must give terminated fields within their sizes, a user number that is a caller's
// or 0, and a date that the date tests can read.
#include <cstring>

#include "dropfile/calendar.h"
#include "dropfile/dropfile.h"
#include "fuzz_file.h"
#include "records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"CHAIN.TXT", "door.sys", "DOOR32.SYS", "dorinfo1.def", "drop"};
  static const cork::DropFormat kFormats[] = {cork::DropFormat::automatic, cork::DropFormat::chain_txt,
                                               cork::DropFormat::door_sys, cork::DropFormat::door32_sys};
  cork::DoorOptions options;
  options.drop_file = FuzzFile(kNames[data[0] % 5], data + 1, size - 1);
  options.format = kFormats[(data[0] / 5) % 4];
  static cork::Chain chain;
  const cork::DropFile drop = cork::ReadDropFile(options, chain);
  if (drop.status == cork::DropStatus::cannot_open) std::abort();
  if (std::memchr(chain.UserAlias, 0, sizeof chain.UserAlias) == nullptr) std::abort();
  if (std::memchr(chain.SysName, 0, sizeof chain.SysName) == nullptr) std::abort();
  if (std::memchr(chain.SysLog, 0, sizeof chain.SysLog) == nullptr) std::abort();
  if (chain.UserNumber < 0) std::abort();
  if (drop.last_call) {
    const cork::CalendarDate today{2026, 12, 13};
    if (const auto date = cork::ParseDropDate(*drop.last_call, today)) {
      if (date->month < 1 || date->month > 12 || date->day < 1 || date->day > 31) std::abort();
      if (cork::DoorDate(*date).size() != 8 || cork::RecordDate(*date).size() != 10) std::abort();
    }
  }
  (void)cork::SysopLogPath(chain);
  return 0;
}
