// Save: both configuration files written whole and together, then the end of the run. Each file
// goes to a temporary beside it first and both are renamed into place only when both are written,
// so a failure leaves the old pair as it was.
#include <cstdlib>

#include "installer.h"

namespace cork::inst {

void Save(Config& config) {
  StoreWorkingValues(config);
  switch (WriteConfig(config)) {
    case SaveResult::bulletin_cfg_failed: fatalerror("Can't WRITE configuration to BULLETIN.CFG\n\n");
    case SaveResult::genbul_cfg_failed: fatalerror("Can't WRITE configuration to GENBUL.CFG\n\n");
    case SaveResult::saved: break;
  }
  shutdown();
  std::exit(kExitSaved);
}

}  // namespace cork::inst
