// The real CORKDOOR given a drop file on its command line: each host's format, the refusals, the
// sysop log, and the door's own record of visits over two visits on different days. "Today" is
// the system clock's in the time zone the door is run with: one visit at UTC-12 and the next at
// UTC+14 fall on two different calendar days, always the later one second.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>

#include "door_fixture.h"

namespace cork::testing {
namespace {

constexpr const char* kWest = "<-12>12";  // POSIX TZ: twelve hours behind UTC
constexpr const char* kEast = "<+14>-14";  // fourteen hours ahead

struct Day {
  int year, month, day;
  // As drop files and the configuration write a date.
  std::string Short() const { return Format("%02d/%02d/%02d", year % 100); }
  std::string Dashed() const { return Format("%02d-%02d-%04d", year); }
  std::string Long() const { return Format("%02d/%02d/%04d", year); }
  std::string Format(const char* pattern, int y) const {
    char text[16];
    std::snprintf(text, sizeof text, pattern, month, day, y);
    return text;
  }
};

// The calendar day `hours` from UTC now, `days_back` days earlier.
Day DayAt(int hours, int days_back = 0) {
  const std::time_t at = std::time(nullptr) + hours * 3600 - days_back * 86400;
  std::tm t{};
  ::gmtime_r(&at, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

std::string Sample(const std::string& name) {
  std::ifstream in(std::string(CORKWALL_SAMPLES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `text` (lines ending in `eol`) with line `n` (from 1) replaced.
std::string WithLine(const std::string& text, int n, const std::string& value, const std::string& eol) {
  std::size_t at = 0;
  for (int i = 1; i < n; ++i) at = text.find(eol, at) + eol.size();
  return text.substr(0, at) + value + text.substr(text.find(eol, at));
}

class DoorDropFile : public DoorTest {
 protected:
  void SetUp() override {
    dir.Write("bul/news.txt", "Harbour closed Sunday.\r\n");
    dir.Write("bul/ferry.txt", "Winter timetable.\r\n");
    caller.bbs = "Corkwall Test BBS";
  }

  // Runs the door with `args` in time zone `tz`, through a small script, as a host's command line.
  RunResult Door(const std::vector<std::string>& args, const std::string& keys, const char* tz = kWest) {
    LayOut();
    std::string script = "#!/bin/sh\nexec env TZ='" + std::string(tz) + "' '" + ProgramPath("CORKDOOR") + "'";
    for (const auto& a : args) script += " '" + a + "'";
    dir.Write("run.sh", script + "\n");
    ::chmod((dir / "run.sh").c_str(), 0755);
    return RunProgram(dir / "run.sh", {.directory = dir.path(), .input = keys});
  }

  std::string Heading(const std::vector<std::string>& titles, const std::vector<bool>& marked) {
    Wire w = Expect();
    w.Cls().ListScreen(titles, marked, caller.bbs);
    return w.str();
  }
};

// The two visits that matter, for each drop file that cannot tell the door the previous call.
TEST_F(DoorDropFile, ASecondVisitOnALaterDayShowsOnlyWhatWasAddedSince) {
  const struct {
    const char* what;
    std::string name;
    std::string heading;  // the BBS name in the list heading
    // The drop file for a visit on `today`, as the host writes it.
    std::function<std::string(const Day& today)> write;
  } hosts[] = {
      {"DOOR32.SYS, no date at all", "door32.sys", "Corkwall Test BBS",
       [](const Day&) { return WithLine(Sample("enigma/door32.sys"), 5, "7", "\r\n"); }},
      {"ENiGMA's DOOR.SYS, the day of the call in line 17", "DOOR.SYS", "System",
       [](const Day& today) {
         return WithLine(WithLine(Sample("enigma/DOOR.SYS"), 26, "7", "\r\n"), 17, today.Short(), "\r\n");
       }},
  };
  for (const auto& host : hosts) {
    SCOPED_TRACE(host.what);
    caller.bbs = host.heading;
    std::filesystem::remove(dir / "LASTON.CHK");
    dir.Write("BULLETIN.CHK", "1\r\n");
    const Day first = DayAt(-12), second = DayAt(14), old = DayAt(-12, 10);
    bulletins = {{"Harbour News", "bul/news.txt", "0", "255", old.Short(), "Y"}};

    // First visit: everything is new. The caller reads it and quits.
    dir.Write(host.name, host.write(first));
    const RunResult one = Door({"--drop-file=" + host.name}, "R1\r\rQ", kWest);
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.out.substr(0, Heading({"Harbour News"}, {true}).size()), Heading({"Harbour News"}, {true}));
    EXPECT_EQ(dir.Read("LASTON.CHK"), "7 " + first.Long() + "\r\n");

    // The sysop adds a bulletin the next day; the caller comes back on that day.
    bulletins.push_back({"Ferry Times", "bul/ferry.txt", "0", "255", second.Short(), "Y"});
    dir.Write(host.name, host.write(second));
    const RunResult two = Door({"--drop-file=" + host.name}, "R2\r\rQ", kEast);
    EXPECT_EQ(two.status, 0);
    const std::string only_new = Heading({"Harbour News", "Ferry Times"}, {false, true});
    EXPECT_EQ(two.out.substr(0, only_new.size()), only_new);
    EXPECT_EQ(dir.Read("LASTON.CHK"), "7 " + first.Long() + "\r\n7 " + second.Long() + "\r\n");
  }
  // Taken from ENiGMA's DOOR.SYS itself, the date is always today: the same-day tie finds the
  // caller in BULLETIN.CHK and the new bulletin never shows as new. That is what the record is for.
  const Day second = DayAt(14);
  dir.Write("DOOR.SYS", WithLine(WithLine(Sample("enigma/DOOR.SYS"), 26, "7", "\r\n"), 17, second.Short(), "\r\n"));
  const RunResult stale = Door({"--drop-file=DOOR.SYS", "--last-call=drop-file"}, "Q", kEast);
  const std::string nothing_new = Heading({"Harbour News", "Ferry Times"}, {false, false});
  EXPECT_EQ(stale.out.substr(0, nothing_new.size()), nothing_new);
}

TEST_F(DoorDropFile, WhichDateCountsAsTheLastCall) {
  // The record says the caller's last visit was 20 days ago; the drop file says something else.
  const Day today = DayAt(-12), record = DayAt(-12, 20), before = DayAt(-12, 5);
  bulletins = {{"Harbour News", "bul/news.txt", "0", "255", DayAt(-12, 10).Short(), "Y"}};
  const std::string chain = Sample("synchronet/CHAIN.TXT");
  const struct {
    std::string last_call;  // line 8 of CHAIN.TXT
    std::string source;
    bool marked;            // the bulletin of ten days ago shows as new: the record's date was used
  } cases[] = {
      {before.Short(), "auto", false},      // a previous call the drop file knows
      {before.Dashed(), "auto", false},     // with '-' and a four-digit year
      {"Never.", "auto", true},             // a new caller: everything is new
      {today.Short(), "auto", true},        // today cannot be the previous call: the record
      {DayAt(-12, -3).Short(), "auto", true},  // nor a day to come
      {"01-01-1971", "auto", true},         // a host's fixed stand-in
      {"31/31/31", "auto", true},           // not a date
      {before.Short(), "record", true},
      {today.Short(), "drop-file", false},  // the sysop's word: today's date, nothing is new
  };
  for (const auto& k : cases) {
    dir.Write("LASTON.CHK", "7 " + record.Long() + "\r\n3 " + today.Long() + "\r\n");
    dir.Write("CHAIN.TXT", WithLine(chain, 8, k.last_call, "\n"));
    const RunResult r = Door({"--drop-file=CHAIN.TXT", "--last-call=" + k.source}, "Q", kWest);
    EXPECT_EQ(r.out.find("Must Read") != std::string::npos, k.marked) << k.last_call << ' ' << k.source;
  }
  // With no record of the caller, the record means "Never".
  dir.Write("LASTON.CHK", "3 " + today.Long() + "\r\n");
  dir.Write("CHAIN.TXT", WithLine(chain, 8, before.Short(), "\n"));
  EXPECT_NE(Door({"--drop-file=CHAIN.TXT", "--last-call=record"}, "Q").out.find("Must Read"), std::string::npos);
}

TEST_F(DoorDropFile, TheVisitIsRecordedWhenTheCallEndsThroughTheDoorOnly) {
  bulletins = {{"Harbour News", "bul/news.txt", "0", "255", "01/01/26", "Y"}};
  const Day today = DayAt(-12);
  const struct {
    const char* what;
    std::string ask_read;  // the view question
    std::string sl;
    std::string keys;
    bool recorded;
  } cases[] = {
      {"quit", "N", "60", "R1\r\rQ", true},
      {"declined the view question", "Y", "60", "N", true},
      {"no bulletin for the level", "N", "5", "", true},
      {"hung up at the list", "N", "60", "", false},
      {"hung up in the reminder", "N", "60", "Q", false},
  };
  for (const auto& k : cases) {
    std::filesystem::remove(dir / "LASTON.CHK");
    SetField(general.AskRead, k.ask_read.c_str());
    bulletins[0].read = k.ask_read == "Y" ? "N" : "Y";
    bulletins[0].min_sl = "10";
    dir.Write("DOOR32.SYS", WithLine(WithLine(Sample("synchronet/DOOR32.SYS"), 8, k.sl, "\n"), 4, "Corkwall Test BBS", "\n"));
    const RunResult r = Door({"--drop-file=DOOR32.SYS"}, k.keys);
    EXPECT_EQ(r.status, 0) << k.what;
    EXPECT_EQ(dir.Read("LASTON.CHK"), k.recorded ? "7 " + today.Long() + "\r\n" : "<missing>") << k.what;
  }
  // Without drop-file options the door keeps no record, as before.
  caller.number = "7";
  EXPECT_EQ(Call("R1\r\rQ").status, 0);
  EXPECT_EQ(dir.Read("LASTON.CHK"), "<missing>");
  // The reset program starts the tracking files afresh and leaves the record of visits alone.
  dir.Write("LASTON.CHK", "7 " + today.Long() + "\r\n");
  RunProgram(ProgramPath("CORKRSET"), {.directory = dir.path()});
  EXPECT_EQ(dir.Read("LASTON.CHK"), "7 " + today.Long() + "\r\n");
  EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");
}

TEST_F(DoorDropFile, DropFilesTheDoorCannotUseAreRefusedTouchingNothing) {
  bulletins = {{"Harbour News", "bul/news.txt"}};
  const struct {
    std::string name, content;
    std::string message;
  } cases[] = {
      {"DORINFO1.DEF", Sample("synchronet/DORINFO1.DEF"),
       "DORINFO1.DEF Names No User Number: Use CHAIN.TXT, DOOR.SYS or DOOR32.SYS"},
      {"drop.txt", Sample("wwiv/dorinfo1.def"), "drop.txt Names No User Number: Use CHAIN.TXT, DOOR.SYS or DOOR32.SYS"},
      {"drop.txt", "hello\r\n", "Can't Read drop.txt: Not CHAIN.TXT, DOOR.SYS or DOOR32.SYS"},
      {"door32.sys", WithLine(Sample("enigma/door32.sys"), 5, "0", "\r\n"), "Can't Identify the Caller from door32.sys"},
      {"DOOR.SYS", WithLine(Sample("enigma/DOOR.SYS"), 26, "70000000000", "\r\n"), "Can't Identify the Caller from DOOR.SYS"},
  };
  for (const auto& k : cases) {
    dir.Write(k.name, k.content);
    const RunResult r = Door({"--drop-file=" + dir / k.name}, "Q");
    EXPECT_EQ(r.out, "\0033" + k.message + "!");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(dir.Exists("LASTON.CHK"));
    EXPECT_EQ(dir.Read("BULLETIN.CHK"), "1\r\n");
    std::filesystem::remove(dir / k.name);
  }
  const RunResult gone = Door({"--drop-file=/srv/bbs/node9/DOOR32.SYS"}, "Q");
  EXPECT_EQ(gone.out, "\0033Can't Open DOOR32.SYS!") << "the name, not where the host keeps it";
  EXPECT_EQ(gone.status, 1);
}

TEST_F(DoorDropFile, TheSysopLogIsTheOneGivenOrNone) {
  bulletins = {{"Harbour News", "bul/news.txt"}};
  std::filesystem::create_directories(dir / "logs");
  dir.Write("DOOR32.SYS", Sample("synchronet/DOOR32.SYS"));
  // No log path in DOOR32.SYS and none given: nothing is written anywhere.
  const RunResult quiet = Door({"--drop-file=DOOR32.SYS"}, "R1\r\rQ");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "logs"), {}), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "gfiles"), {}), 0);
  // Given, the entries go there, with the heading and the messages naming what was given.
  caller.bbs = "Harbour Lights BBS";
  const RunResult logged = Door({"--drop-file=DOOR32.SYS", "--sysop-log=" + dir / "logs/corkwall.log",
                                 "--bbs-name=Harbour Lights BBS", "--sysop-name=Old Salt"},
                                "R1\r\rIQ");
  EXPECT_EQ(ReadFile(dir / "logs/corkwall.log"), "\r\n\0032CORKDOOR: \0031NIGHTOWL Read\0033: \0032Harbour News\r\n");
  EXPECT_EQ(logged.out.substr(0, Heading({"Harbour News"}, {false}).size()), Heading({"Harbour News"}, {false}));
  EXPECT_NE(logged.out.find("Old Salt has not installed an introduction."), std::string::npos);
  // Without them: the host's software name in the heading, "The Sysop" in the messages.
  caller.bbs = "Synchronet";
  const RunResult plain = Door({"--drop-file=DOOR32.SYS"}, "IQ");
  EXPECT_EQ(plain.out.substr(0, Heading({"Harbour News"}, {false}).size()), Heading({"Harbour News"}, {false}));
  EXPECT_NE(plain.out.find("The Sysop has not installed an introduction."), std::string::npos);
}

}  // namespace
}  // namespace cork::testing
