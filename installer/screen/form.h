// The editing rules of entry forms, apart from the screen: fields with masks, conversions and
// start modes, and what each key does to their texts and to the cursor.
//
// Mask items, one per position: '*' any printable character 0x20-0x7E, '#' a digit, '<' chars '>'
// exactly one of the characters between the brackets. A typed blank is taken in every position.
// Conversions, applied to a typed character before the mask test: upper (U) to upper case; mixed
// (M) upper case in the first position or after a blank , - . / _ and lower case elsewhere;
// numeric (9) holds the text right-aligned with leading zeros blanked and 0 for an empty field
// whenever the field is shown, left or completed; Enter past the first position blanks the rest of
// the field first, and so does leaving the field by any key once something was typed into it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cork::screen {

enum class Conversion { none, upper, mixed, numeric };
enum class StartMode { blank, current };

struct MaskItem {
  enum Kind { any, digit, set } kind = any;
  std::string chars;  // for set
};

std::vector<MaskItem> ParseMask(std::string_view mask);
bool MaskAccepts(const MaskItem& item, char c);

// A numeric field's text as it shows: right-aligned, leading zeros blanked, an empty one "0".
std::string AlignNumeric(std::string_view text, std::size_t width);

struct FormField {
  int row = 0, col = 0;          // interior position of the first character
  char* buffer = nullptr;        // the text edited; receives width characters and a terminator
  std::size_t size = 0;          // buffer size in bytes, at least width + 1
  std::vector<MaskItem> items;   // one per position
  Conversion conversion = Conversion::none;
  std::string text;              // always exactly items.size() characters
};

struct Form {
  std::vector<FormField> fields;  // in the order they were defined
  std::vector<int> order;         // field indices in screen order (row, then column)
  int current = 0;                // index into fields
  int pos = 0;                    // cursor position in the current field; equal to its width
                                  // after the last character (End, or the last field filled)
  bool inserting = false;
  bool typed = false;             // a character typed (or Ctrl-K) since the cursor came to the field
  bool complete = false;
};

// Adds a field; its text starts blank or from the buffer (padded or cut to the mask's width).
void AddField(Form& form, int row, int col, char* buffer, std::size_t size, std::string_view mask,
              Conversion conversion, StartMode start);

// Puts the cursor on the first position of the top-most field (left-most on a tie).
void BeginForm(Form& form);

// One key: printable characters are typed; Tab, Enter, Shift-Tab, Up, Down move between fields;
// Left, Right, Home, End, Backspace, Del and Ins edit within a field, and Ctrl-K clears it from the
// cursor to its end; Enter in the last field in screen order or Ctrl-Enter anywhere completes the
// form; Esc and every other key do nothing. Leaving a numeric field typed into, by any key, blanks
// it from the cursor on, as Enter does.
void FormKey(Form& form, int key);

// Writes every field's text, padded with blanks to its width, into its buffer.
void StoreFields(Form& form);

// Removes trailing blanks in place; leading blanks stay.
template <std::size_t N>
void strtrim(char (&buffer)[N]) {
  std::size_t n = 0;
  while (n < N && buffer[n]) ++n;
  while (n > 0 && buffer[n - 1] == ' ') buffer[--n] = '\0';
}

}  // namespace cork::screen
