// Preparing a node directory: every change through the verified directories' descriptors.
#include "node_directory.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "files.h"
#include "safe_directory.h"

namespace cork {

namespace {

// The files every node shares, linked even before they exist so that the door's first append or
// save lands in the door directory.
constexpr std::array<const char*, 5> kShared = {"BULLETIN.CFG", "GENBUL.CFG", "BULLETIN.CHK", "INTRO.CHK",
                                                "LASTON.CHK"};

bool IsDropFileName(const std::string& name) {
  const DropKind kind = KindOfName(name);
  return kind != DropKind::unknown && kind != DropKind::dorinfo;
}

// A copy being written: "." + the drop file's name + "." + the launcher's process number.
bool IsUnfinishedCopy(const std::string& name) {
  for (const DropKind kind : {DropKind::chain_txt, DropKind::door_sys, DropKind::door32_sys})
    if (name.rfind("." + std::string(CanonicalName(kind)) + ".", 0) == 0) return true;
  return false;
}

// Removes `name` from the directory `dir`, a directory with everything in it, never following a
// symbolic link. A name that is not there counts as removed.
bool RemoveEntry(int dir, const std::string& name, int depth = 0) {
  if (::unlinkat(dir, name.c_str(), 0) == 0 || errno == ENOENT) return true;
  if (errno != EISDIR && errno != EPERM) return false;
  if (depth > 16) return false;
  UniqueFd sub(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  std::vector<std::string> names;
  if (!sub || !ListDirectory(sub.get(), names)) return false;
  for (const std::string& inner : names)
    if (!RemoveEntry(sub.get(), inner, depth + 1)) return false;
  return ::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

// Makes `name` in the node directory a symbolic link to the door directory's entry of that name,
// unless it is one already.
bool Link(int node_dir, const std::string& name) {
  const std::string target = "../../" + name;
  std::string now(target.size() + 1, '\0');
  const ssize_t got = ::readlinkat(node_dir, name.c_str(), now.data(), now.size());
  if (got >= 0 && static_cast<std::size_t>(got) == target.size() && now.compare(0, target.size(), target) == 0)
    return true;
  return RemoveEntry(node_dir, name) && ::symlinkat(target.c_str(), node_dir, name.c_str()) == 0;
}

std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

std::string PrepareNode(int door_dir, int node_dir, const DropFile& drop) {
  const std::string drop_name(CanonicalName(drop.kind));

  // What an earlier call left: copies a killed launcher did not finish, and drop files of other
  // kinds or spellings (they hold an earlier caller's details).
  std::vector<std::string> node_names;
  if (!ListDirectory(node_dir, node_names)) return Failed("the node directory cannot be read");
  for (const std::string& name : node_names)
    if ((IsUnfinishedCopy(name) || IsDropFileName(name)) && name != drop_name && !RemoveEntry(node_dir, name))
      return Failed("the old file " + name + " cannot be removed");

  // This call's drop file: written under a temporary name, then renamed, so that the door never
  // reads half of it. Readable by the BBS's account alone: it holds the caller's details.
  const std::string temporary = "." + drop_name + "." + std::to_string(::getpid());
  {
    UniqueFd out(::openat(node_dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out) return Failed("the drop file's copy " + temporary + " cannot be made");
    if (!WriteAll(out.get(), drop.bytes)) {
      const std::string why = Failed("the drop file's copy cannot be written");
      ::unlinkat(node_dir, temporary.c_str(), 0);
      return why;
    }
  }
  if (::renameat(node_dir, temporary.c_str(), node_dir, drop_name.c_str()) != 0) {
    const std::string why = Failed("the drop file's copy cannot be renamed to " + drop_name);
    ::unlinkat(node_dir, temporary.c_str(), 0);
    return why;
  }

  // The links, relative so that the door directory may be moved.
  std::vector<std::string> door_names;
  if (!ListDirectory(door_dir, door_names)) return Failed("the door directory cannot be read");
  std::set<std::string> linked;
  for (const std::string& name : door_names) {
    if (name.front() == '.' || ::strcasecmp(name.c_str(), "nodes") == 0 || IsDropFileName(name)) continue;
    if (!Link(node_dir, name)) return Failed("the link " + name + " cannot be made");
    linked.insert(name);
  }
  for (const char* shared : kShared) {
    bool present = false;
    for (const std::string& name : linked) present = present || ::strcasecmp(name.c_str(), shared) == 0;
    if (present) continue;
    if (!Link(node_dir, shared)) return Failed(std::string("the link ") + shared + " cannot be made");
    linked.insert(shared);
  }

  // Links to entries the sysop has since removed or renamed.
  for (const std::string& name : node_names) {
    struct stat st;
    if (linked.count(name) || ::fstatat(node_dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode))
      continue;
    if (::unlinkat(node_dir, name.c_str(), 0) != 0 && errno != ENOENT) return Failed("the old link " + name + " cannot be removed");
  }
  return {};
}

}  // namespace cork
