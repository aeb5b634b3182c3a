// The records stored in BULLETIN.CFG and GENBUL.CFG, and the door's caller list entry.
//
// Stored format (both files, no header, no trailer, no checksum):
//   BULLETIN.CFG  40 BulletinRec of 124 bytes, 4960 bytes in all; slot i is bulletin i + 1.
//   GENBUL.CFG    one GenInfoRec of 70 bytes.
// Integers are 16-bit signed, little-endian. Text fields are CP437 text terminated by a zero byte
// inside the field (a field of n bytes holds n - 1 characters); bytes behind the terminator carry
// no meaning. A flag is yes only when its first byte is an upper-case 'Y'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace cork {

// A 16-bit signed integer stored low byte first, whatever the host's byte order.
struct Le16 {
  unsigned char bytes[2];

  constexpr std::int16_t get() const {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
  }
  constexpr void set(std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    bytes[0] = static_cast<unsigned char>(u & 0xFF);
    bytes[1] = static_cast<unsigned char>(u >> 8);
  }
};

// One bulletin as the sysop defined it. BulNumber is written but never read by either program.
struct BulletinRec {
  Le16 BulNumber;    // offset   0: 1-based position at the time the bulletin was added
  char BulTitle[61]; // offset   2: title, up to 60 characters
  char BulPath[41];  // offset  63: path of the bulletin's text file, up to 40 characters
  char MinBulSL[4];  // offset 104: lowest security level, decimal text
  char MaxBulSL[4];  // offset 108: highest security level, decimal text
  char BulDate[9];   // offset 112: MM/DD/YY
  char BulRead[3];   // offset 121: "Y" = compulsory
};

// The general settings.
struct GenInfoRec {
  Le16 TopBul;        // offset  0: number of bulletins in use (slots 0 .. TopBul - 1)
  Le16 NameClr;       // offset  2: the six colour roles, colour numbers 1 to 6
  Le16 BoxClr;        // offset  4
  Le16 PromptClr;     // offset  6
  Le16 PunClr;        // offset  8
  Le16 HighClr;       // offset 10
  Le16 TitleClr;      // offset 12
  char AskRead[2];    // offset 14: "Y" = ask "Do You Wish to View the Bulletins?"
  char WriteLog[2];   // offset 16: "Y" = write entries to the sysop log
  char UseIntro[2];   // offset 18: "Y" = the door has an intro screen
  char IntroName[41]; // offset 20: intro path without extension (".ANS"/".ASC" appended)
  char IntroDate[9];  // offset 61: MM/DD/YY
};

// One entry of the door's caller list, copied from a BulletinRec. Memory only.
struct UserReadRec {
  char BulTitle[61];
  char BulPath[41];
  char BulDate[9];
  char BulRead[3]; // "Y" while compulsory and new to the caller
};

static_assert(sizeof(Le16) == 2 && alignof(Le16) == 1);
static_assert(sizeof(BulletinRec) == 124);
static_assert(offsetof(BulletinRec, BulNumber) == 0);
static_assert(offsetof(BulletinRec, BulTitle) == 2);
static_assert(offsetof(BulletinRec, BulPath) == 63);
static_assert(offsetof(BulletinRec, MinBulSL) == 104);
static_assert(offsetof(BulletinRec, MaxBulSL) == 108);
static_assert(offsetof(BulletinRec, BulDate) == 112);
static_assert(offsetof(BulletinRec, BulRead) == 121);
static_assert(sizeof(GenInfoRec) == 70);
static_assert(offsetof(GenInfoRec, TopBul) == 0);
static_assert(offsetof(GenInfoRec, NameClr) == 2);
static_assert(offsetof(GenInfoRec, BoxClr) == 4);
static_assert(offsetof(GenInfoRec, PromptClr) == 6);
static_assert(offsetof(GenInfoRec, PunClr) == 8);
static_assert(offsetof(GenInfoRec, HighClr) == 10);
static_assert(offsetof(GenInfoRec, TitleClr) == 12);
static_assert(offsetof(GenInfoRec, AskRead) == 14);
static_assert(offsetof(GenInfoRec, WriteLog) == 16);
static_assert(offsetof(GenInfoRec, UseIntro) == 18);
static_assert(offsetof(GenInfoRec, IntroName) == 20);
static_assert(offsetof(GenInfoRec, IntroDate) == 61);

inline constexpr int kMaxBulletins = 40;

// The text of a field: up to its terminator, or the whole field when it has none.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  const void* nul = std::memchr(field, 0, N);
  return {field, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : N};
}

// Puts text into a field as a terminated string, cut to N - 1 characters. The bytes behind the
// terminator are left as they were, as the stored format allows.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text) {
  const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// A flag field is yes only when its first byte is an upper-case 'Y'.
template <std::size_t N>
bool IsYes(const char (&field)[N]) {
  return field[0] == 'Y';
}

}  // namespace cork
