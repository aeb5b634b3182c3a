// Reading the drop file named on the command line.
#include "dropfile/dropfile.h"

#include "records.h"

namespace cork {

DropFile ReadDropFile(const DoorOptions& options, Chain& chain) {
  const std::string path = options.drop_file.empty() ? std::string(kChainTxt) : options.drop_file;
  DropFile drop;
  // When the path has no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path becomes
  // the name.
  drop.name = path.substr(path.rfind('/') + 1);
  // The Chain is reset first, so no value from an earlier read survives, even when this file
  // cannot be read.
  chain = Chain{};
  DropLines lines;
  // status stays cannot_open.
  if (!ReadDropLines(path, kDropLinesMost, lines)) return drop;
  drop.kind = Recognise(options.format, drop.name, lines);
  switch (drop.kind) {
    case DropKind::chain_wwiv:
    case DropKind::chain_synchronet:
    case DropKind::chain_mystic: drop.last_call = FromChainTxt(lines, drop.kind, chain); break;
    case DropKind::door_sys: drop.last_call = FromDoorSys(lines, chain); break;
    case DropKind::door32_sys: drop.last_call = FromDoor32Sys(lines, chain); break;
    // DORINFO and unknown files return before any command-line value is applied.
    case DropKind::dorinfo: drop.status = DropStatus::dorinfo; return drop;
    case DropKind::unknown: drop.status = DropStatus::unknown; return drop;
  }
  drop.status = DropStatus::read;

  // An option wins. A field still empty after that gets the fallback text.
  if (!options.bbs_name.empty()) SetField(chain.SysName, options.bbs_name);
  if (FieldText(chain.SysName).empty()) SetField(chain.SysName, kNoBbsName);
  if (!options.sysop_name.empty()) SetField(chain.SysSysop, options.sysop_name);
  if (FieldText(chain.SysSysop).empty()) SetField(chain.SysSysop, kNoSysopName);
  if (!options.sysop_log.empty()) {
    // SysGfilesDir is emptied along with it; the tests then expect SysopLogPath to give the
    // option's path unchanged.
    SetField(chain.SysGfilesDir, "");
    SetField(chain.SysLog, options.sysop_log);
  }
  return drop;
}

}  // namespace cork
