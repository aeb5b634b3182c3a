// CORKDOOR, found beside the launcher (in bin/ of the build tree as in an installation), and the
// exec that hands the launcher's process, its terminal and its signals over to it.
#pragma once

#include <string>
#include <vector>

namespace cork {

// The path of CORKDOOR in the launcher's own directory (symbolic links to the launcher, such as
// corkdoor-wwiv, resolved). Empty when it cannot be found or is not executable.
std::string FindDoorProgram(const char* argv0);

// Runs `program` in place of the launcher, in the directory `dir` (a descriptor), with `arguments`
// after its name. Returns only when that fails.
void RunDoor(const std::string& program, int dir, const std::vector<std::string>& arguments);

}  // namespace cork
