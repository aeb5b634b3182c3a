// A door whose caller's line writes to a file, for tests of single stages.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "door.h"
#include "temp_dir.h"

namespace cork::testing {

struct DoorHarness {
  TempDir dir;
  int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int out = ::open((dir / "out").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  CallerLine line{in, out};
  Door door{line};

  ~DoorHarness() {
    ::close(in);
    ::close(out);
  }

  // Everything written so far.
  std::string Written() {
    line.Flush();
    return dir.Read("out");
  }
  // Everything written so far, split at the CR LF line ends.
  std::vector<std::string> Lines() {
    const std::string all = Written();
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(all.substr(at, end - at));
    lines.push_back(all.substr(at));
    return lines;
  }
  // Fills the caller's list with `count` entries titled by `title(k)`.
  template <class Title>
  void List(int count, Title title, std::string_view marked = "") {
    door.config.TopBul = static_cast<std::int16_t>(count);
    for (int k = 0; k < count; ++k) {
      SetField(door.UserRead[k].BulTitle, title(k));
      SetField(door.UserRead[k].BulRead, marked.find(static_cast<char>('a' + k)) != std::string_view::npos ? "Y" : "N");
    }
  }
};

}  // namespace cork::testing
