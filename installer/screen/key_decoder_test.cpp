// Key sequences of today's terminals decoded byte by byte: whole, split with pauses shorter or
// longer than ESCDELAY, unknown ones swallowed.
#include "key_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "keys.h"

namespace cork::screen {
namespace {

// Bytes as they reach the program, with pauses between them.
struct Arrival {
  int byte;
  int pause_before_ms;
};

// Decodes every key in the arrivals; a pause longer than the wait asked for answers "nothing came".
std::vector<int> Decode(const std::vector<Arrival>& arrivals, KeyDecoder d = {}) {
  std::size_t i = 0;
  int waited = 0;  // of the pause before arrivals[i]
  const ByteSource source = [&](int timeout_ms) {
    if (i == arrivals.size()) return -2;
    const int left = arrivals[i].pause_before_ms - waited;
    if (timeout_ms >= 0 && left > timeout_ms) {
      waited += timeout_ms;
      return -1;
    }
    waited = 0;
    return arrivals[i++].byte;
  };
  std::vector<int> keys;
  while (i < arrivals.size() || !d.held.empty()) keys.push_back(DecodeKey(d, source));
  return keys;
}

std::vector<Arrival> Bytes(std::string_view s, int pause_ms = 0) {
  std::vector<Arrival> out;
  for (const char c : s) out.push_back({static_cast<unsigned char>(c), out.empty() ? 0 : pause_ms});
  return out;
}

struct Case {
  const char* bytes;
  int key;
};

const Case kKnown[] = {
    {"\033[A", kUp},       {"\033OA", kUp},        {"\033[B", kDown},     {"\033[C", kRight},
    {"\033OD", kLeft},     {"\033[1;5A", kUp},     {"\033[H", kHome},     {"\033[F", kEnd},
    {"\033OH", kHome},     {"\033OF", kEnd},       {"\033[1~", kHome},    {"\033[4~", kEnd},
    {"\033[7~", kHome},    {"\033[8~", kEnd},      {"\033[2~", kInsert},  {"\033[3~", kDelete},
    {"\033[3;5~", kDelete}, {"\033[5~", kPageUp},  {"\033[6~", kPageDown}, {"\033[Z", kBackTab},
    {"\033[[A", kF1},      {"\033[[E", kF1 + 4},   {"\033OP", kF1},       {"\033OS", kF1 + 3},
    {"\033[11~", kF1},     {"\033[15~", kF1 + 4},  {"\033[17~", kF1 + 5}, {"\033[21~", kF1 + 9},
    {"\033[23~", kF1 + 10}, {"\033[24~", kF1 + 11}, {"\033[1;2P", kF1},   {"\033[2^", kInsert},
    {"\033OM", kEnter},    {"\033Op", '0'},        {"\033Oy", '9'},       {"\033Ok", '+'},
    // Sequences that are no key here: swallowed whole.
    {"\033[200~", kOther}, {"\033[?1;2c", kOther}, {"\033[99~", kOther},  {"\033[E", kOther},
    {"\033[[Z", kOther},   {"\033x", kOther},      {"\033[2;1R", kOther}, {"\033[I", kOther},
    // The mouse: a press of the left button is a click; everything else nothing at all.
    {"\033[<0;10;5M", kClick}, {"\033[<0;10;5m", kNothing}, {"\033[<2;10;5M", kNothing},
    {"\033[<64;10;5M", kNothing}, {"\033[M !!", kClick}, {"\033[M#!!", kNothing},
    // Plain bytes.
    {"\177", kBackspace},  {"\b", kBackspace},     {"\r", kEnter},        {"\t", kTab},
    {"\v", kCtrlK},        {"\f", kCtrlL},         {"\n", kCtrlEnter},    {"\xC3\xA9", kOther},
    {"\xE2\x94\x80", kOther}, {"a", 'a'},
};

TEST(DecodeKey, KnownAndUnknownSequencesWholeOrOneByteAtATime) {
  for (const Case& c : kKnown) {
    // Whole, and one byte per read with pauses within ESCDELAY; a typed x follows as itself.
    for (const int pause : {0, 20}) {
      std::vector<Arrival> in = Bytes(c.bytes, pause);
      in.push_back({'x', pause});
      EXPECT_EQ(Decode(in), (std::vector<int>{c.key, 'x'})) << c.bytes << " pause " << pause;
    }
  }
}

TEST(DecodeKey, ClickPositionsCountFromZero) {
  KeyDecoder d;
  std::size_t i = 0;
  const std::string in = "\033[<0;10;5M\033[M $(";
  const ByteSource source = [&](int) { return i < in.size() ? static_cast<unsigned char>(in[i++]) : -1; };
  EXPECT_EQ(DecodeKey(d, source), kClick);
  EXPECT_EQ(d.click_row, 4);
  EXPECT_EQ(d.click_col, 9);
  EXPECT_EQ(DecodeKey(d, source), kClick);
  EXPECT_EQ(d.click_row, 7);
  EXPECT_EQ(d.click_col, 3);
}

TEST(DecodeKey, EscDelayDecidesBetweenEscAndASequence) {
  // Esc alone, then a key after a pause longer than ESCDELAY.
  EXPECT_EQ(Decode({{27, 0}, {'a', 100}}), (std::vector<int>{kEsc, 'a'}));
  // Two Escs in a row are two Esc keys.
  EXPECT_EQ(Decode({{27, 0}, {27, 0}, {'a', 100}}), (std::vector<int>{kEsc, kEsc, 'a'}));
  // An arrow whose bytes come 60 ms apart: with the usual 25 ms the Esc stands alone ...
  const std::vector<Arrival> slow = Bytes("\033OB", 60);
  EXPECT_EQ(Decode(slow), (std::vector<int>{kEsc, 'O', 'B'}));
  // ... and with ESCDELAY at 100 ms it is the arrow it is.
  KeyDecoder patient;
  patient.escdelay_ms = 100;
  EXPECT_EQ(Decode(slow, patient), (std::vector<int>{kDown}));
  // A sequence cut short after its introducer is swallowed, not typed.
  EXPECT_EQ(Decode({{27, 0}, {'[', 0}, {'1', 0}, {'x', 100}}), (std::vector<int>{kOther, 'x'}));
  // A RETURN inside a sequence ends it and is a key of its own.
  EXPECT_EQ(Decode(Bytes("\033[1\r")), (std::vector<int>{kOther, kEnter}));
}

TEST(DecodeKey, SequencesTheTerminalDescriptionNamesWin) {
  KeyDecoder d;
  d.named = {{"\033A", kUp}, {"\033[11~", kF1 + 7}, {"\033[[A", kF1 + 2}};
  EXPECT_EQ(Decode(Bytes("\033A\033[11~\033[[Ax"), d), (std::vector<int>{kUp, kF1 + 7, kF1 + 2, 'x'}));
}

TEST(EscDelayFromEnvironment, TakesMillisecondsOrFallsBack) {
  const struct {
    const char* value;
    int expected;
  } cases[] = {{"300", 300}, {"0", 0}, {"", 25}, {"fast", 25}, {"-5", 25}, {"20000", 25}, {"12ms", 25}};
  for (const auto& c : cases) {
    ::setenv("ESCDELAY", c.value, 1);
    EXPECT_EQ(EscDelayFromEnvironment(25), c.expected) << c.value;
  }
  ::unsetenv("ESCDELAY");
  EXPECT_EQ(EscDelayFromEnvironment(25), 25);
}

}  // namespace
}  // namespace cork::screen
