// Fuzzes a whole call: the drop file, both configuration files, a tracking file and the caller's
// keys all come from the input, and so does the way the door is started (as always, or with the drop
// file named in any format and any source of the last call). Every call must end (by quitting, a fatal error or the keys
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
  const std::uint8_t start = input.ConsumeIntegral<std::uint8_t>();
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
  file("LASTON.CHK", 300);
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
    cork::DoorOptions options;
    if (start & 1) {
      static const cork::DropFormat kFormats[] = {cork::DropFormat::automatic, cork::DropFormat::chain_txt,
                                                   cork::DropFormat::door_sys, cork::DropFormat::door32_sys};
      static const cork::LastCallSource kSources[] = {cork::LastCallSource::automatic, cork::LastCallSource::drop_file,
                                                       cork::LastCallSource::record};
      options.drop_file = chain;
      options.format = kFormats[(start >> 1) % 4];
      options.last_call = kSources[(start >> 3) % 3];
    }
    cork::Door door(line, options);
    try {
      cork::RunCall(door);
    } catch (const cork::DoorExit&) {
    } catch (const cork::HangUp&) {
    }
  }
  ::close(pipe_fds[0]);
  ::close(null);
  ::unlink("INTRO.CHK");
  ::unlink("LASTON.CHK");
  return 0;
}
