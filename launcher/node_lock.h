// One call per node: the launcher locks its node directory for the door's whole run. The lock's
// descriptor is left open across exec, so CORKDOOR holds it until it ends; a second start on the
// same node finds it taken.
#pragma once

#include <string>

namespace cork {

inline constexpr const char* kNodeLockName = ".corkwall.lock";

enum class LockResult { locked, in_use, failed };

struct NodeLock {
  LockResult result = LockResult::failed;
  std::string why;  // for the sysop, when failed
};

// Opens (or makes, 0600) the lock file in the node directory `node_dir` without following a
// symbolic link and takes an exclusive lock on it without waiting. The descriptor stays open.
NodeLock LockNode(int node_dir);

}  // namespace cork
