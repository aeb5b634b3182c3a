// What the launcher says when the door cannot start: a short line for the caller, without the
// server's paths, and the sysop's detail, with them, in the system log (and on standard error
// when that is not the caller's line).
#pragma once

#include <string>
#include <string_view>

namespace cork {

// The node the messages speak of, once it is known; -1 before.
void SetMessageNode(int node);

// Tells the caller "Corkwall cannot start: <reason>" and "Please tell the sysop." (CR LF line
// ends), logs `detail`, lets the text reach the caller and ends the launcher with status 1.
[[noreturn]] void CannotStart(std::string_view reason, const std::string& detail);

// Writes `text` to the caller's line, lets it reach the caller and ends with `status` (the
// command line's mistakes: status 2).
[[noreturn]] void TellAndExit(std::string_view text, int status);

}  // namespace cork
