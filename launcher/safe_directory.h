// Directories the launcher may write in: opened without following a symbolic link, and only
// trusted when they belong to the account the launcher runs as and no one else may write in them.
// Everything below such a directory is reached through its descriptor, never through its path.
#pragma once

#include <string>
#include <vector>

#include "files.h"

namespace cork {

enum class DirectoryProblem { none, missing, cannot_make, unsafe };

struct SafeDirectory {
  UniqueFd fd;
  DirectoryProblem problem = DirectoryProblem::none;
  std::string why;  // for the sysop, without the path: "is a symbolic link", "belongs to user 1001", ...
};

// Opens `name` in the directory `parent` (AT_FDCWD for a path of the launcher's working directory)
// and checks it. With `make`, a missing directory is made first, private to the account (0700).
SafeDirectory OpenSafeDirectory(int parent, const std::string& name, bool make);

// The names in the directory `dir` (reached by its descriptor), "." and ".." left out. False when
// it cannot be read.
bool ListDirectory(int dir, std::vector<std::string>& names);

}  // namespace cork
