// Finding and starting CORKDOOR.
#include "door_program.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

namespace cork {

// The path comes from /proc/self/exe, which names the running file with its links resolved, so a
// launcher called as corkdoor-wwiv through a link still finds CORKDOOR beside the real file; argv0
// is used only when that read fails.
std::string FindDoorProgram(const char* argv0) {
  std::string self(PATH_MAX, '\0');
  const ssize_t got = ::readlink("/proc/self/exe", self.data(), self.size());
  if (got > 0) {
    self.resize(static_cast<std::size_t>(got));
  } else {
    // Without /proc: the name the launcher was started by, when it holds a directory.
    char* real = argv0 ? ::realpath(argv0, nullptr) : nullptr;
    if (!real) return {};
    self = real;
    ::free(real);
  }
  // The directory part keeps its closing slash, so "/opt/cw/bin/corkwall-door" gives
  // "/opt/cw/bin/CORKDOOR".
  const std::size_t slash = self.find_last_of('/');
  if (slash == std::string::npos) return {};
  const std::string door = self.substr(0, slash + 1) + "CORKDOOR";
  return ::access(door.c_str(), X_OK) == 0 ? door : std::string();
}

// The directory change comes before the exec so the door starts in `dir`; when it fails nothing
// runs and the caller reports it. The door's argv[0] is always CORKDOOR, whatever `program` is.
void RunDoor(const std::string& program, int dir, const std::vector<std::string>& arguments) {
  if (::fchdir(dir) != 0) return;
  std::vector<char*> argv;
  std::string name = "CORKDOOR";
  argv.push_back(name.data());
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
}

}  // namespace cork
