/*
 * Tests ReadDropFile on sample drop files from each host, written into a temporary directory under
 * the name that host uses. It then checks format recognition by name, letter case, line ends and
 * content, and command-line overrides. It also covers damaged files, and ParseDropDate's
 * separators, year lengths and century window alongside DoorDate, RecordDate and IsNever. The
 * samples come from the directory that CORKWALL_SAMPLES names.
 */
#include "dropfile/dropfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dropfile/calendar.h"
#include "records.h"
#include "temp_dir.h"

namespace cork {
namespace {

using testing::TempDir;

std::string Sample(const std::string& name) {
  // Opened in binary, so each sample's own line ends reach the reader unchanged. A missing sample
  // fails the check, but the test goes on with empty content.
  std::ifstream in(std::string(CORKWALL_SAMPLES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

DropFile Read(const TempDir& dir, const std::string& name, const std::string& content, Chain& chain,
              DoorOptions options = {}) {
  // options is taken by value, so setting drop_file here leaves the caller's copy as it was.
  dir.Write(name, content);
  options.drop_file = dir / name;
  return ReadDropFile(options, chain);
}

// Every drop file every host writes, read into the caller's values.
TEST(ReadDropFile, EveryHostsFilesGiveTheCallersValues) {
  const struct {
    std::string sample, name;  // the sample and the name the host gives it on disk
    DropKind kind;
    std::int32_t number;
    std::string alias, real_name;
    std::int16_t sl;
    long seconds;
    std::optional<std::string> last_call;
    std::string bbs, sysop, log;
  } cases[] = {
      {"wwiv5-chain.txt", "chain.txt", DropKind::chain_wwiv, 7, "NIGHTOWL", "Ada Byte", 60, 2710, "11/30/26",
       "Harbour Lights BBS", "Old Salt", "/srv/bbs/gfiles/inst-001.log"},
      {"wwiv/door.sys", "door.sys", DropKind::door_sys, 7, "NIGHTOWL", "Ada Byte", 60, 2710, "11/30/26", "System",
       "Old Salt", ""},
      {"wwiv/door32.sys", "door32.sys", DropKind::door32_sys, 7, "NIGHTOWL", "Ada Byte", 60, 2710, std::nullopt, "WWIV",
       "The Sysop", ""},
      {"synchronet/CHAIN.TXT", "CHAIN.TXT", DropKind::chain_synchronet, 7, "NIGHTOWL", "ADA BYTE", 60, 2710, "11/30/26",
       "Harbour Lights BBS", "Old Salt", "/sbbs/node1/node.log"},
      {"synchronet/DOOR.SYS", "DOOR.SYS", DropKind::door_sys, 7, "NIGHTOWL", "Ada Byte", 60, 2710, "11/30/26", "System",
       "Old Salt", ""},
      {"synchronet31/DOOR.SYS", "DOOR.SYS", DropKind::door_sys, 7, "Ada Byte", "Ada Byte", 60, 2710, "11/30/26",
       "System", "The Sysop", ""},
      {"synchronet/DOOR32.SYS", "DOOR32.SYS", DropKind::door32_sys, 7, "NIGHTOWL", "Ada Byte", 60, 2700, std::nullopt,
       "Synchronet", "The Sysop", ""},
      {"mystic/CHAIN.TXT", "CHAIN.TXT", DropKind::chain_mystic, 7, "NIGHTOWL", "Ada Byte", 60, 2700, "11/30/26",
       "Harbour Lights BBS", "Old Salt", ""},
      {"mystic/DOOR.SYS", "DOOR.SYS", DropKind::door_sys, 7, "NIGHTOWL", "Ada Byte", 60, 2700, "11/30/26", "System",
       "Old Salt", ""},
      {"mystic/door32.sys", "door32.sys", DropKind::door32_sys, 7, "NIGHTOWL", "Ada Byte", 60, 2700, std::nullopt,
       "Mystic", "The Sysop", ""},
      {"enigma/DOOR.SYS", "DOOR.SYS", DropKind::door_sys, 1, "sysopcw", "Sam Sysop", 100, 15360, "12/12/26", "System",
       "The Sysop", ""},
      {"enigma/door32.sys", "door32.sys", DropKind::door32_sys, 1, "sysopcw", "Sam Sysop", 100, 546 * 60, std::nullopt,
       "Corkwall Test BBS", "The Sysop", ""},
  };
  TempDir dir;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.sample);
    Chain c;
    const DropFile drop = Read(dir, k.name, Sample(k.sample), c);
    ASSERT_EQ(drop.status, DropStatus::read);
    EXPECT_EQ(drop.kind, k.kind);
    EXPECT_EQ(drop.name, k.name);
    EXPECT_EQ(c.UserNumber, k.number);
    EXPECT_EQ(FieldText(c.UserAlias), k.alias);
    EXPECT_EQ(FieldText(c.UserRealName), k.real_name);
    EXPECT_EQ(c.UserSL, k.sl);
    // Every sample asks for ANSI.
    EXPECT_TRUE(c.ANSI);
    EXPECT_EQ(c.SecondsLeft, k.seconds);
    EXPECT_EQ(drop.last_call, k.last_call);
    EXPECT_EQ(FieldText(c.SysName), k.bbs);
    EXPECT_EQ(FieldText(c.SysSysop), k.sysop);
    EXPECT_EQ(SysopLogPath(c), k.log);
    // Each case's file is removed, so the directory holds only the next sample when it is read.
    std::filesystem::remove(dir / k.name);
  }
}

TEST(ReadDropFile, NameCaseLineEndsAndContentDecideTheFormatTheOptionOverrules) {
  const std::string door32 = Sample("synchronet/DOOR32.SYS");  // LF
  std::string door32_crlf;
  // Builds a CR LF copy of the LF sample, to show that both line ends give the same values.
  for (const char c : door32) door32_crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // A door32.sys name in any letter case, or a DORINFOn.DEF name, decides by itself, even over
  // DOOR32.SYS content. An unfamiliar name is decided by content, and a format other than
  // automatic wins over both.
  const struct {
    std::string name, content;
    DropFormat format;
    DropKind kind;
  } cases[] = {
      {"door32.sys", door32_crlf, DropFormat::automatic, DropKind::door32_sys},
      {"Door32.Sys", door32, DropFormat::automatic, DropKind::door32_sys},
      {"node1.drop", door32_crlf, DropFormat::automatic, DropKind::door32_sys},  // by content
      {"node1.drop", Sample("enigma/DOOR.SYS"), DropFormat::automatic, DropKind::door_sys},
      {"node1.drop", Sample("synchronet31/DOOR.SYS"), DropFormat::automatic, DropKind::door_sys},
      {"node1.drop", Sample("wwiv5-chain.txt"), DropFormat::automatic, DropKind::chain_wwiv},
      {"node1.drop", Sample("mystic/CHAIN.TXT"), DropFormat::automatic, DropKind::chain_mystic},
      {"node1.drop", Sample("wwiv/dorinfo1.def"), DropFormat::automatic, DropKind::dorinfo},
      {"DORINFO3.DEF", door32, DropFormat::automatic, DropKind::dorinfo},
      {"node1.drop", "hello\nworld\n", DropFormat::automatic, DropKind::unknown},
      {"chain.txt", Sample("synchronet/CHAIN.TXT"), DropFormat::automatic, DropKind::chain_synchronet},
      {"CHAIN.TXT", door32, DropFormat::door32_sys, DropKind::door32_sys},  // the sysop's word wins
      {"drop", Sample("mystic/DOOR.SYS"), DropFormat::door_sys, DropKind::door_sys},
  };
  TempDir dir;
  for (const auto& k : cases) {
    Chain c;
    DoorOptions options;
    options.format = k.format;
    const DropFile drop = Read(dir, k.name, k.content, c, options);
    EXPECT_EQ(drop.kind, k.kind) << k.name;
    // Only DOOR32.SYS results are checked for values. An alias of exactly NIGHTOWL from the CR LF
    // copy shows the carriage return was trimmed.
    if (k.kind == DropKind::door32_sys) {
      EXPECT_EQ(c.UserNumber, 7) << k.name;
      EXPECT_EQ(FieldText(c.UserAlias), "NIGHTOWL") << "no carriage return left in a value";
    }
    std::filesystem::remove(dir / k.name);
  }
  Chain c;
  DoorOptions options;
  // A path in a directory that does not exist gives cannot_open.
  options.drop_file = dir / "nowhere/DOOR32.SYS";
  EXPECT_EQ(ReadDropFile(options, c).status, DropStatus::cannot_open);
}

TEST(ReadDropFile, CommandLineValuesWinAndFillWhatAFormatLacks) {
  TempDir dir;
  DoorOptions options;
  options.bbs_name = "Harbour Lights BBS";
  options.sysop_name = "Old Salt";
  options.sysop_log = "/srv/sbbs/logs/corkwall.log";
  // Uses one file for each of the three format readers. The options replace the names and the log
  // whatever each file gives or lacks.
  for (const std::string sample : {"enigma/DOOR.SYS", "synchronet/CHAIN.TXT", "mystic/door32.sys"}) {
    Chain c;
    const std::string name = sample.substr(sample.find('/') + 1);
    ASSERT_EQ(Read(dir, name, Sample(sample), c, options).status, DropStatus::read);
    EXPECT_EQ(FieldText(c.SysName), "Harbour Lights BBS") << sample;
    EXPECT_EQ(FieldText(c.SysSysop), "Old Salt") << sample;
    EXPECT_EQ(SysopLogPath(c), "/srv/sbbs/logs/corkwall.log") << sample;
  }
}

TEST(ReadDropFile, DamagedFilesGiveEmptyOrCutValuesNeverMore) {
  TempDir dir;
  // A DOOR.SYS that ends early, huge and negative counts, an unknown emulation.
  Chain c;
  Read(dir, "DOOR.SYS", "COM1:\n" + std::string(15, '\n') + "01/02/03\n99999999999999999999\n-5", c);
  EXPECT_EQ(c.UserNumber, 0);
  // The oversized seconds count comes out as 1000000.
  EXPECT_EQ(c.SecondsLeft, 1000000);
  EXPECT_FALSE(c.ANSI);
  Read(dir, "door32.sys", "2\n-1\n1\nX\n12\n" + std::string(5000, 'R') + "\n\n300\n-9999999999\nx\n", c);
  EXPECT_EQ(c.UserNumber, 12);
  // The stored real name is cut to 49 characters.
  EXPECT_EQ(FieldText(c.UserAlias), std::string(49, 'R')) << "the real name stands in for a missing alias";
  // The negative minutes come out as -60000000, the same as -1000000 minutes times 60.
  EXPECT_EQ(c.SecondsLeft, -60000000) << "no limit, and no overflow";
  EXPECT_FALSE(c.ANSI);
  EXPECT_EQ(c.UserSL, 300);
}

TEST(ParseDropDate, SeparatorsYearsAndCenturies) {
  // With today in 2026, two-digit years fall in 1946 to 2045: "45" gives 2045 and "46" gives 1946.
  const CalendarDate today{2026, 12, 13};
  const struct {
    std::string_view text;
    std::optional<CalendarDate> date;
  } cases[] = {
      {"11/30/26", CalendarDate{2026, 11, 30}}, {"11-30-26", CalendarDate{2026, 11, 30}},
      {"11/30/2026", CalendarDate{2026, 11, 30}}, {" 1-2-2027 ", CalendarDate{2027, 1, 2}},
      {"01-01-1971", CalendarDate{1971, 1, 1}}, {"01/01/71", CalendarDate{1971, 1, 1}},
      {"12/31/99", CalendarDate{1999, 12, 31}}, {"06/01/45", CalendarDate{2045, 6, 1}},
      {"06/01/46", CalendarDate{1946, 6, 1}},   {"02/29/24", CalendarDate{2024, 2, 29}},
      {"02/29/25", std::nullopt},               {"13/01/26", std::nullopt},
      {"00/00/00", std::nullopt},               {"11/30-26", std::nullopt},
      {"11/30/226", std::nullopt},              {"Never.", std::nullopt},
      {"", std::nullopt},                       {"11/30/26x", std::nullopt},
  };
  // 02/29 exists in 2024 but not in 2025. Month 0, mixed separators, three-digit years, "Never.",
  // an empty text and trailing text all give nothing.
  for (const auto& k : cases) EXPECT_EQ(ParseDropDate(k.text, today), k.date) << '"' << k.text << '"';
  // DoorDate drops the century; RecordDate keeps it.
  EXPECT_EQ(DoorDate({2027, 1, 2}), "01/02/27");
  EXPECT_EQ(RecordDate({2027, 1, 2}), "01/02/2027");
  EXPECT_TRUE(IsNever("Never."));
  EXPECT_TRUE(IsNever("Never"));
  // IsNever matches only the capitalised words.
  EXPECT_FALSE(IsNever("never"));
}

}  // namespace
}  // namespace cork
