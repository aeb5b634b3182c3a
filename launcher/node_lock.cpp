// The node directory's lock.
#include "node_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cork {

NodeLock LockNode(int node_dir) {
  NodeLock lock;
  // No O_CLOEXEC: the door inherits the lock. O_NONBLOCK: a FIFO in its place cannot hold us up.
  const int fd = ::openat(node_dir, kNodeLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
  if (fd < 0) {
    lock.why = std::string("the lock file ") + kNodeLockName + " cannot be opened: " + std::strerror(errno);
    return lock;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    lock.why = std::string("the lock file ") + kNodeLockName + " is not an ordinary file";
    return lock;
  }
  int taken;
  do taken = ::flock(fd, LOCK_EX | LOCK_NB);
  while (taken != 0 && errno == EINTR);
  if (taken != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      lock.result = LockResult::in_use;
    } else {
      lock.why = std::string("the lock file ") + kNodeLockName + " cannot be locked: " + std::strerror(error);
    }
    return lock;
  }
  lock.result = LockResult::locked;
  return lock;
}

}  // namespace cork
