// Benchmarks of the door's hot pieces: the tracking scan over a million lines, the scan of a
// million visits in LASTON.CHK, the list screen of 40 bulletins, and the pager's body copy.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "door.h"
#include "laston.h"
#include "menu.h"
#include "tracking.h"

namespace {

// Writes the bytes to a fixed name under /tmp, replacing any earlier file of that name, and
// returns the path so each benchmark can read and later unlink it.
std::string TempFile(const std::string& name, const std::string& bytes) {
  const std::string path = "/tmp/corkwall-bench-" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

void BM_ScanMillionLines(benchmark::State& state) {
  std::string chk;
  // The numbers cycle from 2 to 30001, each line ending in CR LF, so 31999 never occurs and no
  // line can match the number being scanned for.
  for (int i = 0; i < 1000000; ++i) chk += std::to_string(2 + i % 30000) + "\r\n";
  const std::string path = TempFile("INTRO.CHK", chk);
  for (auto _ : state) benchmark::DoNotOptimize(cork::ScanNumber(path, 31999));
  // Throughput counts the whole file once per iteration, so the reported rate is bytes of
  // INTRO.CHK per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(chk.size()));
  ::unlink(path.c_str());
}
BENCHMARK(BM_ScanMillionLines)->Unit(benchmark::kMillisecond);

// A caller LASTON.CHK has never seen: the whole file is read, from its end to its start.
void BM_LastVisitMillionLines(benchmark::State& state) {
  std::string visits;
  // Caller numbers cycle from 10 to 30009 and the day from 10 to 29, so 31999 is absent and the
  // date is never filled.
  for (int i = 0; i < 1000000; ++i) visits += std::to_string(10 + i % 30000) + " 11/" + std::to_string(10 + i % 20) + "/2026\r\n";
  const std::string path = TempFile("LASTON.CHK", visits);
  std::string date;
  for (auto _ : state) benchmark::DoNotOptimize(cork::FindLastVisit(path, 31999, date));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(visits.size()));
  ::unlink(path.c_str());
}
BENCHMARK(BM_LastVisitMillionLines)->Unit(benchmark::kMillisecond);

void BM_ListScreenOfForty(benchmark::State& state) {
  // Both directions of the caller line go to /dev/null, so the timing covers the door's own
  // formatting and writes, not a terminal.
  const int null = ::open("/dev/null", O_RDWR);
  cork::CallerLine line(null, null);
  cork::Door door(line);
  // ANSI on with the default colours makes every aprint call emit its colour sequence, the
  // costlier path.
  door.chain.ANSI = true;
  door.config.colors = cork::kDefaultColors;
  door.config.TopBul = 40;
  cork::SetField(door.chain.SysName, "Harbour Lights BBS");
  for (int k = 0; k < 40; ++k) {
    cork::SetField(door.UserRead[k].BulTitle, "Bulletin number " + std::to_string(k + 1) + " of the harbour");
    // k = 0, 3, 6 ... are marked read ("Y") and the rest "N", so the screen mixes both marks.
    cork::SetField(door.UserRead[k].BulRead, k % 3 ? "N" : "Y");
  }
  for (auto _ : state) {
    cork::DisplayMenu(door);
    // Flushing each iteration stops buffered output from piling up across iterations.
    line.Flush();
  }
  ::close(null);
}
BENCHMARK(BM_ListScreenOfForty);

void BM_LineWrite(benchmark::State& state) {
  const int null = ::open("/dev/null", O_RDWR);
  cork::CallerLine line(null, null);
  std::string block;
  while (block.size() < 64 * 1024) block += "The harbour lights burn late tonight; mind the ferry wake.\n";
  for (auto _ : state) {
    line.Write(block);
    line.Flush();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(block.size()));
  ::close(null);
}
BENCHMARK(BM_LineWrite);

}  // namespace
