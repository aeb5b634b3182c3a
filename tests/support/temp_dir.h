// A temporary directory for one test, removed with everything in it when the test ends.
#pragma once

#include <string>
#include <string_view>

namespace cork::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes `bytes` to the file `name` inside the directory (creating folders on the way).
  void Write(std::string_view name, std::string_view bytes) const;
  // The whole content of `name`; "<missing>" when it cannot be read.
  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;

 private:
  std::string path_;
};

// The bytes of a file anywhere; "<missing>" when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace cork::testing
