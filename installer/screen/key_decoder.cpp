// Key sequences from the terminal's bytes.
#include "key_decoder.h"

#include <cstdlib>

#include "keys.h"

namespace cork::screen {

namespace {

constexpr int kEscByte = 0x1B;
// No sequence of a real key is this long; bytes beyond it are still swallowed, not kept.
constexpr std::size_t kLongestSequence = 64;

struct Reader {
  KeyDecoder& d;
  const ByteSource& source;
  std::string seq;  // the bytes of the sequence so far

  // The next byte of a sequence: -1 when none came within ESCDELAY.
  int Next() {
    int b;
    if (!d.held.empty()) {
      b = d.held.front();
      d.held.pop_front();
    } else {
      b = source(d.escdelay_ms);
    }
    if (b >= 0 && seq.size() < kLongestSequence) seq += static_cast<char>(b);
    return b;
  }
  // Gives a byte that does not belong to this sequence back for the next key.
  void Hold(int b) {
    d.held.push_front(b);
    if (!seq.empty()) seq.pop_back();
  }
  int Named() const {
    for (const auto& [bytes, code] : d.named)
      if (bytes == seq) return code;
    return -1;
  }
  bool NamedStartsWith() const {
    for (const auto& [bytes, code] : d.named)
      if (bytes.size() > seq.size() && bytes.compare(0, seq.size(), seq) == 0) return true;
    return false;
  }
};

// The key of "ESC [ n ~" (and rxvt's "ESC [ n ^", "$", "@" with modifiers).
int NumberedKey(int n) {
  switch (n) {
    case 1: case 7: return kHome;
    case 2: return kInsert;
    case 3: return kDelete;
    case 4: case 8: return kEnd;
    case 5: return kPageUp;
    case 6: return kPageDown;
    default: break;
  }
  if (n >= 11 && n <= 15) return kF1 + (n - 11);
  if (n >= 17 && n <= 21) return kF1 + 5 + (n - 17);
  if (n == 23 || n == 24) return kF1 + 10 + (n - 23);
  return kOther;
}

// Letter-ended keys, in CSI and SS3 alike; modifiers (ESC [ 1 ; 5 A) do not change the key.
int LetterKey(int final) {
  switch (final) {
    case 'A': case 'a': return kUp;
    case 'B': case 'b': return kDown;
    case 'C': case 'c': return kRight;
    case 'D': case 'd': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'Z': return kBackTab;
    case 'P': case 'Q': case 'R': case 'S': return kF1 + (final - 'P');
    default: return kOther;
  }
}

// The keypad in application mode (SS3 only): Enter and the characters on its keys.
int KeypadKey(int final) {
  if (final == 'M') return kEnter;
  if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
  switch (final) {
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    default: return LetterKey(final);
  }
}

int FirstNumber(const std::string& params) {
  int n = 0;
  for (const char c : params) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 9999) break;
  }
  return n;
}

// "<b;x;y" with M (press) or m (release), counted from 1.
int SgrMouse(KeyDecoder& d, const std::string& params, int final) {
  int values[3] = {0, 0, 0};
  int k = 0;
  for (std::size_t i = 1; i < params.size() && k < 3; ++i) {
    if (params[i] == ';') {
      ++k;
    } else if (params[i] >= '0' && params[i] <= '9' && values[k] < 100000) {
      values[k] = values[k] * 10 + (params[i] - '0');
    }
  }
  const int b = values[0];
  if (final != 'M' || (b & 3) != 0 || (b & (32 | 64 | 128))) return kNothing;
  d.click_row = values[2] - 1;
  d.click_col = values[1] - 1;
  return kClick;
}

// After "ESC [" or "ESC O": parameter bytes, intermediate bytes, one final byte.
int ControlSequence(Reader& r, bool ss3) {
  std::string params;
  for (;;) {
    const int b = r.Next();
    if (b < 0) return kOther;  // cut short: swallowed
    if (b >= 0x30 && b <= 0x3F) {
      if (params.size() < kLongestSequence) params += static_cast<char>(b);
    } else if (b >= 0x20 && b <= 0x2F) {
      // intermediate bytes: no key of ours has one
    } else if (b >= 0x40 && b <= 0x7E) {
      if (const int named = r.Named(); named >= 0) return named;
      if (ss3) return KeypadKey(b);
      if (!params.empty() && params[0] == '<') return SgrMouse(r.d, params, b);
      if (!params.empty() && params[0] >= 0x3C) return kOther;  // private replies, not keys
      if (b == '~' || b == '^' || b == '$' || b == '@') return NumberedKey(FirstNumber(params));
      // F1-F4 with modifiers come as ESC [ 1 ; m P; another first number is a report, no key.
      if (b >= 'P' && b <= 'S' && FirstNumber(params) > 1) return kOther;
      return LetterKey(b);
    } else {
      r.Hold(b);  // a control byte (another Esc, a RETURN) starts the next key
      return kOther;
    }
  }
}

int Csi(Reader& r) {
  const int b = r.Next();
  if (b < 0) return kOther;
  if (b == '[') {  // the Linux console's F1 to F5: ESC [ [ A .. ESC [ [ E
    const int f = r.Next();
    if (f < 0) return kOther;
    if (const int named = r.Named(); named >= 0) return named;
    return f >= 'A' && f <= 'E' ? kF1 + (f - 'A') : kOther;
  }
  if (b == 'M') {  // X10 mouse report: three bytes, each 32 more than its value
    int v[3];
    for (int& x : v)
      if ((x = r.Next()) < 0) return kOther;
    const int button = v[0] - 32;
    if ((button & 3) != 0 || (button & (32 | 64))) return kNothing;
    r.d.click_col = v[1] - 33;
    r.d.click_row = v[2] - 33;
    return kClick;
  }
  r.Hold(b);
  return ControlSequence(r, false);
}

int Escape(KeyDecoder& d, const ByteSource& source) {
  Reader r{d, source, "\x1B"};
  const int b = r.Next();
  if (b < 0) return kEsc;  // Esc alone
  if (b == kEscByte) {
    r.Hold(b);
    return kEsc;
  }
  if (b == '[') return Csi(r);
  if (b == 'O') return ControlSequence(r, true);
  // Another sequence the terminal's description names, or Alt with a key: swallowed.
  while (r.NamedStartsWith())
    if (r.Next() < 0) return kOther;
  const int named = r.Named();
  return named >= 0 ? named : kOther;
}

}  // namespace

int DecodeKey(KeyDecoder& d, const ByteSource& source) {
  int first;
  if (!d.held.empty()) {
    first = d.held.front();
    d.held.pop_front();
  } else {
    first = source(-1);
  }
  if (first < 0) return kNothing;
  if (first == kEscByte) return Escape(d, source);
  if (first == 0x7F || first == kBackspace) return kBackspace;
  if (first >= 0x80) {
    // A character beyond ASCII (UTF-8): its continuation bytes go with it; no field takes it.
    const int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    for (int i = 0; i < more; ++i) {
      const int b = d.held.empty() ? source(d.escdelay_ms) : [&] {
        const int h = d.held.front();
        d.held.pop_front();
        return h;
      }();
      if (b < 0) break;
      if ((b & 0xC0) != 0x80) {
        d.held.push_front(b);
        break;
      }
    }
    return kOther;
  }
  return first;
}

int EscDelayFromEnvironment(int fallback) {
  const char* text = std::getenv("ESCDELAY");
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > 10000) return fallback;
  return static_cast<int>(value);
}

}  // namespace cork::screen
