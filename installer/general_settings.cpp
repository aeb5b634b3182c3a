// General Installation (GenInstal): the general settings form (view question, sysop log, intro
// use, intro path and date). GenInfo changes only when the sysop confirms the form.
#include "installer.h"
#include "screen/input.h"
#include "screen/terminal.h"
#include "screen/window.h"

namespace cork::inst {

using screen::Conversion;
using screen::StartMode;

void GenInstal(Config& config) {
  GenInfoRec& g = config.GenInfo;
  // Each buffer is one byte longer than its field's mask (2 for a Y/N answer, 41 for 40
  // characters, 9 for 8), because AddField cuts a field to its buffer's size less one to leave
  // room for the terminator.
  char AskRead[2], WriteLog[2], UseIntro[2], IntroName[41], IntroDate[9];
  // The stored values go into the buffers first, so that every field, added with
  // StartMode::current, opens showing what is configured now.
  SetField(AskRead, FieldText(g.AskRead));
  SetField(WriteLog, FieldText(g.WriteLog));
  SetField(UseIntro, FieldText(g.UseIntro));
  SetField(IntroName, FieldText(g.IntroName));
  SetField(IntroDate, FieldText(g.IntroDate));

  screen::ShowCursor(true);
  screen::OpenWindow(5, 3, 22, 77, screen::kDouble, 0x19, 0x1F);
  screen::DoShadow();
  // The form is rebuilt on each pass, but the buffers keep what was typed, so a refused
  // confirmation shows the last edits again rather than the stored values.
  do {
    screen::Form form;
    screen::CenterText(1, 0x1F, "Ask User If They Wish to View the Bulletins?");
    // Typing runs Convert before the mask check, so a lower-case y becomes Y and passes "<YN>"; a
    // space also passes any mask, so the answer can be left blank.
    screen::AddField(form, 1, 59, AskRead, sizeof AskRead, "<YN>", Conversion::upper, StartMode::current);
    screen::CenterText(3, 0x1F, "Write to the Sysop Log?");
    screen::AddField(form, 3, 49, WriteLog, sizeof WriteLog, "<YN>", Conversion::upper, StartMode::current);
    screen::CenterText(5, 0x1F, "Use Intro? ");
    screen::AddField(form, 5, 42, UseIntro, sizeof UseIntro, "<YN>", Conversion::upper, StartMode::current);
    screen::CenterText(7, 0x1F, "Intro Path and Name:");
    screen::CenterText(8, 0x13, "DO NOT Include the File Extension. Corkwall will assume");
    screen::CenterText(9, 0x13, "Either .ANS or .ASC. .ANS is the Default");
    screen::CenterText(10, 0x13, "i.e. C:\\WWIV\\GFILES\\INTRO");
    screen::AddField(form, 11, 17, IntroName, sizeof IntroName, std::string(40, '*'), Conversion::upper,
                     StartMode::current);
    screen::CenterText(13, 0x1F, "Date of Intro:");
    screen::AddField(form, 14, 32, IntroDate, sizeof IntroDate, "********", Conversion::upper, StartMode::current);
    screen::ReadForm(form);
  } while (!screen::ConfirmInformation());

  // The fields come back padded with spaces to their full width; they are trimmed before being
  // stored in GenInfo.
  screen::strtrim(AskRead);
  screen::strtrim(WriteLog);
  screen::strtrim(UseIntro);
  screen::strtrim(IntroName);
  screen::strtrim(IntroDate);
  // GenInfo is written only here, after the loop has ended with a confirmation.
  SetField(g.AskRead, AskRead);
  SetField(g.WriteLog, WriteLog);
  SetField(g.UseIntro, UseIntro);
  SetField(g.IntroName, IntroName);
  SetField(g.IntroDate, IntroDate);
  screen::CloseWindow();
  screen::ShowCursor(false);
}

}  // namespace cork::inst
