// Entry-form editing rules.
#include "form.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "keys.h"

namespace cork::screen {

// '#' makes a digit item, and "<...>" makes one set item from the characters up to '>' (or to the
// end when no '>' follows). Each other character makes one item of default kind; "<YN>", for
// example, gives a field one column wide.
std::vector<MaskItem> ParseMask(std::string_view mask) {
  std::vector<MaskItem> items;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    MaskItem item;
    if (mask[i] == '#') {
      item.kind = MaskItem::digit;
    } else if (mask[i] == '<') {
      const std::size_t close = mask.find('>', i + 1);
      const std::size_t end = close == std::string_view::npos ? mask.size() : close;
      item.kind = MaskItem::set;
      item.chars = std::string(mask.substr(i + 1, end - i - 1));
      i = end;
    }
    items.push_back(item);
  }
  return items;
}

bool MaskAccepts(const MaskItem& item, char c) {
  // A space passes every item, so any position can be blanked.
  if (c == ' ') return true;
  switch (item.kind) {
    case MaskItem::any: return c > 0x20 && c < 0x7F;
    case MaskItem::digit: return c >= '0' && c <= '9';
    case MaskItem::set: return item.chars.find(c) != std::string::npos;
  }
  return false;
}

// The number is stripped of surrounding spaces and leading zeros and then right-aligned. With
// width 5, " 007 " gives "    7"; "000" and an empty text both give "    0". Too many digits keep
// only the leftmost width.
std::string AlignNumeric(std::string_view text, std::size_t width) {
  const std::size_t first = text.find_first_not_of(' ');
  std::string digits =
      first == std::string_view::npos ? "" : std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
  const std::size_t nonzero = digits.find_first_not_of('0');
  digits.erase(0, nonzero == std::string::npos ? (digits.empty() ? 0 : digits.size() - 1) : nonzero);
  if (digits.empty()) digits = "0";
  if (digits.size() > width) digits.resize(width);
  return std::string(width - digits.size(), ' ') + digits;
}

namespace {

int Width(const FormField& f) { return static_cast<int>(f.text.size()); }

void Align(FormField& f) {
  if (f.conversion == Conversion::numeric) f.text = AlignNumeric(f.text, f.text.size());
}

// This returns order.size() when current is not in order, so it is meaningful only after
// BeginForm.
int OrderIndex(const Form& form) {
  const auto it = std::find(form.order.begin(), form.order.end(), form.current);
  return static_cast<int>(it - form.order.begin());
}

bool IsLast(const Form& form) { return OrderIndex(form) == static_cast<int>(form.order.size()) - 1; }

// The cursor leaves the current field. A numeric field the sysop has typed into loses what stands
// from the cursor on, as Enter does, so that digits typed over a longer number replace it whichever
// key takes the cursor away.
void Leave(Form& form) {
  FormField& f = form.fields[form.current];
  // Aligned "  123" with "45" typed from column 0 reads "45123"; clearing from pos 2 and aligning
  // gives "   45".
  if (f.conversion == Conversion::numeric && form.typed && form.pos < Width(f))
    std::fill(f.text.begin() + form.pos, f.text.end(), ' ');
  Align(f);
  form.typed = false;
}

void GoTo(Form& form, int field) {
  Leave(form);
  form.current = field;
  form.pos = 0;
}

void Step(Form& form, int delta) {
  const int n = static_cast<int>(form.order.size());
  // Adding n keeps the index non-negative when delta is -1 at the first field, so the cursor wraps
  // to the last field.
  GoTo(form, form.order[(OrderIndex(form) + delta + n) % n]);
}

// The nearest field on a row above (direction -1) or below (+1), closest in column on that row.
void Vertical(Form& form, int direction) {
  const FormField& here = form.fields[form.current];
  int best = -1;
  for (int i = 0; i < static_cast<int>(form.fields.size()); ++i) {
    const FormField& f = form.fields[i];
    // This skips fields on the same row and fields in the other direction.
    if ((f.row - here.row) * direction <= 0) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const FormField& b = form.fields[best];
    const int df = std::abs(f.row - here.row), db = std::abs(b.row - here.row);
    if (df < db || (df == db && std::abs(f.col - here.col) < std::abs(b.col - here.col))) best = i;
  }
  if (best >= 0) GoTo(form, best);
}

char Convert(const FormField& f, int pos, char c) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (!letter) return c;
  const auto upper = static_cast<char>(c & ~0x20), lower = static_cast<char>(c | 0x20);
  switch (f.conversion) {
    case Conversion::upper: return upper;
    case Conversion::mixed: {
      // In mixed conversion, a letter is capitalised at the start or after a space or one of
      // ",-./_", and lowered elsewhere, so "mary-ann" becomes "Mary-Ann".
      const bool word_start = pos == 0 || std::strchr(" ,-./_", f.text[pos - 1]) != nullptr;
      return word_start ? upper : lower;
    }
    case Conversion::none:
    case Conversion::numeric: break;
  }
  return c;
}

void Type(Form& form, char typed) {
  FormField& f = form.fields[form.current];
  if (form.pos >= Width(f)) return;  // past the end of the last field
  const char c = Convert(f, form.pos, typed);
  if (!MaskAccepts(f.items[form.pos], c)) return;
  // Inserting shifts the rest of the field right and drops its last character, so the width stays
  // fixed.
  if (form.inserting) {
    f.text.insert(f.text.begin() + form.pos, c);
    f.text.pop_back();
  } else {
    f.text[form.pos] = c;
  }
  form.typed = true;
  if (form.pos + 1 < Width(f) || IsLast(form)) {
    ++form.pos;
  } else {
    form.pos = Width(f);  // the field is full: nothing behind the cursor to clear
    Step(form, 1);
  }
}

}  // namespace

void AddField(Form& form, int row, int col, char* buffer, std::size_t size, std::string_view mask,
              Conversion conversion, StartMode start) {
  FormField f;
  f.row = row;
  f.col = col;
  f.buffer = buffer;
  f.size = size;
  f.items = ParseMask(mask);
  // A field never reaches past its buffer's terminator.
  if (f.items.size() + 1 > size) f.items.resize(size ? size - 1 : 0);
  f.conversion = conversion;
  const std::size_t width = f.items.size();
  f.text.assign(width, ' ');
  if (start == StartMode::current) {
    // strnlen stops at size, so an unterminated buffer is not read past its end; text longer than
    // the mask is cut to the field's width.
    const std::size_t length = strnlen(buffer, size);
    f.text.replace(0, std::min(length, width), buffer, std::min(length, width));
  }
  Align(f);
  if (width > 0) form.fields.push_back(std::move(f));
}

void BeginForm(Form& form) {
  form.order.clear();
  for (int i = 0; i < static_cast<int>(form.fields.size()); ++i) form.order.push_back(i);
  // Fields are ordered by row and then column; stable_sort keeps fields at the same position in
  // the order they were added.
  std::stable_sort(form.order.begin(), form.order.end(), [&](int a, int b) {
    const FormField &fa = form.fields[a], &fb = form.fields[b];
    return fa.row != fb.row ? fa.row < fb.row : fa.col < fb.col;
  });
  form.current = form.order.empty() ? 0 : form.order.front();
  form.pos = 0;
  form.typed = false;
  // A form with no fields is complete at once, so FormKey ignores every key and never indexes an
  // empty field list.
  form.complete = form.order.empty();
}

void FormKey(Form& form, int key) {
  if (form.complete) return;
  FormField& f = form.fields[form.current];
  switch (key) {
    case kTab: Step(form, 1); return;
    case kBackTab: Step(form, -1); return;
    case kUp: Vertical(form, -1); return;
    case kDown: Vertical(form, 1); return;
    case kEnter:
    case kClick:
      // Enter clears a numeric field from the cursor on whenever the cursor has moved, even
      // without typing; Leave then aligns what is left.
      if (f.conversion == Conversion::numeric && form.pos > 0)
        std::fill(f.text.begin() + form.pos, f.text.end(), ' ');
      if (IsLast(form)) {
        Leave(form);
        form.complete = true;
      } else {
        Step(form, 1);
      }
      return;
    case kCtrlEnter:
      Leave(form);
      form.complete = true;
      return;
    case kCtrlK:
      if (form.pos < Width(f)) std::fill(f.text.begin() + form.pos, f.text.end(), ' ');
      form.typed = true;
      return;
    case kLeft:
      if (form.pos > 0) --form.pos;
      return;
    case kRight:
      // Arrow keys stop on the last column, while kEnd may put the cursor just past a full field.
      if (form.pos + 1 < Width(f)) ++form.pos;
      return;
    case kHome: form.pos = 0; return;
    case kEnd: {
      const std::size_t last = f.text.find_last_not_of(' ');
      form.pos = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
      return;
    }
    case kBackspace:
      if (form.pos == 0) return;
      --form.pos;
      // Backspace steps left and then deletes as Delete does: the rest of the field shifts left
      // and a space pads the end.
      [[fallthrough]];
    case kDelete:
      if (form.pos >= Width(f)) return;
      f.text.erase(f.text.begin() + form.pos);
      f.text.push_back(' ');
      return;
    case kInsert: form.inserting = !form.inserting; return;
    default: break;
  }
  if (key >= 0x20 && key < 0x7F) Type(form, static_cast<char>(key));
}

// AddField keeps each field's width at most size - 1, so the terminator always fits in the buffer;
// numeric fields are aligned again before the copy.
void StoreFields(Form& form) {
  for (FormField& f : form.fields) {
    Align(f);
    std::memcpy(f.buffer, f.text.data(), f.text.size());
    f.buffer[f.text.size()] = '\0';
  }
}

}  // namespace cork::screen
