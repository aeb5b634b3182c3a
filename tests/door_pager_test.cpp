// The pager and the intro screen through the real CORKDOOR.
#include <gtest/gtest.h>

#include <filesystem>

#include "door_fixture.h"

namespace cork::testing {
namespace {

std::string Lines(int count, const char* eol = "\r\n") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + eol;
  return text;
}

class Pager : public DoorTest {
 protected:
  // Runs a call that reads bulletin 1 with `keys` given inside the pager, then quits.
  RunResult Read(const std::string& text, const std::string& keys, bool must_read = false) {
    // Each call rewrites bul.txt, so a test can call Read several times with different texts.
    dir.Write("bul.txt", text);
    // A compulsory bulletin is dated 12/01/26, which the Intro fixture treats as after the last
    // call, so it stays unread and marked. A plain one is dated 01/01/26.
    bulletins = {{"Tide Tables", "bul.txt", "0", "255", must_read ? "12/01/26" : "01/01/26", must_read ? "Y" : "N"}};
    // "R1\r" opens bulletin 1, and `keys` are consumed inside the pager. The trailing Q ends the
    // command loop, unless an unread compulsory bulletin makes it show the reminder instead.
    return Call("R1\r" + keys + "Q");
  }
  // What the caller sees from the pager heading to the end text.
  std::string Shown(const RunResult& r) {
    // The start marker is the command prompt's tail followed by the echoed "1". Output before it,
    // such as the list screen, is cut off.
    Wire start = Expect();
    start(start.c.PromptClr, "): ")(start.c.HighClr, "1");
    Wire end = Expect();
    end.EndOfFile();
    const std::size_t from = r.out.find(start.str());
    const std::size_t to = r.out.find(end.str());
    // A sentinel string makes a missing pager show up as a readable mismatch in EXPECT_EQ, where
    // substr on npos would throw instead.
    if (from == std::string::npos || to == std::string::npos) return "<no pager>";
    // Keeps everything after the start marker, up to and including the end-of-file text.
    return r.out.substr(from + start.str().size(), to + end.str().size() - from - start.str().size());
  }
};

// Of 50 lines, 18 come before the first prompt, 19 to 41 (23 lines) before the second, and 42 to
// 50 run into End of File. Two RETURNs turn pages and the third closes the file. Each prompt is
// erased with 45 backspaces and the colour reset.
TEST_F(Pager, PromptsAfterTheEighteenthLineEndThenEveryTwentyThree) {
  const RunResult r = Read(Lines(50), "\r\r\r");
  Wire w = Expect();
  const auto& c = w.c;
  w.PagerHeading("01/01/26", "Tide Tables", false).Plain(Lines(18, "\n")).PagePrompt(false).BackSpace(45)(c.NameClr, "");
  std::string next;
  for (int i = 19; i <= 41; ++i) next += "line " + std::to_string(i) + "\n";
  w.Plain(next).PagePrompt(false).BackSpace(45)(c.NameClr, "");
  next.clear();
  for (int i = 42; i <= 50; ++i) next += "line " + std::to_string(i) + "\n";
  w.Plain(next).EndOfFile();
  EXPECT_EQ(Shown(r), w.str());
  EXPECT_EQ(r.status, 0);
  // The bytes "\0032", "\0031" and "\0033" before words in the log entry are colour codes as the
  // door writes them.
  EXPECT_EQ(Log(), "\r\n\0032CORKDOOR: \0031NIGHTOWL Read\0033: \0032Tide Tables\r\n");
}

TEST_F(Pager, ShortTextsAndTheLastLineEndAtThePromptBoundary) {
  const struct {
    std::string text;
    std::string keys;
    int prompts;
  } cases[] = {
      {"", "\r", 0},
      {Lines(17), "\r", 0},
      {Lines(18), "\r\r", 1},  // the 18th line end is the last byte: the prompt still comes
      {Lines(17) + "no line end", "\r", 0},
      {Lines(41), "\r\r\r", 2},
  };
  for (const auto& k : cases) {
    const RunResult r = Read(k.text, k.keys);
    Wire prompt = Expect();
    prompt.PagePrompt(false);
    const std::string shown = Shown(r);
    int prompts = 0;
    // Searches again from at + 1, so every occurrence of the prompt is counted.
    for (std::size_t at = shown.find(prompt.str()); at != std::string::npos; at = shown.find(prompt.str(), at + 1)) ++prompts;
    // The text length identifies the failing case.
    EXPECT_EQ(prompts, k.prompts) << k.text.size();
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(Pager, ContinuousAbortAndTheCompulsoryRule) {
  // C at the first prompt: the whole rest without another prompt.
  RunResult r = Read(Lines(100), "C\r");
  Wire w = Expect();
  w.PagerHeading("01/01/26", "Tide Tables", false).Plain(Lines(18, "\n")).PagePrompt(false).BackSpace(45)(w.c.NameClr, "");
  std::string rest;
  for (int i = 19; i <= 100; ++i) rest += "line " + std::to_string(i) + "\n";
  w.Plain(rest).EndOfFile();
  EXPECT_EQ(Shown(r), w.str());

  // A: the rest is skipped, the end text and the log entry still come, the mark goes.
  r = Read(Lines(100), "a\r");
  Wire a = Expect();
  a.PagerHeading("01/01/26", "Tide Tables", false).Plain(Lines(18, "\n")).PagePrompt(false).BackSpace(45)(a.c.NameClr, "").EndOfFile();
  EXPECT_EQ(Shown(r), a.str());
  EXPECT_NE(Log().find("Read\0033: \0032Tide Tables"), std::string::npos);

  // A compulsory bulletin offers no abort, and A does nothing: the page waits for RETURN.
  r = Read(Lines(30), "AxA\r\r", true);
  Wire m = Expect();
  m.PagerHeading("12/01/26", "Tide Tables", true).Plain(Lines(18, "\n")).PagePrompt(true).BackSpace(45)(m.c.NameClr, "");
  rest.clear();
  for (int i = 19; i <= 30; ++i) rest += "line " + std::to_string(i) + "\n";
  m.Plain(rest).EndOfFile();
  EXPECT_EQ(Shown(r), m.str());
  EXPECT_EQ(r.status, 0) << "the compulsory bulletin was read: Q leaves";
  // Reading the compulsory bulletin appends the caller's number, 7, to the existing "1" line.
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n7\r\n");
}

TEST_F(Pager, BodyIsTheFilesBytesUpToCtrlZWithCarriageReturnsDropped) {
  // The Ctrl-Z byte ends the body, so "after" is never shown. An escape sequence passes through
  // unchanged. A lone CR is removed rather than turned into a line end, so "lone\rcr" shows as
  // "lonecr".
  const RunResult r = Read("\033[1;31mred\r\nbare\nlone\rcr\r\n\x1A" "after\r\n", "\r");
  Wire w = Expect();
  w.PagerHeading("01/01/26", "Tide Tables", false).Plain("\033[1;31mred\nbare\nlonecr\n").EndOfFile();
  EXPECT_EQ(Shown(r), w.str());
}

TEST_F(Pager, LongTitleAndAMissingFile) {
  const std::string title(60, 'T');
  // Only a title and path are given, and "nowhere.txt" is never written.
  bulletins = {{title, "nowhere.txt"}};
  const RunResult r = Call("R1\r\rQ");
  Wire w = Expect();
  w(w.c.PromptClr, "): ")(w.c.HighClr, "1").ErrorReport("Couldn't Open File: " + title).PressReturn();
  EXPECT_NE(r.out.find(w.str()), std::string::npos);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(Log(), "\r\n\0032CORKDOOR: \0036Error: \0031Couldn't Open File: " + title) << "no Read entry";

  dir.Write("full.txt", "x");
  bulletins = {{title, "full.txt"}};
  const RunResult full = Call("R1\r\rQ");
  Wire h = Expect();
  h.PagerHeading("01/01/26", title, false);
  EXPECT_NE(full.out.find(h.str()), std::string::npos);
  // The heading pads even a 60-character title with six blanks.
  EXPECT_NE(h.str().find(title + "      "), std::string::npos) << "six filler blanks";
}

class Intro : public DoorTest {
 protected:
  // UseIntro is set with a date after the caller's last call, so every test starts with a new
  // intro. A single bulletin keeps the list screen fixed.
  void SetUp() override {
    SetField(general.UseIntro, "Y");
    SetField(general.IntroDate, "12/01/26");  // after the last call: new
    SetField(general.IntroName, "art/WELCOME");
    dir.Write("b.txt", "b\r\n");
    bulletins = {{"Only One", "b.txt"}};
  }
};

TEST_F(Intro, NewIntroShowsTheAnsiOrAsciiFileAndRecordsTheCaller) {
  const struct {
    std::string ansi;
    bool ans_file, asc_file;
    std::string shown;  // "" for the error report
  } cases[] = {
      {"1", true, true, "ANS"},  {"1", false, true, "ASC"}, {"0", true, true, "ASC"},
      {"0", true, false, ""},    {"1", false, false, ""},
  };
  for (const auto& k : cases) {
    // Each case starts with no art files and with INTRO.CHK holding only its "1" line.
    std::filesystem::remove_all(dir / "art");
    dir.Write("INTRO.CHK", "1\r\n");
    // The lower-case name is still found for the configured "art/WELCOME". The .ANS bytes,
    // including Ctrl-Z and CR, are shown unfiltered, unlike a bulletin body.
    if (k.ans_file) dir.Write("art/welcome.ans", "\033[1mANS\x1A\r\nart\n");
    if (k.asc_file) dir.Write("art/WELCOME.ASC", "ASC\nart\n");
    caller.ansi = k.ansi;
    const RunResult r = Call("\r\rQ");  // a RETURN too many is ignored by the command loop
    Wire w = Expect();
    w.Cls().Cls();
    if (k.shown == "ANS") w.Plain("\033[1mANS\x1A\r\nart\n");
    if (k.shown == "ASC") w.Plain("ASC\nart\n");
    if (k.shown.empty()) w.ErrorReport("Couldn't Open: art/WELCOME (.ANS or .ASC)").PressReturn();
    w.PressReturn().ListScreen({"Only One"}, {false}, "Harbour Lights BBS");
    EXPECT_EQ(r.out.substr(0, w.str().size()), w.str()) << k.ansi << k.ans_file << k.asc_file;
    // A showing, and also a failed attempt to open the intro, appends the caller's 7.
    EXPECT_EQ(dir.Read("INTRO.CHK"), "1\r\n7\r\n");
  }
}

TEST_F(Intro, SeenIntroShowsTheNewsBoxAndIntroKeyShowsItAgain) {
  // The intro's date now equals the last call and INTRO.CHK already holds 7, so the intro counts
  // as seen and the news box appears instead.
  SetField(general.IntroDate, "11/30/26");
  dir.Write("INTRO.CHK", "1\r\n7\r\n");  // same day, on record: seen
  dir.Write("art/WELCOME.ASC", "hello\n");
  caller.ansi = "0";
  const RunResult r = Call("\rI\ri\rQ");
  Wire w = Expect();
  const auto& c = w.c;
  const std::string indent(15, ' ');
  // The box rule is 48 characters wide, matching the 48-character title between its sides, and is
  // indented 15 blanks.
  w.Cls()(c.BoxClr, indent + "\xD5" + std::string(48, '\xCD') + "\xB8\n")(c.BoxClr, indent + "\xB3")(
      c.TitleClr, " Bulletin News Not Updated Since Your Last Call ")(c.BoxClr, "\xB3\n")(
      c.BoxClr, indent + "\xD4" + std::string(48, '\xCD') + "\xBE\n\n\n");
  w.PressReturn().ListScreen({"Only One"}, {false}, "Harbour Lights BBS").Prompt();
  w(c.HighClr, "Intro\n\n").Cls().Plain("hello\n").PressReturn().ListScreen({"Only One"}, {false}, "Harbour Lights BBS").Prompt();
  EXPECT_EQ(r.out.substr(0, w.str().size()), w.str());
  // The two showings by the intro key ("I" and "i") add two more 7 lines.
  EXPECT_EQ(dir.Read("INTRO.CHK"), "1\r\n7\r\n7\r\n7\r\n") << "every showing is recorded";
}

TEST_F(Intro, WithoutAnIntroTheKeyNamesTheSysopAndTheBoxIsSkipped) {
  SetField(general.UseIntro, "N");
  const RunResult r = Call("I\rQ");
  Wire w = Expect();
  w.Cls().ListScreen({"Only One"}, {false}, "Harbour Lights BBS").Prompt();
  w(w.c.HighClr, "\n\nOld Salt has not installed an introduction.\n").PressReturn();
  EXPECT_EQ(r.out.substr(0, w.str().size()), w.str());
  // Without an intro, INTRO.CHK is left as it was.
  EXPECT_EQ(dir.Read("INTRO.CHK"), "1\r\n");
}

TEST_F(Intro, UnwritableIntroChkIsReportedAndTheCallGoesOn) {
  dir.Write("art/WELCOME.ASC", "hi\n");
  SetField(general.IntroDate, "11/30/26");  // the day of the last call: INTRO.CHK decides
  caller.ansi = "0";
  // A directory named INTRO.CHK makes every open of that file fail.
  std::filesystem::create_directory(dir / "INTRO.CHK");
  const RunResult r = Call("\r\r\rQ");
  Wire w = Expect();
  // The date test cannot read INTRO.CHK either: reported, and the intro counts as new.
  w.Cls()(w.c.HighClr, "Can't Open INTRO.CHK!\n").ErrorReport("Couldn't Open: INTRO.CHK\n").PressReturn();
  // The intro is still shown. The failure to record it gets its own message, then two RETURN
  // prompts come before the list.
  w.Cls().Plain("hi\n").ErrorReport("Can't Open INTRO.CHK!!!\n").PressReturn().PressReturn();
  EXPECT_EQ(r.out.substr(0, w.str().size()), w.str());
  EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace cork::testing
