// The node directory nodes/<N>: the drop file of this call under its kind's name, and a symbolic
// link to every entry of the door directory (the shared configuration and tracking files always,
// even before they exist), so that the door finds everything as in the door directory while every
// node reads its own caller's drop file. Made again at every call, which mends one that a crash or
// a full disk left unfinished.
#pragma once

#include <string>

#include "drop_source.h"

namespace cork {

// Prepares the node directory `node_dir` below the door directory `door_dir` (both verified and
// open; the node is locked). Empty on success, else what went wrong, for the sysop.
std::string PrepareNode(int door_dir, int node_dir, const DropFile& drop);

}  // namespace cork
