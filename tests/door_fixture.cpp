// The door test fixture.
#include "door_fixture.h"

#include <filesystem>

#include "records.h"

namespace cork::testing {

// With ANSI on, the colour's escape sequence goes out before the text, and a colour with no
// sequence drops the whole piece, text included; with ANSI off the colour is ignored and only the
// text is sent.
Wire& Wire::operator()(std::int16_t color, std::string_view text) {
  if (ansi_) {
    const std::string_view sequence = ColorSequence(color);
    if (sequence.empty()) return *this;
    bytes_ += sequence;
  }
  return Plain(text);
}

// Each line feed is sent as CR LF, so "a\nb" becomes "a\r\nb"; a CR already in the text is not
// checked for.
Wire& Wire::Plain(std::string_view text) {
  for (const char ch : text) {
    if (ch == '\n') bytes_ += '\r';
    bytes_ += ch;
  }
  return *this;
}

Wire& Wire::Cls() { return Plain(ansi_ ? "\033[2J" : "\n\n\n"); }

Wire& Wire::BackSpace(int count) {
  for (int i = 0; i < count; ++i) Plain("\b \b");
  return *this;
}

// Thirteen backspaces, one for each character of "Press RETURN:", erase the prompt.
Wire& Wire::PressReturn() { return (*this)(c.PunClr, "\n\nPress RETURN:").BackSpace(13); }

Wire& Wire::Prompt() {
  return Plain("\n")(c.PunClr, "   Please Choose ")(c.PromptClr, "(")(c.PromptClr, "[")(c.HighClr, "R")(
      c.PromptClr, "]ead, [")(c.HighClr, "M")(c.PromptClr, "]enu, [")(c.HighClr, "I")(c.PromptClr, "]ntro, [")(
      c.HighClr, "Q")(c.PromptClr, "]uit): ");
}

Wire& Wire::ErrorReport(std::string_view message) {
  return (*this)(c.TitleClr, "\n\nAnd Error Has Occured:\n\n")(c.HighClr, "\0036Error: \0031" + std::string(message))(
      c.TitleClr, "\n\n** Please Report This Error to the Sysop\n\n");
}

Wire& Wire::ListScreen(const std::vector<std::string>& titles, const std::vector<bool>& marked, std::string_view bbs) {
  Cls();
  const std::string heading = std::string(bbs) + " Bulletins";
  // Centres the heading on an 80-column screen: "Corkwall Test BBS Bulletins" is 27 characters, so
  // the indent is 40 - 13 = 27 spaces, and the underline below is as long as the heading.
  const std::string indent(40 - heading.size() / 2, ' ');
  Plain(indent)(c.NameClr, heading).Plain("\n").Plain(indent)(c.PunClr, std::string(heading.size(), '\xC4')).Plain("\n");
  (*this)(c.BoxClr, "   \xD5" + std::string(68, '\xCD') + "\xB8\n");
  bool any = false;
  for (std::size_t k = 0; k < titles.size(); ++k) {
    const std::string number = std::to_string(k + 1);
    (*this)(c.BoxClr, "   \xB3 ")(c.HighClr, number)(c.PromptClr, std::string(66 - titles[k].size() - number.size(), '.'))(
        c.TitleClr, titles[k]);
    // `marked` must have an entry for every title.
    if (marked[k]) {
      (*this)(c.HighClr, "*");
      any = true;
    } else {
      Plain(" ");
    }
    (*this)(c.BoxClr, "\xB3\n");
  }
  (*this)(c.BoxClr, "   \xD4" + std::string(68, '\xCD') + "\xBE\n");
  // The legend appears only when some entry is marked; the tests find "Must Read" in the output to
  // detect a marked bulletin.
  if (any) Plain(std::string(33, ' '))(c.BoxClr, "[")(c.HighClr, "* ")(c.PunClr, "= ")(c.HighClr, "Must Read")(c.BoxClr, "]\n");
  return *this;
}

Wire& Wire::PagerHeading(std::string_view date, std::string_view title, bool must_read) {
  Cls();
  // "[Must Read]" plus its two bars takes 13 columns, so the rule before it shrinks from 62 to 49
  // and the date keeps its place.
  if (must_read) {
    (*this)(c.BoxClr, "\xD5" + std::string(49, '\xCD') + "[")(c.PunClr, "Must Read")(c.BoxClr, "]\xCD\xCD[");
  } else {
    (*this)(c.BoxClr, "\xD5" + std::string(62, '\xCD') + "[");
  }
  (*this)(c.PunClr, date)(c.BoxClr, "]\xCD\xCD\xB8\n");
  (*this)(c.BoxClr, "\xB3")(c.HighClr, " Title: ")(c.TitleClr, title).Plain(std::string(66 - title.size(), ' '))(c.BoxClr, "\xB3\n");
  // The empty piece switches to the body colour without printing anything.
  return (*this)(c.BoxClr, "\xD4" + std::string(74, '\xCD') + "\xBE\n\n")(c.NameClr, "");
}

Wire& Wire::PagePrompt(bool must_read) {
  (*this)(c.PromptClr, "[");
  // A must-read bulletin is never offered the Abort choice.
  if (!must_read) (*this)(c.HighClr, "A")(c.PromptClr, "]bort, [");
  return (*this)(c.HighClr, "C")(c.PromptClr, "]ontinuous, [")(c.HighClr, "RETURN")(c.PromptClr, "] = Next Page: ");
}

Wire& Wire::EndOfFile() { return (*this)(c.HighClr, "\nEnd of File")(c.PunClr, ", Press RETURN:"); }

GenInfoRec DoorTest::Defaults() {
  GenInfoRec g = DefaultGenInfo();
  SetField(g.AskRead, "N");
  SetField(g.UseIntro, "N");
  SetField(g.IntroName, "INTRO");
  return g;
}

void DoorTest::LayOut() {
  const std::string lines[] = {
      caller.number, caller.alias, "Real Name", "", "41", "F", "     25.00", caller.last_on, "80", "25",
      caller.sl, "0", "0", caller.ansi, "1", caller.seconds_left, dir / "gfiles", dir / "data", "inst-001.log",
      "38400", "1", caller.bbs, caller.sysop, "52310", "95", "640", "3", "8800", "21", "8N1", "38400",
  };
  std::string chain;
  for (const auto& line : lines) chain += line + "\n";
  dir.Write("chain.txt", chain);
  std::filesystem::create_directories(dir / "gfiles");

  Config config;
  config.GenInfo = general;
  config.TopBul = static_cast<std::int16_t>(bulletins.size());
  config.colors = colors;
  for (std::size_t i = 0; i < bulletins.size(); ++i) {
    const Bulletin& b = bulletins[i];
    // Bulletins are numbered from 1, in vector order.
    StoreBulletin(config.BulData[i], static_cast<std::int16_t>(i + 1), {b.title, b.path, b.min_sl, b.max_sl, b.date, b.read});
  }
  StoreWorkingValues(config);
  ASSERT_EQ(WriteConfig(config, dir / "BULLETIN.CFG", dir / "GENBUL.CFG"), SaveResult::saved);
  // Existing tracking files are left as they are, so a test can seed BULLETIN.CHK before the run.
  for (const char* name : {"BULLETIN.CHK", "INTRO.CHK"})
    if (!dir.Exists(name)) dir.Write(name, "1\r\n");
}

RunResult DoorTest::Call(const std::string& keys) {
  LayOut();
  // The door gets no command-line options, only the keys on its input.
  return RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = keys});
}

std::string DoorTest::Log() const { return ReadFile(LogPath()); }

}  // namespace cork::testing
