// The caller's last call for the date tests, from the drop file or from LASTON.CHK, the door's own
// record of each caller's last visit; and this visit's line in that record.
#pragma once

#include "door.h"
#include "dropfile/calendar.h"
#include "dropfile/formats.h"

namespace cork {

// Whether the drop file's date can be the caller's previous call: "Never", or a date before
// `today` that is not a host's fixed stand-in (01/01/1970, 01/01/1971). Not a date, today (the
// host wrote the day of this call) or later: no.
bool CanBePreviousCall(std::string_view text, const CalendarDate& today);

// Sets UserLastOn from the source the options choose: the drop file's date (MM/DD/YY, "Never", or
// as written when the door cannot read it as a date), or the caller's last visit in LASTON.CHK
// ("Never" without one). Automatic takes the record where the format has no date or its date
// cannot be the previous call; a format without a date always takes the record. Also notes today
// as this call's date for RecordVisit.
void SettleLastCall(Door& door, const DropLastCall& drop_date, const CalendarDate& today);

// Appends this visit to LASTON.CHK when the call keeps the record (a drop file named on the command
// line). Called where a call ends through the door: quit, declining, nothing for the caller's level;
// never on a hang-up, so an interrupted visit still shows the same news next time. A record that
// cannot be written is noted in the sysop log.
void RecordVisit(Door& door);

}  // namespace cork
