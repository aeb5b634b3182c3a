// The bulletin form shared by Add and Modify, and the choice box that asks Modify and Delete for
// a bulletin number.
#pragma once

#include <cstdint>
#include <string_view>

#include "config.h"
#include "records.h"

namespace cork::inst {

// The form's text buffers, one per edited field of a BulletinRec.
struct BulletinBuffers {
  char BulTitle[61] = "";
  char BulPath[41] = "";
  char MinBulSL[4] = "";
  char MaxBulSL[4] = "";
  char BulDate[9] = "";
  char BulRead[3] = "";
};

enum class FormVariant { add, modify };

// In the bulletin form's window (already open): puts up the texts and fields of the variant,
// reads the form and asks the confirmation box. True when the sysop confirmed.
bool BulletinForm(BulletinBuffers& b, FormVariant variant);

// Opens the bulletin form's window with its shadow and the cursor shown.
void OpenBulletinWindow();

// Strips the trailing blanks of every buffer.
void TrimBuffers(BulletinBuffers& b);

// The buffers' texts, to be stored in a slot of the table.
BulletinTexts Texts(const BulletinBuffers& b);

// Asks `question` in the choice box; the number typed (0 when none).
int ChoiceBox(std::string_view question);

}  // namespace cork::inst
