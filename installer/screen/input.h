// Reading the sysop's input in the active window: entry forms, the one-key prompt, any key, and
// the confirmation box.
#pragma once

#include <string_view>

#include "attr.h"
#include "form.h"

namespace cork::screen {

inline constexpr Attr kFieldAttr = 0x2F;

// Shows the form's fields in the field attribute and edits them with the cursor shown until the
// form is complete; then every buffer holds its field's text padded with blanks.
void ReadForm(Form& form, Attr field_attr = kFieldAttr);

// Waits for a character of `set` (case counts) or Enter, which stands for `fallback`; echoes the
// character at the active window's cursor and returns it. Every other key, Esc included, is
// ignored; the mouse's left button is Enter.
char GetCharFrom(std::string_view set, char fallback);

// Waits for any key, Esc included.
int WaitKey();

// A notice of three centred lines and ">>> Press a Key <<<" in a frameless window over the middle
// of the screen; waits for any key (Esc included), then closes it.
void Notice(std::string_view line1, std::string_view line2, std::string_view line3);

// The confirmation box: "Is this information correct?", Y (or Enter) or N. True for Y or y.
bool ConfirmInformation();

}  // namespace cork::screen
