// The last bytes of a program that runs on a BBS's pseudo-terminal. Some hosts (WWIV 5's STDIO
// relay) copy the door's output one byte at a time and stop copying the moment the door's process
// has exited, dropping whatever it had not read yet; a closing echo or an error report would be
// lost. Before such a program ends it calls LetOutputReachCaller.
#pragma once

namespace cork {

// When `fd` is a terminal: waits until the output written to it has left this process (tcdrain),
// then lingers a little while so that a host reading the other side of the terminal can take it.
// Does nothing for a pipe or a file.
void LetOutputReachCaller(int fd);

}  // namespace cork
