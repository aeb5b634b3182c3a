// CHAIN.TXT from WWIV 5, Synchronet and Mystic.
#include "dropfile/formats.h"

#include "records.h"

namespace cork {

DropLastCall FromChainTxt(const DropLines& lines, DropKind kind, Chain& chain) {
  StoreChainLines(chain, lines);
  if (kind == DropKind::chain_mystic) {
    SetField(chain.SysGfilesDir, "");
    SetField(chain.SysLog, "");
  }
  return std::string(Line(lines, 8));
}

}  // namespace cork
