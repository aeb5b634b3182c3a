// corkwall-sample-bbs: lays out a sample BBS directory for the demo and the benchmarks: a drop
// file, a configuration written with the project's own config code, bulletin and intro files and
// the tracking files.
//
//   corkwall-sample-bbs demo DIR        a dozen bulletins, some compulsory and new, intros
//   corkwall-sample-bbs read DIR        one bulletin of 50 MB
//   corkwall-sample-bbs call DIR        40 bulletins, an intro already seen (the news box)
//   corkwall-sample-bbs tie DIR         an intro dated the day of the last call and an INTRO.CHK
//                                       of 1,000,000 lines without the caller
//   corkwall-sample-bbs visits DIR      the call above from a DOOR32.SYS, with a LASTON.CHK of
//                                       1,000,000 visits, the caller's last 1,000 visits from its end
//   corkwall-sample-bbs scan DIR        the same for a caller LASTON.CHK has never seen
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "config.h"
#include "records.h"

namespace {

struct Bulletin {
  std::string title, file, min_sl, max_sl, date, must_read;
};

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "cannot write " << path << "\n";
    std::exit(1);
  }
}

// The drop file as WWIV 5 writes it on Linux: lower-case name, LF line ends, 37 lines.
void WriteChain(const std::string& dir, const std::string& last_on, const std::string& number = "7") {
  const std::vector<std::string> lines = {
      number, "NIGHTOWL", "Ada Byte", "", "41", "F", "     25.00", last_on, "80", "25", "60", "0", "0", "1", "1",
      "    2710.00", dir + "/gfiles", dir + "/data", "inst-001.log", "38400\r", "1", "Harbour Lights BBS",
      "Old Salt", "52310", "95", "640", "3", "8800", "21", "8N1", "38400", "0", "N", "N", "N", "0", "0"};
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  Write(dir + "/chain.txt", text);
  ::mkdir((dir + "/gfiles").c_str(), 0755);
}

void WriteConfig(const std::string& dir, const std::vector<Bulletin>& bulletins, const std::string& intro_date,
                 const std::string& intro_name) {
  cork::Config config;
  config.GenInfo = cork::DefaultGenInfo();
  config.colors = cork::kDefaultColors;
  config.TopBul = static_cast<std::int16_t>(bulletins.size());
  cork::SetField(config.GenInfo.AskRead, "Y");
  cork::SetField(config.GenInfo.IntroName, intro_name);
  cork::SetField(config.GenInfo.IntroDate, intro_date);
  for (std::size_t i = 0; i < bulletins.size(); ++i) {
    const Bulletin& b = bulletins[i];
    cork::StoreBulletin(config.BulData[i], static_cast<std::int16_t>(i + 1),
                        {b.title, b.file, b.min_sl, b.max_sl, b.date, b.must_read});
  }
  cork::StoreWorkingValues(config);
  if (cork::WriteConfig(config, dir + "/BULLETIN.CFG", dir + "/GENBUL.CFG") != cork::SaveResult::saved) {
    std::cerr << "cannot write the configuration in " << dir << "\n";
    std::exit(1);
  }
}

std::string Dos(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// An ANSI intro in code page 437: a framed welcome in colour.
std::string AnsiIntro() {
  const std::string e = "\033[";
  std::string art;
  art += e + "1;36m" + "  \xC9" + std::string(60, '\xCD') + "\xBB\n";
  art += e + "1;36m" + "  \xBA" + e + "1;33m" + "      \xB2\xB1\xB0 Welcome aboard the Harbour Lights BBS \xB0\xB1\xB2      " + e + "1;36m" + "   \xBA\n";
  art += e + "1;36m" + "  \xBA" + e + "0;37m" + "   Tide tables, ferry times and the harbourmaster's notes,  " + e + "1;36m" + "\xBA\n";
  art += e + "1;36m" + "  \xBA" + e + "0;37m" + "   posted fresh on the cork wall for every caller.          " + e + "1;36m" + "\xBA\n";
  art += e + "1;36m" + "  \xC8" + std::string(60, '\xCD') + "\xBC\n" + e + "0m";
  return Dos(art);
}

std::string Paragraphs(int lines) {
  static const char* const kWords[] = {"The", "harbour", "lights", "burn", "late", "tonight;", "mind", "the",
                                        "ferry", "wake", "and", "the", "old", "pier's", "loose", "boards."};
  std::string text;
  for (int l = 1; l <= lines; ++l) {
    text += std::to_string(l) + ". ";
    for (int w = 0; w < 10; ++w) text += std::string(kWords[(l * 7 + w) % 16]) + " ";
    text += "\n";
  }
  return Dos(text);
}

void Demo(const std::string& dir) {
  WriteChain(dir, "11/30/26");
  ::mkdir((dir + "/bulletins").c_str(), 0755);
  const std::vector<Bulletin> bulletins = {
      {"Welcome to Harbour Lights", "bulletins/welcome.txt", "0", "255", "10/01/26", "N"},
      {"House Rules - Please Read", "bulletins/rules.txt", "10", "255", "12/10/26", "Y"},
      {"Tide Tables for December", "bulletins/tides.txt", "0", "255", "12/01/26", "N"},
      {"Ferry Timetable (Winter)", "bulletins/ferry.txt", "0", "255", "11/15/26", "N"},
      {"Net Mail Hours", "bulletins/netmail.txt", "20", "255", "09/12/26", "N"},
      {"Upload Ratios Explained", "bulletins/ratios.txt", "0", "255", "08/03/26", "N"},
      {"New Message Bases", "bulletins/bases.txt", "0", "255", "12/05/26", "Y"},
      {"Sysop's Log Book", "bulletins/logbook.txt", "0", "255", "07/21/26", "N"},
      {"Harbourmaster's Notes, Volume XII: The Long Winter Nights", "bulletins/notes.txt", "0", "255", "12/02/26", "N"},
      {"Co-Sysop Corner", "bulletins/cosysop.txt", "100", "255", "06/06/26", "N"},
      {"Door Games List", "bulletins/games.txt", "0", "255", "05/05/26", "N"},
      {"Old Compulsory Notice", "bulletins/old.txt", "0", "255", "01/01/26", "Y"},
  };
  for (std::size_t i = 0; i < bulletins.size(); ++i) {
    const int lines = i == 8 ? 70 : 6 + static_cast<int>(i);
    Write(dir + "/" + bulletins[i].file, Dos(bulletins[i].title + "\n" + std::string(bulletins[i].title.size(), '-') + "\n\n") + Paragraphs(lines));
  }
  WriteConfig(dir, bulletins, "12/01/26", "BULINTRO");
  Write(dir + "/BULINTRO.ANS", AnsiIntro());
  Write(dir + "/BULINTRO.ASC", Dos("  Welcome aboard the Harbour Lights BBS\n  Tide tables, ferry times and notes.\n"));
  Write(dir + "/BULLETIN.CHK", "1\r\n");
  Write(dir + "/INTRO.CHK", "1\r\n");
}

void Read(const std::string& dir) {
  WriteChain(dir, "11/30/26");
  std::string body;
  const std::string page = Paragraphs(200);
  body.reserve((50u << 20) + page.size());
  while (body.size() < (50u << 20)) body += page;
  Write(dir + "/big.txt", body);
  WriteConfig(dir, {{"Fifty Megabytes", "big.txt", "0", "255", "01/01/26", "N"}}, "01/01/26", "BULINTRO");
  Write(dir + "/BULLETIN.CHK", "1\r\n");
  Write(dir + "/INTRO.CHK", "1\r\n");
  // AskRead is on in the sample: answer it, read bulletin 1 continuously, leave.
  Write(dir + "/keys", "\rYR1\rC\rQ");
}

void Call(const std::string& dir) {
  WriteChain(dir, "11/30/26");
  std::vector<Bulletin> bulletins;
  for (int i = 1; i <= 40; ++i)
    bulletins.push_back({"Bulletin number " + std::to_string(i) + " of the harbour", "b.txt", "0", "255", "01/01/26", "N"});
  Write(dir + "/b.txt", "b\r\n");
  WriteConfig(dir, bulletins, "01/01/26", "BULINTRO");  // the intro is older than the last call
  Write(dir + "/BULLETIN.CHK", "1\r\n7\r\n");
  Write(dir + "/INTRO.CHK", "1\r\n");
  Write(dir + "/keys", "\rYQ");
}

void Tie(const std::string& dir) {
  WriteChain(dir, "11/30/26", "31999");
  WriteConfig(dir, {{"One", "b.txt", "0", "255", "01/01/26", "N"}}, "11/30/26", "BULINTRO");
  Write(dir + "/b.txt", "b\r\n");
  Write(dir + "/BULINTRO.ASC", "intro\r\n");
  std::string chk;
  chk.reserve(8u << 20);
  for (int i = 0; i < 1000000; ++i) chk += std::to_string(2 + i % 30000) + "\r\n";
  Write(dir + "/INTRO.CHK", chk);
  Write(dir + "/BULLETIN.CHK", "1\r\n");
  Write(dir + "/keys", "\rYQ");
}

// A DOOR32.SYS for `number` and a LASTON.CHK of 1,000,000 visits by other callers, with the
// caller's own visit `from_end` lines before the end (none when 0).
void Visits(const std::string& dir, const std::string& number, int from_end) {
  Call(dir);
  Write(dir + "/DOOR32.SYS",
        "2\r\n-1\r\n38400\r\nHarbour Lights BBS\r\n" + number + "\r\nAda Byte\r\nNIGHTOWL\r\n60\r\n45\r\n1\r\n1\r\n");
  std::string visits;
  visits.reserve(16u << 20);
  for (int i = 0; i < 1000000; ++i) {
    const bool own = from_end > 0 && i == 1000000 - from_end;
    visits += (own ? number : std::to_string(10 + i % 30000)) + " 11/" + std::to_string(10 + i % 20) + "/2026\r\n";
  }
  Write(dir + "/LASTON.CHK", visits);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: corkwall-sample-bbs demo|read|call|tie|visits|scan DIR\n";
    return 2;
  }
  const std::string kind = argv[1], dir = argv[2];
  ::mkdir(dir.c_str(), 0755);
  if (kind == "demo") {
    Demo(dir);
  } else if (kind == "read") {
    Read(dir);
  } else if (kind == "call") {
    Call(dir);
  } else if (kind == "tie") {
    Tie(dir);
  } else if (kind == "visits") {
    Visits(dir, "7", 1000);
  } else if (kind == "scan") {
    Visits(dir, "31999", 0);
    Write(dir + "/keys", "");  // the caller hangs up at the view question: no visit is recorded
  } else {
    std::cerr << "unknown sample: " << kind << "\n";
    return 2;
  }
  return 0;
}
