// The intro screen.
#include "intro.h"

#include <string>

#include "errors.h"
#include "files.h"
#include "prompts.h"
#include "tracking.h"

namespace cork {

namespace {

// Sends every byte of the file as it is (escape sequences, Ctrl-Z and all); no paging.
bool SendFile(Door& door, const std::string& name) {
  UniqueFd fd = OpenForReading(name);
  if (!fd) return false;
  char buffer[64 * 1024];
  for (long got; (got = ReadSome(fd.get(), buffer, sizeof buffer)) > 0;)
    door.line.Write({buffer, static_cast<std::size_t>(got)});
  return true;
}

}  // namespace

void DisplayIntro(Door& door) {
  cls(door);
  const std::string name(FieldText(door.config.GenInfo.IntroName));
  const bool shown = (door.chain.ANSI && SendFile(door, name + ".ANS")) || SendFile(door, name + ".ASC");
  if (!shown) error(door, "Couldn't Open: " + name + " (.ANS or .ASC)");
  if (!AppendNumber(kIntroChk, door.chain.UserNumber)) error(door, "Can't Open INTRO.CHK!!!\n");
}

}  // namespace cork
