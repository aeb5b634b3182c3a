// Save: both configuration files written whole and together, then the end of the run. Each file
// goes to a temporary beside it first and both are renamed into place only when both are written,
// so a failure leaves the old pair as it was; the message then says why, on the line after.
#include <cstdlib>

#include "installer.h"

namespace cork::inst {

void Save(Config& config) {
  StoreWorkingValues(config);
  SaveFailure why;
  switch (WriteConfig(config, kBulletinCfg, kGenbulCfg, &why)) {
    case SaveResult::bulletin_cfg_failed:
      fatalerror("Can't WRITE configuration to BULLETIN.CFG\n" + SystemReason(why.error, why.path, kBulletinCfg, why.reason) + "\n\n");
    case SaveResult::genbul_cfg_failed:
      fatalerror("Can't WRITE configuration to GENBUL.CFG\n" + SystemReason(why.error, why.path, kGenbulCfg, why.reason) + "\n\n");
    case SaveResult::saved: break;
  }
  shutdown();
  std::exit(kExitSaved);
}

}  // namespace cork::inst
