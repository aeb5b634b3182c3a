// corkwall-door: starts the bulletin door CORKDOOR for one caller of any BBS host, in that node's
// own directory below the door directory, with the host's drop file copied there. Also installed
// as corkdoor-wwiv, the name WWIV boards know it by.
//
//   corkwall-door [DOOR OPTIONS] DROPFILE|DROPDIR NODE [DOORDIR]
//   corkwall-door [DOOR OPTIONS] NODE         (the drop file in temp/<NODE>/ of the working directory)
//
// It refuses to run as root, trusts only directories that belong to the account it runs as and
// that no one else may write in, follows no symbolic link it has not made itself, serves one call
// per node at a time, and never changes the BBS's umask.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "arguments.h"
#include "door_program.h"
#include "messages.h"
#include "node_directory.h"
#include "node_lock.h"
#include "safe_directory.h"

#ifndef CORKWALL_DOOR_DIR
#error "CORKWALL_DOOR_DIR names the door directory used when the command line gives none"
#endif

namespace {

using cork::CannotStart;

// The name the launcher was called by, for its usage text.
std::string ProgramName(const char* argv0) {
  std::string name = argv0 && *argv0 ? argv0 : "corkwall-door";
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A path without the slashes at its end, which would make the last symbolic link count as a directory.
std::string WithoutClosingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Standard input, output and error open (on /dev/null where the host closed them), so that no
// file the launcher opens takes their place.
void KeepStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}

// The sysop's words for a directory's problem.
[[noreturn]] void DirectoryRefused(const cork::SafeDirectory& d, const char* what, const std::string& path,
                                   const char* missing_reason) {
  const std::string detail = std::string(what) + " " + path + " " + d.why;
  switch (d.problem) {
    case cork::DirectoryProblem::missing: CannotStart(missing_reason, detail);
    case cork::DirectoryProblem::cannot_make: CannotStart("the node directory cannot be made.", detail);
    case cork::DirectoryProblem::unsafe:
    case cork::DirectoryProblem::none: break;
  }
  CannotStart(std::string(what) + " is not safe to use.",
              detail + "; it must be a directory of the BBS's account that no one else may write in");
}

}  // namespace

int main(int argc, char** argv) {
  KeepStandardDescriptors();
  const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
  const cork::LaunchRequest request = cork::ParseLaunch(std::vector<std::string>(argv + (argc > 0), argv + argc));
  switch (request.status) {
    case cork::LaunchStatus::run: break;
    case cork::LaunchStatus::help:
      std::printf("%s", cork::LaunchUsage(program).c_str());
      std::printf("The door directory when none is given: %s\n", CORKWALL_DOOR_DIR);
      return 0;
    case cork::LaunchStatus::version: std::printf("%s (Corkwall) 3.0\n", program.c_str()); return 0;
    case cork::LaunchStatus::bad_node: cork::TellAndExit(program + ": the node number must be 1 to 5 digits.\r\n", 2);
    case cork::LaunchStatus::bad_usage:
      cork::TellAndExit((request.message.empty() ? "" : program + ": " + request.message + "\r\n") +
                            cork::LaunchUsage(program),
                        2);
  }
  cork::SetMessageNode(request.node);

  if (::geteuid() == 0)
    CannotStart("it must not run as root.",
                "refusing to run as root; run the door as the BBS's own account (the owner of the door directory)");
  const std::string door_program = cork::FindDoorProgram(argc > 0 ? argv[0] : nullptr);
  if (door_program.empty()) CannotStart("the door program is missing.", "CORKDOOR is not beside the launcher");

  // The drop file is read before anything is made, so that a call that cannot start changes nothing.
  const cork::DropFile drop = cork::ReadDropFile(request.drop_path, cork::KindOfFormat(request.format));
  switch (drop.problem) {
    case cork::DropProblem::none: break;
    case cork::DropProblem::cannot_read: CannotStart("the drop file cannot be read.", "the drop file " + drop.source + " " + drop.why);
    case cork::DropProblem::dorinfo:
      CannotStart("DORINFO drop files are not supported.",
                  "the drop file " + drop.source + " " + drop.why + "; choose DOOR.SYS, DOOR32.SYS or CHAIN.TXT");
    case cork::DropProblem::unknown_kind:
      CannotStart("the drop file's kind is not known.", "the drop file " + drop.source + " " + drop.why);
  }

  const std::string door_path = WithoutClosingSlashes(request.door_dir.empty() ? CORKWALL_DOOR_DIR : request.door_dir);
  const cork::SafeDirectory door = cork::OpenSafeDirectory(AT_FDCWD, door_path, false);
  if (door.problem != cork::DirectoryProblem::none)
    DirectoryRefused(door, "the door directory", door_path, "the door directory does not exist.");
  const cork::SafeDirectory nodes = cork::OpenSafeDirectory(door.fd.get(), "nodes", true);
  if (nodes.problem != cork::DirectoryProblem::none)
    DirectoryRefused(nodes, "the node directory", door_path + "/nodes", "the node directory cannot be made.");
  const cork::SafeDirectory node = cork::OpenSafeDirectory(nodes.fd.get(), request.node_text, true);
  const std::string node_path = door_path + "/nodes/" + request.node_text;
  if (node.problem != cork::DirectoryProblem::none)
    DirectoryRefused(node, "the node directory", node_path, "the node directory cannot be made.");

  const cork::NodeLock lock = cork::LockNode(node.fd.get());
  if (lock.result == cork::LockResult::in_use)
    CannotStart("node " + request.node_text + " is in use.",
                "another call is in the door on node " + request.node_text + " (" + node_path +
                    "); two boards share the door directory, or the node number is wrong");
  if (lock.result == cork::LockResult::failed)
    CannotStart("the node directory cannot be prepared.", "in " + node_path + ", " + lock.why);

  const std::string failure = cork::PrepareNode(door.fd.get(), node.fd.get(), drop);
  if (!failure.empty()) CannotStart("the node directory cannot be prepared.", "in " + node_path + ", " + failure);

  std::vector<std::string> arguments = {"--drop-file=" + std::string(cork::CanonicalName(drop.kind))};
  arguments.insert(arguments.end(), request.door_options.begin(), request.door_options.end());
  cork::RunDoor(door_program, node.fd.get(), arguments);
  CannotStart("the door program cannot be run.", door_program + " cannot be started in " + node_path);
}
