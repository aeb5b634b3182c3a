// The door's command line. With no arguments the door reads CHAIN.TXT in its working directory
// exactly as it always has; the options let a launcher or a sysop name another drop file, fill in
// values a drop-file format lacks, and set the caller's inactivity limit.
#pragma once

#include <string>

namespace cork {

// The drop-file formats the door reads.
enum class DropFormat {
  automatic,   // from the file's name (case aside) and its content
  chain_txt,   // CHAIN.TXT as WWIV 5, Synchronet and Mystic write it
  door_sys,    // DOOR.SYS, 52 lines (or Synchronet's 31)
  door32_sys,  // DOOR32.SYS, 11 lines
};

// Where the caller's last call comes from.
enum class LastCallSource {
  automatic,  // the drop file where its date can be the previous call, the door's own record otherwise
  drop_file,  // always the drop file's date
  record,     // always the door's own record of the caller's last visit
};

inline constexpr int kDefaultIdleSeconds = 300;

struct DoorOptions {
  std::string drop_file;        // empty: CHAIN.TXT in the working directory
  DropFormat format = DropFormat::automatic;
  LastCallSource last_call = LastCallSource::automatic;
  int idle_seconds = kDefaultIdleSeconds;  // 0: no inactivity limit
  std::string bbs_name;         // for the list heading when the drop file has none
  std::string sysop_name;       // for the messages that name the sysop when the drop file has none
  std::string sysop_log;        // the sysop log's path when the drop file names none
};

enum class ParseStatus { run, help, version, bad };

struct ParsedOptions {
  ParseStatus status = ParseStatus::run;
  DoorOptions options;
  std::string message;  // what was wrong, for ParseStatus::bad
};

// Reads the command line. Options may be given as "--name=value" or "--name value".
ParsedOptions ParseOptions(int argc, char** argv);

// The text --help prints.
std::string Usage();

}  // namespace cork
