// The entry-form rules as tables of keys typed and the buffers they leave.
#include "form.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "keys.h"

namespace cork::screen {
namespace {

std::vector<int> Keys(std::string_view typed) { return {typed.begin(), typed.end()}; }
std::vector<int> Keys(std::string_view typed, std::vector<int> then) {
  std::vector<int> keys = Keys(typed);
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

struct OneField {
  std::string_view mask;
  Conversion conversion;
  StartMode start;
  std::string_view before;
  std::vector<int> keys;
  std::string_view after;  // the buffer, padded to the field's width
};

std::string RunOne(const OneField& c) {
  char buffer[64] = {};
  std::memcpy(buffer, c.before.data(), c.before.size());
  Form form;
  AddField(form, 0, 0, buffer, sizeof buffer, c.mask, c.conversion, c.start);
  BeginForm(form);
  for (const int key : c.keys) FormKey(form, key);
  EXPECT_TRUE(form.complete);
  StoreFields(form);
  return buffer;
}

TEST(Form, MasksTakeTheirCharactersAndAlwaysABlank) {
  const OneField cases[] = {
      {"<YN>", Conversion::upper, StartMode::current, "Y", Keys("n\r"), "N"},
      {"<YN>", Conversion::upper, StartMode::current, "Y", Keys(" \r"), " "},
      {"<YN>", Conversion::upper, StartMode::current, "Y", Keys("x5\r"), "Y"},
      {"<YN>", Conversion::none, StartMode::current, "Y", Keys("n\r"), "Y"},
      {"<YN>", Conversion::none, StartMode::blank, "Y", Keys("\r"), " "},
      {"<YyNn>", Conversion::upper, StartMode::blank, "", Keys("y\r"), "Y"},
      {"<YyNn>", Conversion::none, StartMode::blank, "", Keys("n\r"), "n"},
      {"< 0123456789>< 0123456789>< 0123456789>", Conversion::none, StartMode::blank, "", Keys("1a0\r"), "10 "},
      {"< 0123456789>< 0123456789>", Conversion::none, StartMode::blank, "", Keys(" 7\r"), " 7"},
      {"###", Conversion::none, StartMode::blank, "", Keys("4x 2\r"), "4 2"},
      {"********", Conversion::none, StartMode::current, "01/01/91", Keys("\x7f\t~\r"), "~1/01/91"},
      {"********", Conversion::upper, StartMode::current, "", Keys("c:\\wwiv\r"), "C:\\WWIV "},
  };
  for (const OneField& c : cases) EXPECT_EQ(RunOne(c), c.after) << c.mask << " typed into \"" << c.before << '"';
}

TEST(Form, MixedCaseStartsEveryWordWithACapital) {
  const OneField cases[] = {
      {"************", Conversion::mixed, StartMode::blank, "", Keys("hELLO wORLD\r"), "Hello World "},
      {"************", Conversion::mixed, StartMode::blank, "", Keys("a,b-c.d/e_fG\r"), "A,B-C.D/E_Fg"},
      {"********", Conversion::mixed, StartMode::blank, "", Keys("jan 5th\r"), "Jan 5th "},
      // Letters not typed over keep their case.
      {"********", Conversion::mixed, StartMode::current, "ABCDEF", Keys("x\r"), "XBCDEF  "},
      {"********", Conversion::mixed, StartMode::current, "ABCDEF", Keys("", {kRight, 'q', kEnter}), "AqCDEF  "},
  };
  for (const OneField& c : cases) EXPECT_EQ(RunOne(c), c.after) << "typed into \"" << c.before << '"';
}

TEST(Form, NumericFieldsStayRightAligned) {
  const OneField cases[] = {
      {"###", Conversion::numeric, StartMode::current, "5", Keys("\r"), "  5"},
      {"###", Conversion::numeric, StartMode::current, " 10", Keys("5\r"), "  5"},
      {"###", Conversion::numeric, StartMode::current, " 10", Keys("25\r"), " 25"},
      {"###", Conversion::numeric, StartMode::current, " 10", Keys("255\r"), "255"},
      {"###", Conversion::numeric, StartMode::current, "007", Keys("\r"), "  7"},
      {"###", Conversion::numeric, StartMode::current, "", Keys("\r"), "  0"},
      {"###", Conversion::numeric, StartMode::current, "000", Keys("\r"), "  0"},
      {"###", Conversion::numeric, StartMode::current, " 10", Keys("   \r"), "  0"},
      // Enter at the first position leaves the number alone.
      {"###", Conversion::numeric, StartMode::current, " 42", Keys("", {kEnter}), " 42"},
      // Ctrl-Enter completes, leaving the field as Enter does.
      {"###", Conversion::numeric, StartMode::current, " 10", Keys("5", {kCtrlEnter}), "  5"},
      {"###", Conversion::numeric, StartMode::current, "100", Keys("7", {kCtrlEnter}), "  7"},
      // Typed over in the middle: the rest goes from the cursor on.
      {"###", Conversion::numeric, StartMode::current, "100", Keys("", {kRight, '2', kCtrlEnter}), " 12"},
      // Moved over, not typed into: nothing goes.
      {"###", Conversion::numeric, StartMode::current, "100", Keys("", {kRight, kCtrlEnter}), "100"},
      // Ctrl-K clears from the cursor on: an empty number is 0.
      {"###", Conversion::numeric, StartMode::current, "123", Keys("", {kRight, kCtrlK, kCtrlEnter}), "  1"},
      {"###", Conversion::numeric, StartMode::current, "123", Keys("", {kCtrlK, kCtrlEnter}), "  0"},
  };
  for (const OneField& c : cases) EXPECT_EQ(RunOne(c), c.after) << "typed into \"" << c.before << '"';
  EXPECT_EQ(AlignNumeric("12 ", 3), " 12");
  EXPECT_EQ(AlignNumeric("", 2), " 0");
}

TEST(Form, EditingKeysWorkInsideTheField) {
  const OneField cases[] = {
      {"******", Conversion::none, StartMode::current, "abcdef", Keys("", {kDelete, kEnter}), "bcdef "},
      {"******", Conversion::none, StartMode::current, "abcdef", Keys("", {kEnd, kBackspace, kEnter}), "abcde "},
      {"******", Conversion::none, StartMode::current, "abc", Keys("", {kEnd, 'X', kEnter}), "abcX  "},
      {"******", Conversion::none, StartMode::current, "abc", Keys("", {kInsert, 'X', kEnter}), "Xabc  "},
      {"******", Conversion::none, StartMode::current, "abcdef", Keys("", {kInsert, 'X', kEnter}), "Xabcde"},
      {"******", Conversion::none, StartMode::current, "abc", Keys("", {kRight, kRight, kLeft, 'Z', kEnter}), "aZc   "},
      {"******", Conversion::none, StartMode::current, "abc", Keys("", {kEsc, kF1, kBackspace, kEnter}), "abc   "},
      // Ctrl-K clears from the cursor to the end of the field.
      {"******", Conversion::none, StartMode::current, "abcdef", Keys("", {kRight, kRight, kCtrlK, 'X', kEnter}), "abX   "},
      {"******", Conversion::upper, StartMode::current, "abcdef", Keys("", {kCtrlK, 'i', kEnter}), "I     "},
      {"******", Conversion::none, StartMode::current, "abcdef", Keys("", {kEnd, kCtrlK, kEnter}), "abcdef"},
      // The last field takes no more once full.
      {"***", Conversion::none, StartMode::blank, "", Keys("abcd\r"), "abc"},
      {"***", Conversion::none, StartMode::blank, "", Keys("abcd", {kBackspace, 'z', kEnter}), "abz"},
  };
  for (const OneField& c : cases) EXPECT_EQ(RunOne(c), c.after) << "typed into \"" << c.before << '"';
}

// Three fields laid out as the bulletin form lays out title, minimum and maximum.
struct ThreeFields {
  char title[9] = "Old";
  char min[4] = " 10";
  char max[4] = "200";
  Form form;
  ThreeFields() {
    // Defined out of screen order: the form still goes by rows, then columns.
    AddField(form, 8, 52, max, sizeof max, "###", Conversion::numeric, StartMode::current);
    AddField(form, 2, 7, title, sizeof title, "********", Conversion::none, StartMode::current);
    AddField(form, 8, 19, min, sizeof min, "###", Conversion::numeric, StartMode::current);
    BeginForm(form);
  }
  void Press(const std::vector<int>& keys) {
    for (const int key : keys) FormKey(form, key);
  }
  const char* Current() const { return form.fields[form.current].buffer; }
};

TEST(Form, MovesBetweenFieldsInScreenOrder) {
  ThreeFields f;
  EXPECT_EQ(f.Current(), f.title);
  f.Press({kTab});
  EXPECT_EQ(f.Current(), f.min);
  f.Press({kTab, kTab});
  EXPECT_EQ(f.Current(), f.title);  // Tab wraps
  f.Press({kBackTab});
  EXPECT_EQ(f.Current(), f.max);
  f.Press({kUp});
  EXPECT_EQ(f.Current(), f.title);
  f.Press({kDown});
  EXPECT_EQ(f.Current(), f.min);  // the nearer in column on the row below
  f.Press({kDown});
  EXPECT_EQ(f.Current(), f.min);  // nothing below
  EXPECT_FALSE(f.form.complete);
}

TEST(Form, TypingThroughALastPositionGoesOnAndEnterInTheLastFieldCompletes) {
  ThreeFields f;
  f.Press(Keys("NewTitle"));  // fills the title: the cursor moves on to the minimum
  EXPECT_EQ(f.Current(), f.min);
  f.Press(Keys("5\r"));  // Enter past the first position blanks the rest: "5  " shows as "  5"
  EXPECT_EQ(f.Current(), f.max);
  EXPECT_EQ(f.form.fields[2].text, "  5");
  EXPECT_FALSE(f.form.complete);
  f.Press({kEsc});
  EXPECT_FALSE(f.form.complete);
  f.Press(Keys("\r"));
  ASSERT_TRUE(f.form.complete);
  StoreFields(f.form);
  EXPECT_STREQ(f.title, "NewTitle");
  EXPECT_STREQ(f.min, "  5");
  EXPECT_STREQ(f.max, "200");
}

TEST(Form, LeavingANumericFieldTypedIntoByAnyKeyClearsItsRest) {
  // "100" in the maximum, 7 typed over its first digit: whichever key leaves, 7 is what stands.
  for (const int leave : {kTab, kBackTab, kUp, kEnter, kClick, kCtrlEnter}) {  // Down: in the pty test
    ThreeFields f;
    f.Press({kTab, kTab});
    ASSERT_EQ(f.Current(), f.max);
    f.Press(Keys("7", {leave}));
    EXPECT_EQ(f.form.fields[0].text, "  7") << "key " << leave;
  }
  // Typed into, then moved about in it: the rest goes from where the cursor leaves.
  ThreeFields f;
  f.Press({kTab});
  f.Press(Keys("42", {kLeft, kUp}));
  EXPECT_EQ(f.form.fields[2].text, "  4");
  // Only the field typed into: the next one keeps its number when left untouched.
  f.Press({kDown, kTab, kTab});
  EXPECT_EQ(f.form.fields[0].text, "200");
}

TEST(Form, CtrlEnterCompletesFromAnyField) {
  ThreeFields f;
  f.Press({kCtrlEnter});
  EXPECT_TRUE(f.form.complete);
}

TEST(Form, FieldNeverOutgrowsItsBuffer) {
  char small[3] = "ab";
  Form form;
  AddField(form, 0, 0, small, sizeof small, "*****", Conversion::none, StartMode::current);
  BeginForm(form);
  for (const int key : Keys("vwxyz\r")) FormKey(form, key);
  StoreFields(form);
  EXPECT_EQ(std::string(small, 2), "vw");
  EXPECT_EQ(small[2], '\0');
}

TEST(Strtrim, RemovesOnlyTrailingBlanks) {
  char a[8] = "  ab   ";
  strtrim(a);
  EXPECT_STREQ(a, "  ab");
  char b[4] = "   ";
  strtrim(b);
  EXPECT_STREQ(b, "");
}

}  // namespace
}  // namespace cork::screen
