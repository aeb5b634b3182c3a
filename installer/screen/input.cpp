// Forms, one-key prompts and the confirmation box on the screen.
#include "input.h"

#include "keys.h"
#include "terminal.h"
#include "window.h"

namespace cork::screen {

namespace {

void DrawField(const FormField& f, Attr attr) { PrintAt(f.row, f.col, attr, f.text); }

}  // namespace

void ReadForm(Form& form, Attr field_attr) {
  BeginForm(form);
  for (const FormField& f : form.fields) DrawField(f, field_attr);
  ShowCursor(true);
  while (!form.complete) {
    const FormField& here = form.fields[form.current];
    // pos can equal the field's width after its last character, so the cursor may stand one column
    // past the field.
    MoveCursor(here.row, here.col + form.pos);
    // FormKey can move to another field and can realign a numeric field as it is left, so both the
    // field the key started in and the one it ends in are redrawn.
    const int before = form.current;
    FormKey(form, ReadKey());
    DrawField(form.fields[before], field_attr);
    DrawField(form.fields[form.current], field_attr);
  }
  // Buffers are written only here, once the form is complete; while editing, only each field's
  // text changes.
  StoreFields(form);
  Update();
}

char GetCharFrom(std::string_view set, char fallback) {
  ShowCursor(true);
  for (;;) {
    const int key = ReadKey();
    char c = 0;
    // A click counts as Enter; its position is not used.
    if (key == kEnter || key == kClick) {
      c = fallback;
    } else if (key > 0 && key < 0x7F && key != kEsc && set.find(static_cast<char>(key)) != std::string_view::npos) {
      c = static_cast<char>(key);
    } else {
      continue;
    }
    PutText(std::string_view(&c, 1));
    Update();
    return c;
  }
}

int WaitKey() { return ReadKey(); }

void Notice(std::string_view line1, std::string_view line2, std::string_view line3) {
  OpenWindow(10, 10, 15, 70, kNoFrame, 0x13, 0x13);
  CenterText(1, 0x1F, line1);
  CenterText(2, 0x1F, line2);
  CenterText(3, 0x1F, line3);
  CenterText(4, 0x1E, ">>> Press a Key <<<");
  WaitKey();
  CloseWindow();
}

bool ConfirmInformation() {
  OpenWindow(9, 24, 13, 56, kSingle, 0x3F, 0x3F);
  DoShadow();
  PutText("\n Is this information correct?");
  // Enter or a click answers 'Y'.
  const char answer = GetCharFrom("YyNn", 'Y');
  CloseWindow();
  return answer == 'Y' || answer == 'y';
}

}  // namespace cork::screen
