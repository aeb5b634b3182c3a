// The loaded configuration, BULLETIN.CFG and GENBUL.CFG: reading (door and installer), writing
// (installer) and the first-run defaults.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "colors.h"
#include "files.h"
#include "records.h"

namespace cork {

inline constexpr std::string_view kBulletinCfg = "BULLETIN.CFG";
inline constexpr std::string_view kGenbulCfg = "GENBUL.CFG";
inline constexpr std::size_t kBulletinCfgSize = sizeof(BulletinRec) * kMaxBulletins;  // 4960

// The configuration as both programs hold it. TopBul and the colour roles are working copies:
// loaded from GenInfo, and written back into it only by StoreWorkingValues.
struct Config {
  BulletinRec BulData[kMaxBulletins]{};
  GenInfoRec GenInfo{};
  std::int16_t TopBul = 0;
  ColorRoles colors;
};

// Fills BulData from the file: 124-byte records into slots 0, 1, 2 ... until the file ends. A
// short last record fills only the leading bytes of its slot; slots the file does not reach keep
// what they held; records beyond the 40th are ignored. False when the file cannot be opened.
bool ReadBulletinTable(Config& config, std::string_view path = kBulletinCfg);

// Fills GenInfo from the file (a shorter file fills only the leading bytes), then takes TopBul and
// the six colour numbers into the working copies. TopBul is taken within 0 to 40: the table has
// 40 slots. False when the file cannot be opened.
bool ReadGenInfo(Config& config, std::string_view path = kGenbulCfg);

// The texts of one bulletin as the sysop gives them.
struct BulletinTexts {
  std::string_view BulTitle, BulPath, MinBulSL, MaxBulSL, BulDate, BulRead;
};

// Puts a bulletin into a slot of the table: its number and its texts, each cut to its field.
void StoreBulletin(BulletinRec& slot, std::int16_t number, const BulletinTexts& texts);

// TopBul as the working copy holds it: the stored value limited to 0 .. 40.
std::int16_t ClampTopBul(std::int16_t stored);

// Copies TopBul and the colour roles into GenInfo, as a save does before writing.
void StoreWorkingValues(Config& config);

// The general settings written on first run, and the six colour defaults.
GenInfoRec DefaultGenInfo();
inline constexpr ColorRoles kDefaultColors{3, 6, 1, 2, 5, 4};

// The file a configuration name really stands for: found as ResolvePath finds it, then every
// symbolic link followed (a link to a file not there yet gives the name it points to).
std::string RealConfigFile(std::string_view path);

// Run as root, whether a file may be written through the symbolic links of `path`: each link must
// belong to root or to the owner of what it finally leads to (the file, or the directory of a file
// not there yet), so that a link another account planted cannot make root overwrite or create a
// file of a third. Not root, or no link: true.
bool LinksTrusted(std::string_view path);
inline constexpr const char* kUntrustedLink = "a symbolic link of another account leads there; not followed as root";

// Run as root, gives the open file `fd` (to be named `path`) the owner and group of the directory
// it goes into, so that files made for the BBS belong to the BBS's account; otherwise nothing.
void GiveToDirectoryOwner(int fd, const std::string& path);

// The two files are one pair: a door never reads them from two different saves. A save holds an
// exclusive flock on the directory that really holds the files (each such directory, when links
// lead to two) across both renames; a reader holds a shared one while it opens and reads both. A
// lock another account keeps for longer than `patience_ms` is given up on, and the work goes on.
class ConfigLock {
 public:
  ConfigLock(std::initializer_list<std::string_view> paths, bool exclusive, int patience_ms = 2000);

 private:
  std::vector<UniqueFd> held_;  // each released when closed
};

enum class ReadResult { read, bulletin_cfg_failed, genbul_cfg_failed };

// Reads BULLETIN.CFG, then GENBUL.CFG (ReadBulletinTable, ReadGenInfo) under the shared lock.
ReadResult ReadConfig(Config& config, std::string_view bulletin_path = kBulletinCfg,
                      std::string_view genbul_path = kGenbulCfg);

enum class SaveResult { saved, bulletin_cfg_failed, genbul_cfg_failed };

// Why a save failed: the system's error number and the file it was writing; `reason`, when not
// empty, says it better than the error number's text.
struct SaveFailure {
  int error = 0;
  std::string path;
  std::string reason;
};

// Writes all 40 slots of BulData and GenInfo as they stand. Each file is first written to a
// temporary file beside the file its name really stands for (links followed; the links stay),
// with the old file's owner, group and mode, and flushed to disk; only when both are complete are
// they renamed over the old files, under the pair's lock. The table is exchanged with the old one,
// so that when the settings' rename fails the old table goes back: a failure leaves both old files
// as they were. `why`, when given, receives the reason of a failure.
SaveResult WriteConfig(const Config& config, std::string_view bulletin_path = kBulletinCfg,
                       std::string_view genbul_path = kGenbulCfg, SaveFailure* why = nullptr);

}  // namespace cork
