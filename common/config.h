// The loaded configuration, BULLETIN.CFG and GENBUL.CFG: reading (door and installer), writing
// (installer) and the first-run defaults.
#pragma once

#include <cstdint>
#include <string_view>

#include "colors.h"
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

enum class SaveResult { saved, bulletin_cfg_failed, genbul_cfg_failed };

// Writes all 40 slots of BulData and GenInfo as they stand. Each file is first written to a
// temporary file beside it and flushed to disk; only when both are complete is each renamed over
// its old file, so a failure leaves both old files as they were.
SaveResult WriteConfig(const Config& config, std::string_view bulletin_path = kBulletinCfg,
                       std::string_view genbul_path = kGenbulCfg);

}  // namespace cork
