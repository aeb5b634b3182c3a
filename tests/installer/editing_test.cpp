// CORKINST's editing screens: the general settings form and the bulletin list (add, modify,
// delete, list), read back from the pseudo-terminal and from the files saved afterwards.
#include "installer_fixture.h"

namespace cork::testing {
namespace {

std::string Field(const char* text, int width) { return text + std::string(width - std::string(text).size(), ' '); }

TEST_F(InstallerTest, GeneralFormShowsTheSettingsAndEnterThroughKeepsThem) {
  Start();  // first run: the defaults
  Type("g");
  See("Ask User If They Wish to View the Bulletins?");
  const PtyScreen& s = *screen;
  // Window rows 5-22, columns 3-77: double frame in light blue, interior white on blue.
  EXPECT_EQ(s.Text(5, 3, 2), "╔═");
  EXPECT_EQ(s.Attr(5, 3), 0x19);
  EXPECT_EQ(s.Text(22, 77, 1), "╝");
  const struct {
    int row, col;
    const char* text;
    int attr;
  } texts[] = {
      {7, 18, "Ask User If They Wish to View the Bulletins?", 0x1F},
      {9, 29, "Write to the Sysop Log?", 0x1F},
      {11, 35, "Use Intro? ", 0x1F},
      {13, 30, "Intro Path and Name:", 0x1F},
      {14, 13, "DO NOT Include the File Extension. Corkwall will assume", 0x13},
      {15, 20, "Either .ANS or .ASC. .ANS is the Default", 0x13},
      {16, 28, "i.e. C:\\WWIV\\GFILES\\INTRO", 0x13},
      {19, 33, "Date of Intro:", 0x1F},
      // The fields, white on green over their whole width.
      {7, 63, "Y", 0x2F},
      {9, 53, "Y", 0x2F},
      {11, 46, "Y", 0x2F},
      {17, 21, "C:\\WWIV\\CORKHOME\\BULINTRO               ", 0x2F},
      {20, 36, "01/01/91", 0x2F},
  };
  for (const auto& t : texts) {
    const int length = static_cast<int>(std::string(t.text).size());
    EXPECT_EQ(s.Text(t.row, t.col, length), t.text);
    EXPECT_EQ(s.Attr(t.row, t.col), t.attr) << t.text;
    EXPECT_EQ(s.Attr(t.row, t.col + length - 1), t.attr) << t.text;
  }
  EXPECT_EQ(s.Attr(17, 61), 0x1F);  // just past the path field
  // The shadow, over the backdrop's shades.
  EXPECT_EQ(s.Attr(10, 78), 0x08);
  EXPECT_EQ(s.Char(10, 79), U'▒');
  EXPECT_EQ(s.Attr(23, 5), 0x08);
  EXPECT_EQ(s.Attr(23, 4), 0x13);
  Esc();  // a form cannot be cancelled
  Type("\r\r\r\r\r");
  See("Is this information correct?");
  // The confirmation box: rows 9-13, columns 24-56, white on cyan, with its shadow.
  EXPECT_EQ(s.Text(9, 24, 1), "┌");
  EXPECT_EQ(s.Text(11, 25, 29), " Is this information correct?");
  EXPECT_EQ(s.Attr(11, 26), 0x3F);
  EXPECT_EQ(s.Attr(12, 57), 0x08);
  EXPECT_EQ(s.Attr(14, 26), 0x08);
  Esc();
  Click(11, 30);  // the left button is Enter: the default, Y
  ASSERT_TRUE(WaitMenu(kGeneral)) << s.Dump();
  const Config saved = SaveAndLoad();
  const GenInfoRec defaults = DefaultGenInfo();
  EXPECT_EQ(Bytes(&saved.GenInfo, sizeof saved.GenInfo), Bytes(&defaults, sizeof defaults));
}

TEST_F(InstallerTest, GeneralFormTakesWhatIsTypedAndComesBackOnNo) {
  Start();
  Type("G");
  See("Date of Intro:");
  Type("n");   // shown and stored as N; the field is full, so on to the next
  Type(" ");   // a blank empties the sysop-log flag
  Type("x5");  // refused by "<YN>"
  Type("\r");
  Type("c:\\bbs\\intro");
  for (int i = 0; i < 13; ++i) screen->Key("kdch1");  // Del: the rest of the old path goes
  Type("\r12/25/26\r");
  See("Is this information correct?");
  Type("x");  // not a choice
  Type("N");
  // The form again, with what was typed.
  ASSERT_TRUE(screen->WaitUntil([&] { return !screen->Contains("Is this information correct?"); }));
  EXPECT_EQ(screen->Text(7, 63, 1), "N");
  EXPECT_EQ(screen->Text(9, 53, 1), " ");
  EXPECT_EQ(screen->Text(11, 46, 1), "Y");
  EXPECT_EQ(screen->Text(17, 21, 40), Field("C:\\BBS\\INTRO", 40));
  EXPECT_EQ(screen->Text(20, 36, 8), "12/25/26");
  Type("\r\r\r\r\r");
  See("Is this information correct?");
  Type("y");
  ASSERT_TRUE(WaitMenu(kGeneral)) << screen->Dump();
  const Config saved = SaveAndLoad();
  EXPECT_EQ(FieldText(saved.GenInfo.AskRead), "N");
  EXPECT_EQ(FieldText(saved.GenInfo.WriteLog), "");
  EXPECT_EQ(FieldText(saved.GenInfo.UseIntro), "Y");
  EXPECT_EQ(FieldText(saved.GenInfo.IntroName), "C:\\BBS\\INTRO");
  EXPECT_EQ(FieldText(saved.GenInfo.IntroDate), "12/25/26");
  EXPECT_EQ(saved.colors.NameClr, 3);  // the colours are not the form's
}

TEST_F(InstallerTest, AddAppendsABulletinThatListShows) {
  Start();
  Type("a");
  See("Require All Users to Read?:");
  const PtyScreen& s = *screen;
  const struct {
    int row, col, width;
  } fields[] = {{8, 11, 60}, {11, 21, 40}, {14, 23, 3}, {14, 56, 3}, {17, 36, 8}, {20, 39, 1}};
  for (const auto& f : fields) {
    EXPECT_EQ(s.Text(f.row, f.col, f.width), std::string(f.width, ' '));
    EXPECT_EQ(s.Attr(f.row, f.col), 0x2F) << f.row << "," << f.col;
    EXPECT_EQ(s.Attr(f.row, f.col + f.width - 1), 0x2F) << f.row << "," << f.col;
    EXPECT_EQ(s.Attr(f.row, f.col + f.width), 0x1F) << f.row << "," << f.col;
  }
  EXPECT_EQ(s.Text(7, 33, 15), "Bulletin Title:");
  EXPECT_EQ(s.Text(10, 34, 13), "Bulletin Path");
  EXPECT_EQ(s.Text(13, 16, 19), "Minimum SL to Read:");
  EXPECT_EQ(s.Text(13, 49, 19), "Maximum SL to Read:");
  EXPECT_EQ(s.Text(16, 32, 17), "Date of Bulletin:");
  EXPECT_EQ(s.Text(19, 27, 27), "Require All Users to Read?:");
  // A first try, refused at the confirmation: the form comes back empty.
  Type("Wrong\r\r\r\r\r\r");
  See("Is this information correct?");
  Type("n");
  ASSERT_TRUE(screen->WaitUntil([&] { return !screen->Contains("Is this information correct?"); }));
  EXPECT_EQ(s.Text(8, 11, 5), "     ");
  Type("sYSOP's news\rbul1.txt\r1x0\r255");  // the maximum is full: on to the date
  Type("apr 6th\ry\r");
  See("Is this information correct?");
  Type("\r");  // Enter stands for Y
  ASSERT_TRUE(WaitMenu(kAdd)) << s.Dump();

  Type("l");
  See("Bulletin #20:");
  EXPECT_EQ(s.Text(1, 3, 12), "Bulletin #1:");
  EXPECT_EQ(s.Attr(1, 3), 0x1E);
  EXPECT_EQ(s.Text(1, 17, 12), "sYSOP's news");
  EXPECT_EQ(s.Attr(1, 17), 0x1F);
  EXPECT_EQ(s.Text(2, 17, 18), "||| Not In Use |||");
  EXPECT_EQ(s.Attr(2, 17), 0x10);
  EXPECT_EQ(s.Text(20, 3, 13), "Bulletin #20:");
  EXPECT_EQ(s.Text(22, 30, 3), "╒══");
  EXPECT_EQ(s.Text(24, 50, 1), "╛");
  EXPECT_EQ(s.Attr(22, 30), 0x1F);
  EXPECT_EQ(s.Text(23, 35, 11), "Press a Key");
  EXPECT_EQ(s.Attr(23, 35), 0x1E);
  EXPECT_EQ(s.Attr(0, 0), 0x13);
  Esc();  // any key turns the page, Esc too
  See("Bulletin #21:");
  EXPECT_EQ(s.Text(1, 3, 13), "Bulletin #21:");
  EXPECT_EQ(s.Text(20, 3, 13), "Bulletin #40:");
  EXPECT_EQ(s.Text(20, 17, 18), "||| Not In Use |||");
  EXPECT_FALSE(s.Contains("sYSOP"));
  Type(" ");
  ASSERT_TRUE(WaitMenu(kList)) << s.Dump();

  const Config saved = SaveAndLoad();
  EXPECT_EQ(saved.TopBul, 1);
  const BulletinRec& b = saved.BulData[0];
  EXPECT_EQ(b.BulNumber.get(), 1);
  EXPECT_EQ(FieldText(b.BulTitle), "sYSOP's news");  // Add keeps the title as typed
  EXPECT_EQ(FieldText(b.BulPath), "BUL1.TXT");
  EXPECT_EQ(FieldText(b.MinBulSL), "10");
  EXPECT_EQ(FieldText(b.MaxBulSL), "255");
  EXPECT_EQ(FieldText(b.BulDate), "Apr 6th");
  EXPECT_EQ(FieldText(b.BulRead), "Y");
}

TEST_F(InstallerTest, ModifyEditsInPlaceAndRightAlignsTheLevels) {
  Config config = ThreeBulletins();
  SetField(config.BulData[1].MinBulSL, "5");
  config.BulData[1].BulNumber.set(7);
  WriteFiles(config);
  Start();
  // Numbers outside 1-3, or none, return to the menu at once.
  for (const char* typed : {"4\r", "0\r", "\r", " \r"}) {
    Type("m");
    See("Please Choose Bulletin (1-3)");
    EXPECT_EQ(screen->Text(15, 26, 28), "Please Choose Bulletin (1-3)");
    EXPECT_EQ(screen->Attr(16, 40), 0x2F);
    EXPECT_EQ(screen->Attr(16, 41), 0x2F);
    EXPECT_EQ(screen->Attr(16, 42), 0x1F);
    Type(typed);
    ASSERT_TRUE(WaitMenu(kModify)) << typed << "\n" << screen->Dump();
  }
  Type("M");
  See("Please Choose Bulletin (1-3)");
  Type("2\r");
  See("Require All Users to Read?:");
  EXPECT_EQ(screen->Text(8, 11, 60), Field("Rules", 60));
  EXPECT_EQ(screen->Text(14, 23, 3), "  5");
  EXPECT_EQ(screen->Text(14, 56, 3), "255");
  EXPECT_EQ(screen->Text(20, 39, 1), "N");
  Type("\r\r\r\r\r\r");
  See("Is this information correct?");
  Type("Y");
  ASSERT_TRUE(WaitMenu(kModify)) << screen->Dump();
  // Again, typing over the title (mixed case) and the minimum.
  Type("m");
  See("Please Choose Bulletin (1-3)");
  Type("3\r");
  See("Require All Users to Read?:");
  Type("tHE fILE aREA\r\r20\r\r\ry\r");
  See("Is this information correct?");
  Type("y");
  ASSERT_TRUE(WaitMenu(kModify)) << screen->Dump();

  const Config saved = SaveAndLoad();
  EXPECT_EQ(saved.TopBul, 3);
  const BulletinRec& b = saved.BulData[1];
  EXPECT_EQ(b.BulNumber.get(), 7);
  EXPECT_EQ(FieldText(b.BulTitle), "Rules");
  EXPECT_EQ(FieldText(b.BulPath), "BUL2.TXT");
  EXPECT_EQ(FieldText(b.MinBulSL), "  5");
  EXPECT_EQ(FieldText(b.MaxBulSL), "255");
  EXPECT_EQ(FieldText(b.BulDate), "04/06/91");
  EXPECT_EQ(FieldText(b.BulRead), "N");
  const BulletinRec& c = saved.BulData[2];
  EXPECT_EQ(FieldText(c.BulTitle), "The File Area");
  EXPECT_EQ(FieldText(c.MinBulSL), " 20");
  EXPECT_EQ(FieldText(c.BulRead), "Y");
  EXPECT_EQ(FieldText(saved.BulData[0].BulTitle), "System News");
}

TEST_F(InstallerTest, LevelsTypedOverAreWhatStandsWhicheverKeyLeavesAndCtrlKClears) {
  Config config = ThreeBulletins();
  SetField(config.BulData[0].MinBulSL, "100");
  WriteFiles(config);
  Start();
  Type("m");
  See("Please Choose Bulletin (1-3)");
  Type("1\r");
  See("Require All Users to Read?:");
  Type("\r\r");  // to the minimum, "100"
  Type("7");
  screen->Key("kcud1");  // Down, to the date: the minimum is 7, not 700
  EXPECT_TRUE(WaitShown([&] { return screen->Text(14, 23, 3) == "  7"; })) << screen->Dump();
  screen->Key("kcuu1");  // Up, back to the minimum
  Type("\t");            // Tab, to the maximum, "255"
  Type("3");
  screen->Key("kcbt");   // Shift-Tab, back to the minimum: the maximum is 3
  EXPECT_TRUE(WaitShown([&] { return screen->Text(14, 56, 3) == "  3"; })) << screen->Dump();
  screen->Key("kcuu1");  // Up, to the path "BUL1.TXT"
  screen->Key("kcuf1");
  screen->Key("kcuf1");
  screen->Key("kcuf1");
  Type("\v");            // Ctrl-K: "BUL" stays
  Type("x");
  EXPECT_TRUE(WaitShown([&] { return screen->Text(11, 21, 8) == "BULX    "; })) << screen->Dump();
  screen->Key("kcuu1");  // the title: Ctrl-K at its start empties it
  Type("\vNews");
  Type("\n");            // Ctrl-Enter: done
  See("Is this information correct?");
  Type("Y");
  ASSERT_TRUE(WaitMenu(kModify)) << screen->Dump();
  // Ctrl-Enter straight after typing over a level.
  Type("m");
  See("Please Choose Bulletin (1-3)");
  Type("2\r");
  See("Require All Users to Read?:");
  Type("\r\r\t8\n");
  See("Is this information correct?");
  Type("Y");
  ASSERT_TRUE(WaitMenu(kModify)) << screen->Dump();

  const Config saved = SaveAndLoad();
  const BulletinRec& b = saved.BulData[0];
  EXPECT_EQ(FieldText(b.BulTitle), "News");
  EXPECT_EQ(FieldText(b.BulPath), "BULX");
  EXPECT_EQ(FieldText(b.MinBulSL), "  7");
  EXPECT_EQ(FieldText(b.MaxBulSL), "  3");
  EXPECT_EQ(FieldText(saved.BulData[1].MinBulSL), " 10");
  EXPECT_EQ(FieldText(saved.BulData[1].MaxBulSL), "  8");
}

TEST_F(InstallerTest, DeleteClosesTheGapAfterAYes) {
  Config config = ThreeBulletins();
  SetField(config.BulData[3].BulTitle, "left over");
  WriteFiles(config);
  Start();
  for (const char* answer : {"n\r", "\r", "N\r"}) {
    Type("d");
    See("Delete Which Bulletin (1-3):");
    Type("2\r");
    See("Delete Bulletin #2?");
    Type(answer);
    ASSERT_TRUE(WaitMenu(kDelete)) << answer << "\n" << screen->Dump();
  }
  Type("d");
  See("Delete Which Bulletin (1-3):");
  Type("2\r");
  See("Delete Bulletin #2?");
  const PtyScreen& s = *screen;
  // The delete window: rows 10-14, columns 5-75, white on red, with its shadow.
  EXPECT_EQ(s.Text(10, 5, 2), "╔═");
  EXPECT_EQ(s.Text(11, 31, 19), "Delete Bulletin #2?");
  EXPECT_EQ(s.Text(12, 38, 5), "Rules");
  for (const auto& [row, col] : {std::pair{10, 5}, {11, 31}, {12, 38}, {14, 75}, {12, 6}})
    EXPECT_EQ(s.Attr(row, col), 0x4F) << row << "," << col;
  EXPECT_EQ(s.Attr(13, 41), 0x2F);  // the answer field
  EXPECT_EQ(s.Attr(13, 42), 0x4F);
  EXPECT_EQ(s.Attr(15, 77), 0x08);
  EXPECT_EQ(s.Attr(11, 76), 0x08);
  Type("y\r");
  See("Bulletin #2 Has Been Deleted.");
  EXPECT_EQ(s.Text(12, 35, 11), "Press a Key");
  EXPECT_EQ(s.Text(10, 5, 1), " ");  // the frame is blanked
  EXPECT_EQ(s.Attr(10, 5), 0x4F);
  EXPECT_EQ(s.Attr(15, 77), 0x08);  // the shadow stays
  Type("q");
  ASSERT_TRUE(WaitMenu(kDelete)) << s.Dump();

  const Config saved = SaveAndLoad();
  EXPECT_EQ(saved.TopBul, 2);
  EXPECT_EQ(FieldText(saved.BulData[0].BulTitle), "System News");
  EXPECT_EQ(FieldText(saved.BulData[1].BulTitle), "Files");
  EXPECT_EQ(saved.BulData[1].BulNumber.get(), 3);
  EXPECT_EQ(FieldText(saved.BulData[2].BulTitle), "left over");  // the free slot behind came forward
}

TEST_F(InstallerTest, EmptyListGetsTheNoBulletinNoticeForModifyAndDelete) {
  Start();
  for (const char key : {'m', 'd'}) {
    Type(std::string(1, key));
    See("There are currently No Bulletins avialable.");
    EXPECT_EQ(screen->Text(11, 19, 43), "There are currently No Bulletins avialable.");
    EXPECT_EQ(screen->Attr(11, 19), 0x1F);
    EXPECT_EQ(screen->Text(12, 20, 40), "Please select Add Bulletin from the main");
    EXPECT_EQ(screen->Text(13, 27, 26), "menu to create a bulletin.");
    EXPECT_EQ(screen->Text(14, 31, 19), ">>> Press a Key <<<");
    EXPECT_EQ(screen->Attr(14, 31), 0x1E);
    EXPECT_EQ(screen->Attr(10, 10), 0x13);
    EXPECT_EQ(screen->Attr(15, 70), 0x13);
    EXPECT_NE(screen->Attr(16, 71), 0x08);  // no shadow
    Type("x");
    ASSERT_TRUE(WaitMenu(key == 'm' ? kModify : kDelete)) << screen->Dump();
  }
  Type("e");
  EXPECT_EQ(Exit(), 0);
}

TEST_F(InstallerTest, FullListRefusesAddAndDeleteClearsTheLastSlot) {
  Config config = ThreeBulletins();
  for (int i = 0; i < 40; ++i) {
    SetField(config.BulData[i].BulTitle, "Bulletin " + std::to_string(i + 1));
    config.BulData[i].BulNumber.set(static_cast<std::int16_t>(i + 1));
  }
  config.TopBul = 40;
  WriteFiles(config);
  Start();
  Type("a");
  See(">>> Press a Key <<<");
  EXPECT_TRUE(screen->Contains("There are already 40 Bulletins")) << screen->Dump();
  Type("\r");
  ASSERT_TRUE(WaitMenu(kAdd));
  Type("d");
  See("Delete Which Bulletin (1-40):");
  Type("40\r");
  See("Delete Bulletin #40?");
  Type("Y\r");
  See("Bulletin #40 Has Been Deleted.");
  Type("\r");
  ASSERT_TRUE(WaitMenu(kDelete));
  const Config saved = SaveAndLoad();
  EXPECT_EQ(saved.TopBul, 39);
  EXPECT_EQ(FieldText(saved.BulData[38].BulTitle), "Bulletin 39");
  const BulletinRec zero{};
  EXPECT_EQ(Bytes(&saved.BulData[39], sizeof zero), Bytes(&zero, sizeof zero));
}

}  // namespace
}  // namespace cork::testing
