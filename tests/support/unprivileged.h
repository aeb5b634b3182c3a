// Tests that start the launcher (which refuses to run as root) or that must see the files a caller's
// account would see link the target `corktestunprivileged`: when such a test binary is started as
// root (as CI does), it gives up root before any test runs and carries on as the account `nobody`.
// The built programs and the tests' data files are first copied where that account can reach them,
// so a checkout in a private home directory still works.
#pragma once

#include <string>

namespace cork::testing {

// True when this process gave up root at start-up (it was started as root).
bool GaveUpRoot();

// The path of a file in the tests' data directory (tests/data), readable by this process.
std::string SamplePath(const std::string& name);

}  // namespace cork::testing
