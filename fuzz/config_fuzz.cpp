// Fuzzes both configuration readers: any file gives a table of 40 slots and a TopBul in 0 to 40.
#include <cstdlib>

#include "config.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cork::Config config;
  if (!cork::ReadBulletinTable(config, FuzzFile("BULLETIN.CFG", data, size))) std::abort();
  if (!cork::ReadGenInfo(config, FuzzFile("GENBUL.CFG", data, size))) std::abort();
  if (config.TopBul < 0 || config.TopBul > cork::kMaxBulletins) std::abort();
  for (int t = 0; t < config.TopBul; ++t) {
    (void)cork::FieldText(config.BulData[t].BulTitle);
    (void)cork::FieldText(config.BulData[t].BulDate);
  }
  (void)cork::FieldText(config.GenInfo.IntroName);
  return 0;
}
