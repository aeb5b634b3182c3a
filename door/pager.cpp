// The bulletin pager.
#include "pager.h"

#include <cstring>
#include <string>

#include "dostext.h"
#include "errors.h"
#include "files.h"
#include "prompts.h"
#include "sysop_log.h"

namespace cork {

namespace {

constexpr char kRule = '\xCD';
constexpr int kPromptAt = 24;  // the page prompt comes when the line count reaches this

void Heading(Door& door, const UserReadRec& entry) {
  const ColorRoles& c = door.config.colors;
  const std::string_view title = FieldText(entry.BulTitle);
  if (IsYes(entry.BulRead)) {
    aprint(door, c.BoxClr, "\xD5" + Times(49, kRule) + "[");
    aprint(door, c.PunClr, "Must Read");
    aprint(door, c.BoxClr, "]" + Times(2, kRule) + "[");
  } else {
    aprint(door, c.BoxClr, "\xD5" + Times(62, kRule) + "[");
  }
  aprint(door, c.PunClr, FieldText(entry.BulDate));
  aprint(door, c.BoxClr, "]" + Times(2, kRule) + "\xB8\n");
  aprint(door, c.BoxClr, "\xB3");
  aprint(door, c.HighClr, " Title: ");
  aprint(door, c.TitleClr, title);
  door.line.Write(Times(66 - static_cast<int>(title.size()), ' '));
  aprint(door, c.BoxClr, "\xB3\n");
  aprint(door, c.BoxClr, "\xD4" + Times(74, kRule) + "\xBE\n\n");
}

enum class PageKey { next, continuous, abort };

// The page prompt; a compulsory bulletin offers no abort.
PageKey PagePrompt(Door& door, bool compulsory) {
  const ColorRoles& c = door.config.colors;
  aprint(door, c.PromptClr, "[");
  if (!compulsory) {
    aprint(door, c.HighClr, "A");
    aprint(door, c.PromptClr, "]bort, [");
  }
  aprint(door, c.HighClr, "C");
  aprint(door, c.PromptClr, "]ontinuous, [");
  aprint(door, c.HighClr, "RETURN");
  aprint(door, c.PromptClr, "] = Next Page: ");
  for (;;) {
    const unsigned char key = door.line.ReadKey();
    if (key == '\r') return PageKey::next;
    if (key == 'C' || key == 'c') return PageKey::continuous;
    if (!compulsory && (key == 'A' || key == 'a')) return PageKey::abort;
  }
}

// Copies the text to the caller, stopping for the page prompt.
void Body(Door& door, DosTextReader& text, const UserReadRec& entry) {
  const std::int16_t NameClr = door.config.colors.NameClr;
  aprint(door, NameClr, "");
  int line = 6;
  bool cont = false;
  for (std::string_view block = text.Next(); !block.empty(); block = text.Next()) {
    while (!block.empty()) {
      if (cont) {
        door.line.WriteText(block);
        break;
      }
      // Find the line feed that brings the count to the prompt, if it is in this block.
      std::size_t at = 0;
      const char* lf = nullptr;
      while (line < kPromptAt &&
             (lf = static_cast<const char*>(std::memchr(block.data() + at, '\n', block.size() - at)))) {
        at = static_cast<std::size_t>(lf - block.data()) + 1;
        ++line;
      }
      if (line < kPromptAt) {
        door.line.WriteText(block);
        break;
      }
      door.line.WriteText(block.substr(0, at));
      block.remove_prefix(at);
      line = 1;
      const PageKey key = PagePrompt(door, IsYes(entry.BulRead));
      BackSpace(door, 45);
      aprint(door, NameClr, "");
      if (key == PageKey::abort) return;
      cont = key == PageKey::continuous;
    }
  }
}

}  // namespace

void ShowBul(Door& door, std::int16_t num) {
  UserReadRec& entry = door.UserRead[num - 1];
  const std::string title(FieldText(entry.BulTitle));
  UniqueFd fd = OpenForReading(FieldText(entry.BulPath));
  if (!fd) {
    error(door, "Couldn't Open File: " + title);
    entry.BulRead[0] = 'N';
    return;
  }
  cls(door);
  Heading(door, entry);
  // Carriage returns stay in the blocks; the line drops them as it sends the text.
  DosTextReader text(std::move(fd), DosTextReader::CarriageReturns::keep);
  Body(door, text, entry);

  entry.BulRead[0] = 'N';  // read for the rest of this call
  const ColorRoles& c = door.config.colors;
  aprint(door, c.HighClr, "\nEnd of File");
  aprint(door, c.PunClr, ", Press RETURN:");
  WriteLog(door, "\0031" + LoggedAlias(door) + " Read\0033: \0032" + title + "\n");
  WaitForReturn(door);
}

}  // namespace cork
