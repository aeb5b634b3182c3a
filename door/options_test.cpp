// The door's command line.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cork {
namespace {

// Prepends the program name, since getopt_long starts at argv[1], and ends argv with a null
// pointer. The pointers point into words, which lives until ParseOptions returns.
ParsedOptions Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "CORKDOOR");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return ParseOptions(static_cast<int>(words.size()), argv.data());
}

TEST(OptionsTest, NoArgumentsIsAnOrdinaryCall) {
  // With no words, every field keeps its default and the status is run.
  const ParsedOptions p = Parse({});
  ASSERT_EQ(p.status, ParseStatus::run);
  EXPECT_EQ(p.options.drop_file, "");
  EXPECT_EQ(p.options.format, DropFormat::automatic);
  EXPECT_EQ(p.options.last_call, LastCallSource::automatic);
  EXPECT_EQ(p.options.idle_seconds, kDefaultIdleSeconds);
  EXPECT_EQ(p.options.bbs_name, "");
  EXPECT_EQ(p.options.sysop_log, "");
}

TEST(OptionsTest, EveryOptionInBothSpellings) {
  // Mixes "--name=value" with "--name value" so that both spellings are shown to reach the same
  // fields.
  const ParsedOptions p = Parse({"--drop-file=/t/door32.sys", "--format", "door32.sys", "--last-call=record",
                                 "--idle", "90", "--bbs-name=Harbour Lights", "--sysop-name", "Old Salt",
                                 "--sysop-log=/var/log/bbs.log"});
  ASSERT_EQ(p.status, ParseStatus::run) << p.message;
  EXPECT_EQ(p.options.drop_file, "/t/door32.sys");
  EXPECT_EQ(p.options.format, DropFormat::door32_sys);
  EXPECT_EQ(p.options.last_call, LastCallSource::record);
  EXPECT_EQ(p.options.idle_seconds, 90);
  EXPECT_EQ(p.options.bbs_name, "Harbour Lights");
  EXPECT_EQ(p.options.sysop_name, "Old Salt");
  EXPECT_EQ(p.options.sysop_log, "/var/log/bbs.log");
  EXPECT_EQ(Parse({"--idle=off"}).options.idle_seconds, 0);
  EXPECT_EQ(Parse({"--format=door.sys"}).options.format, DropFormat::door_sys);
  EXPECT_EQ(Parse({"--format=chain.txt"}).options.format, DropFormat::chain_txt);
  EXPECT_EQ(Parse({"--last-call=drop-file"}).options.last_call, LastCallSource::drop_file);
  EXPECT_EQ(Parse({"--help"}).status, ParseStatus::help);
}

TEST(OptionsTest, MistakesAreRefused) {
  // Each case is refused for its own reason: a negative, suffixed, empty or over-a-day idle value,
  // an unknown format or last-call word, a drop-file option with no value, an unknown long option,
  // a stray word, and a short option where none exist.
  const std::vector<std::vector<std::string>> bad = {
      {"--idle=-1"}, {"--idle=5m"}, {"--idle="}, {"--idle=86401"}, {"--format=dorinfo1.def"},
      {"--last-call=yesterday"}, {"--drop-file"}, {"--colour=1"}, {"CHAIN.TXT"}, {"-x"},
  };
  for (const auto& words : bad) {
    const ParsedOptions p = Parse(words);
    EXPECT_EQ(p.status, ParseStatus::bad) << words[0];
    // Every refusal must also say what was wrong, since main prints that message.
    EXPECT_FALSE(p.message.empty()) << words[0];
  }
}

}  // namespace
}  // namespace cork
