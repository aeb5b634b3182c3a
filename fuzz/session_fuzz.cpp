// Fuzzes a whole call: the drop file, both configuration files, a tracking file and the caller's
// keys all come from the input. Every call must end (by quitting, a fatal error or the keys
// running out, which is a hang-up) without touching memory it does not own.
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "door.h"
#include "fuzz_file.h"
#include "stages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto file = [&](const char* name, std::size_t most) {
    const std::string bytes = input.ConsumeRandomLengthString(most);
    return FuzzFile(name, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  };
  // The drop file's lines 17 and 19 name the sysop log, which the door appends to: they are pinned
  // to a file in the fuzzing directory, so that no fuzzed path can reach a file elsewhere.
  std::string text = input.ConsumeRandomLengthString(2000);
  std::string chain_text;
  std::size_t at = 0;
  for (int line = 1; line <= 30; ++line) {
    const std::size_t lf = at < text.size() ? text.find('\n', at) : std::string::npos;
    std::string value = at < text.size() ? text.substr(at, lf == std::string::npos ? std::string::npos : lf - at) : "";
    at = lf == std::string::npos ? text.size() : lf + 1;
    if (line == 17) value = "";
    if (line == 19) value = "fuzz.log";
    chain_text += value + "\n";
  }
  const std::string chain = FuzzFile("chain.txt", reinterpret_cast<const std::uint8_t*>(chain_text.data()), chain_text.size());
  file("BULLETIN.CFG", 6000);
  file("GENBUL.CFG", 100);
  file("BULLETIN.CHK", 200);
  file("B1", 3000);  // a bulletin file a configuration may name
  const std::string keys = input.ConsumeRemainingBytesAsString().substr(0, 4096);

  const std::string dir = chain.substr(0, chain.rfind('/'));
  if (::chdir(dir.c_str()) != 0) std::abort();
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) std::abort();
  if (::write(pipe_fds[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
  ::close(pipe_fds[1]);
  const int null = ::open("/dev/null", O_WRONLY);
  {
    cork::CallerLine line(pipe_fds[0], null);
    cork::Door door(line);
    try {
      cork::RunCall(door);
    } catch (const cork::DoorExit&) {
    } catch (const cork::HangUp&) {
    }
  }
  ::close(pipe_fds[0]);
  ::close(null);
  ::unlink("INTRO.CHK");
  return 0;
}
