// Abort: the end of the run without writing anything.
#include <cstdlib>

#include "installer.h"

namespace cork::inst {

void Abort() {
  shutdown();
  std::exit(kExitSaved);
}

}  // namespace cork::inst
