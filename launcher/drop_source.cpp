// Finding and reading the host's drop file.
#include "drop_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "files.h"
#include "safe_directory.h"

namespace cork {

namespace {

// A failed result: kind stays unknown and bytes empty.
DropFile Problem(DropProblem problem, std::string why, std::string source) {
  DropFile d;
  d.problem = problem;
  d.why = std::move(why);
  d.source = std::move(source);
  return d;
}

// Reads an ordinary file of at most kLargestDropFile bytes. A FIFO or a device never blocks the
// open: it is refused like a missing file.
DropFile ReadWhole(int dir, const std::string& name, const std::string& source) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the fstat below then refuses
  // it. With AT_FDCWD a relative path counts from the working directory.
  UniqueFd fd(::openat(dir, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd) return Problem(DropProblem::cannot_read, std::strerror(errno), source);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
    return Problem(DropProblem::cannot_read, "is not an ordinary file", source);
  if (st.st_size > kLargestDropFile)
    return Problem(DropProblem::cannot_read, "is larger than " + std::to_string(kLargestDropFile) + " bytes", source);
  DropFile d;
  d.source = source;
  // The buffer is one byte beyond the limit, so a file that grew after fstat shows up: reading
  // 65537 bytes means it is too large, not cut short.
  d.bytes.resize(static_cast<std::size_t>(kLargestDropFile) + 1);
  const long got = ReadFull(fd.get(), d.bytes.data(), d.bytes.size());
  if (got < 0) return Problem(DropProblem::cannot_read, std::strerror(errno), source);
  if (got > kLargestDropFile)
    return Problem(DropProblem::cannot_read, "is larger than " + std::to_string(kLargestDropFile) + " bytes", source);
  d.bytes.resize(static_cast<std::size_t>(got));
  return d;
}

// "tmp/" or "tmp" with "DOOR.SYS" both give "tmp/DOOR.SYS".
std::string Join(const std::string& dir, const std::string& name) {
  return dir.ends_with('/') ? dir + name : dir + "/" + name;
}

struct Candidate {
  std::string name;
  DropKind kind;
  timespec written;
};

// Strictly later: equal times give false both ways, which leaves the name to settle ties.
bool Later(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

DropFile FromDirectory(const std::string& path, std::optional<DropKind> forced) {
  UniqueFd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return Problem(DropProblem::cannot_read, std::strerror(errno), path);
  std::vector<std::string> names;
  if (!ListDirectory(dir.get(), names)) return Problem(DropProblem::cannot_read, std::strerror(errno), path);
  std::vector<Candidate> found;
  bool dorinfo = false;
  for (const std::string& name : names) {
    const DropKind kind = KindOfName(name);
    // A DORINFO file is only remembered; it matters only when no other kind is found.
    if (kind == DropKind::dorinfo) dorinfo = true;
    if (kind == DropKind::dorinfo || kind == DropKind::unknown) continue;
    struct stat st;
    // Entries that are not ordinary files, or are gone before fstatat, are left out.
    if (::fstatat(dir.get(), name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    found.push_back({name, kind, st.st_mtim});
  }

  // Kinds are tried in this order, and a forced kind skips all the others.
  const DropKind preference[] = {DropKind::chain_txt, DropKind::door_sys, DropKind::door32_sys};
  for (const DropKind kind : preference) {
    if (forced && kind != *forced) continue;
    const Candidate* best = nullptr;
    for (const Candidate& c : found)
      if (c.kind == kind && (!best || Later(c.written, best->written) ||
                             (!Later(best->written, c.written) && c.name < best->name)))
        best = &c;
    if (!best) continue;
    // A failed read of the chosen file is returned as it is; no other kind is tried.
    DropFile file = ReadWhole(dir.get(), best->name, Join(path, best->name));
    file.kind = kind;
    return file;
  }
  // With a forced kind a DORINFO file is not mentioned; the missing forced kind is reported
  // instead.
  if (dorinfo && !forced)
    return Problem(DropProblem::dorinfo, "holds only a DORINFO drop file, which has no user number", path);
  return Problem(DropProblem::cannot_read,
                 forced ? "holds no " + std::string(CanonicalName(*forced)) + " (in any case)"
                        : "holds no CHAIN.TXT, DOOR.SYS or DOOR32.SYS (in any case)",
                 path);
}

}  // namespace

// stat follows links, so a link to a directory is searched as a directory; when stat fails,
// ReadWhole's open reports the reason.
DropFile ReadDropFile(const std::string& path, std::optional<DropKind> forced) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return FromDirectory(path, forced);
  DropFile file = ReadWhole(AT_FDCWD, path, path);
  if (file.problem != DropProblem::none) return file;
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // A forced kind is taken without looking at the name or content; otherwise the name decides and
  // the content only when the name says nothing.
  file.kind = forced ? *forced : KindOfName(name);
  if (file.kind == DropKind::dorinfo)
    return Problem(DropProblem::dorinfo, "is a DORINFO drop file, which has no user number", path);
  if (file.kind == DropKind::unknown) file.kind = KindOfContent(file.bytes);
  if (file.kind == DropKind::unknown)
    return Problem(DropProblem::unknown_kind,
                   "is neither CHAIN.TXT, DOOR.SYS nor DOOR32.SYS by its name or content (--format names the kind)",
                   path);
  return file;
}

}  // namespace cork
