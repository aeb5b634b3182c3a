// What the sysop sets up in CORKINST is what the caller sees in CORKDOOR: three bulletins added
// (one compulsory, one out of the caller's reach), one deleted, colours and general settings
// changed, saved, then a call through the real door on the same directory.
#include "colors.h"
#include "installer_fixture.h"
#include "process.h"

namespace cork::testing {
namespace {

// A WWIV drop file: caller 5 "TESTER", last on 01/01/91, security level 50, ANSI on.
std::string ChainTxt() {
  const char* lines[30] = {"5",  "TESTER", "Test Caller", "", "30", "M", "0", "01/01/91", "80", "25",
                           "50", "0",      "0",           "1", "1",  "0", "", "",         "SYSOP.LOG", "38400",
                           "1",  "Corkwall Test BBS", "The Sysop", "0", "0", "0", "0", "0", "0", "8N1"};
  std::string chain;
  for (const char* line : lines) chain += std::string(line) + "\r\n";
  return chain;
}

TEST_F(InstallerTest, WhatTheSysopSetsUpIsWhatTheCallerSees) {
  Start();  // first run
  const auto add = [&](std::string_view keys) {
    Type("a");
    See("Require All Users to Read?:");
    Type(keys);
    See("Is this information correct?");
    Type("y");
    ASSERT_TRUE(WaitMenu(kAdd)) << screen->Dump();
  };
  // Title, path, levels, date (full, so on to the flag), flag, Enter.
  add("Old Stuff\rold.txt\r0\r255" "01/01/91" "n\r");
  add("System News\rnews.txt\r10\r255" "04/06/91" "y\r");
  add("Sysop Only\rsysop.txt\r200" "255" "04/06/91" "n\r");

  Type("d");
  See("Delete Which Bulletin (1-3):");
  Type("1\r");
  See("Delete Bulletin #1?");
  Type("y\r");
  See("Bulletin #1 Has Been Deleted.");
  Type(" ");
  ASSERT_TRUE(WaitMenu(kDelete));

  Type("c");
  See("Q] QUIT");
  Type("a");  // BBS name: 3 to 6
  See("Use Right");
  Right();
  Right();
  Right();
  Type("\rf");  // titles: 4 to 2
  See("Use Right");
  Left();
  Left();
  Type("\rq");
  ASSERT_TRUE(WaitMenu(kColor)) << screen->Dump();

  Type("g");  // no view question, no sysop log, no intro
  See("Date of Intro:");
  Type("nnn\r\r");
  See("Is this information correct?");
  Type("y");
  ASSERT_TRUE(WaitMenu(kGeneral));
  Type("s");
  ASSERT_EQ(Exit(), 0);

  dir.Write("CHAIN.TXT", ChainTxt());
  // The caller hangs up at the command prompt.
  const RunResult call = RunProgram(ProgramPath("CORKDOOR"), {.directory = dir.path(), .input = ""});
  ASSERT_FALSE(call.timed_out);
  const std::string name(ColorSequence(6)), title(ColorSequence(2)), high(ColorSequence(5));
  // The heading in the BBS-name colour.
  EXPECT_NE(call.out.find(name + "Corkwall Test BBS Bulletins"), std::string::npos) << call.out;
  // One bulletin for this caller: the compulsory one, number 1 in the title colour and marked.
  EXPECT_NE(call.out.find(title + "System News" + high + "*"), std::string::npos) << call.out;
  EXPECT_NE(call.out.find(high + "1"), std::string::npos);
  EXPECT_EQ(call.out.find(high + "2"), std::string::npos);
  EXPECT_EQ(call.out.find("Old Stuff"), std::string::npos);   // deleted
  EXPECT_EQ(call.out.find("Sysop Only"), std::string::npos);  // above the caller's level
  EXPECT_EQ(call.out.find("Do You Wish to View the Bulletins?"), std::string::npos);
  EXPECT_EQ(call.out.find("Bulletin News Not Updated"), std::string::npos);
  EXPECT_NE(call.out.find("Must Read"), std::string::npos);
  EXPECT_NE(call.out.find("Please Choose"), std::string::npos);
  EXPECT_FALSE(dir.Exists("SYSOP.LOG"));
}

}  // namespace
}  // namespace cork::testing
