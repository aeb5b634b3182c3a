// The drop file CHAIN.TXT that the BBS writes for each caller: the caller's and the host's values.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cork {

inline constexpr std::string_view kChainTxt = "CHAIN.TXT";
inline constexpr int kChainLines = 30;

// The first 30 lines of the drop file, one field per line, in line order. A field of n bytes holds
// n - 1 characters; a longer line is cut to its field. Lines 1, 17 and 19 (user number, text-file
// directory, sysop-log name) get room enough to be kept whole: today's hosts write user numbers of
// five digits, directories without length limit and log names longer than 8.3.
struct Chain {
  char CharUserNumber[81];        //  1 caller's user number, converted into UserNumber
  char UserAlias[50];             //  2 alias, in sysop-log entries
  char UserRealName[50];          //  3
  char UserCallSign[20];          //  4
  char UserAge[3];                //  5
  char UserSex[2];                //  6
  char UserGold[8];               //  7
  char UserLastOn[9];             //  8 last call, MM/DD/YY, or "Never"
  char UserColums[4];             //  9
  char UserWidth[4];              // 10
  char CharUserSL[4];             // 11 security level, converted into UserSL
  char UserCoSys[2];              // 12
  char UserSysop[2];              // 13
  char UserAnsi[2];               // 14 "1": the caller takes ANSI colour
  char UserRemote[2];             // 15
  char UserSeconds[9];            // 16
  char SysGfilesDir[PATH_MAX];    // 17 text-file directory, first half of the sysop log's path
  char SysDataDir[81];            // 18
  char SysLog[PATH_MAX];          // 19 sysop log's file name, second half of its path
  char SysBaud[7];                // 20
  char SysComPort[2];             // 21
  char SysName[81];               // 22 BBS name, in the list heading
  char SysSysop[81];              // 23 sysop's name
  char TimeFromMid[8];            // 24
  char TimeOn[8];                 // 25
  char UserUploadK[5];            // 26
  char UserNumUpload[5];          // 27
  char UserDownloadK[5];          // 28
  char UserNumDownload[5];        // 29
  char UserParity[4];             // 30

  std::int32_t UserNumber = 0;    // line 1 (see UserNumberFrom); 0: the caller is not known
  std::int16_t UserSL = 0;        // line 11 by the decimal conversion
  bool ANSI = false;              // the first character of line 14 is the digit 1
  long SecondsLeft = 0;           // the caller's time left when the door started (line 16, whole
                                  // seconds); 0 or less: the drop file sets no limit
};

// Reads the first 30 lines of the drop file `path` (found without regard to case) as DOS text.
// A file that ends before its 30th line leaves the missing lines empty. False when it cannot be
// opened.
bool ReadChain(Chain& chain, std::string_view path = kChainTxt);

// Stores the first 30 of `lines` in their fields as ReadChain does, and the derived values.
void StoreChainLines(Chain& chain, const std::vector<std::string>& lines);

// The user number in `text`, read as the decimal conversion reads it (white space skipped, an
// optional sign, digits up to the first non-digit), when it is one a BBS gives its callers: 1 to
// 2,147,483,647. 0 for anything else (no digits, 0, negative, too large): the door then does not
// know who is calling and must not take the caller for someone else.
std::int32_t UserNumberFrom(std::string_view text);

// The sysop log's path: the text-file directory, then the log's name. A directory that ends in
// neither '/' nor '\' gets a '/' in between (today's hosts write it without one). Empty when there
// is no log's name: the door then keeps no sysop log.
std::string SysopLogPath(const Chain& chain);

}  // namespace cork
