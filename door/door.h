// The door's state for one call, owned by main and passed to every stage, and the two ways a
// stage ends the call early.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "chain.h"
#include "colors.h"
#include "config.h"
#include "line.h"
#include "options.h"
#include "records.h"

namespace cork {

struct Door {
  explicit Door(CallerLine& caller_line, DoorOptions door_options = {})
      : line(caller_line), options(std::move(door_options)) {}

  CallerLine& line;
  DoorOptions options;  // from the command line; the defaults are an ordinary call
  Chain chain{};    // the caller's and the host's values from the drop file
  Config config;    // BulData, GenInfo, TopBul and the colour roles; after the caller's list is
                    // built, TopBul counts its entries
  UserReadRec UserRead[kMaxBulletins]{};  // the caller's list, entries 0 .. TopBul - 1
  std::string visit_date;  // this call's date for LASTON.CHK (MM/DD/YYYY); empty: no record kept
};

// Thrown to end the door with an exit status; main flushes the line and returns it.
struct DoorExit {
  int status;
};

[[noreturn]] inline void EndDoor(int status) { throw DoorExit{status}; }

// Writes `text` to the caller in colour `a`, honouring the caller's ANSI choice.
inline void aprint(Door& door, std::int16_t a, std::string_view text) {
  aprint(door.line, door.chain.ANSI, a, text);
}

// `n` copies of `c`; none for a count of 0 or less.
inline std::string Times(int n, char c) { return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string(); }

}  // namespace cork
