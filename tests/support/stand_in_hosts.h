// Stand-ins for the BBS hosts that run the door on Linux (Synchronet, ENiGMA½, Mystic 1.10): each
// writes its drop files as that host does, starts the door on a pseudo-terminal set up as that host
// sets it up, relays the caller's bytes in a thread of its own and signals a hang-up its own way.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace cork::testing {

using std::chrono::milliseconds;

// The caller as the host's user record holds them.
struct HostUser {
  int number = 7;
  std::string alias = "NightOwl";
  std::string real_name = "Ada Byte";
  int level = 60;
  bool ansi = true;
  std::string last_on = "11/30/26";  // the previous call, MM/DD/YY
  int seconds_left = 2710;
};

// The board's own settings that reach a drop file.
struct HostBoard {
  std::string name = "Harbour Lights BBS";
  std::string sysop = "Old Salt";
  std::string home = "/mystic";  // Mystic's own directory: its theme's text and its data live there
};

// Today's date as the hosts write it, MM/DD/YY.
std::string Today();

// How a host sets up and relays the door's line.
struct LineModel {
  bool kernel_modes = false;     // the terminal as the kernel makes it (Mystic's own node terminal)
  termios modes{};               // otherwise these modes, as the host passes them to forkpty
  int rows = 25, cols = 80;
  std::vector<std::string> env;  // NAME=value set for the door
  std::string cwd;               // the door's working directory
  bool node_process = false;     // a node process owns the terminal and runs the door by /bin/sh -c
  // How long the host still reads the terminal once the started process has exited: -1 until its
  // other side is closed, 0 not at all (what is still unread is lost), else that many milliseconds.
  int after_exit_ms = -1;
  bool read_after_hang_up = true;  // after the caller is gone the terminal is still read (and dropped)
  bool lf_to_crlf = false;       // every LF the door writes goes to the caller as CR LF
};

// One node's line: the door on a pseudo-terminal and the host's relay between it and the caller.
class HostLine {
 public:
  // `on_exit` runs in the relay's thread once the started process has ended.
  HostLine(LineModel model, std::vector<std::string> argv, std::function<void()> on_exit = {});
  ~HostLine();
  HostLine(const HostLine&) = delete;
  HostLine& operator=(const HostLine&) = delete;

  // Bytes as the host hands the caller's keys to the door.
  void Keys(std::string_view bytes);
  // Waits until `text` has reached the caller after what was waited for before.
  bool WaitFor(const std::string& text, milliseconds limit = std::chrono::seconds(5));
  // Everything that reached the caller so far.
  std::string screen() const;

  // The caller is gone: nothing more reaches them, and the relay stops reading the terminal.
  void CallerGone();
  // The host closes its side of the terminal.
  void CloseTerminal();
  // A signal from the host to the process it started (recorded with its time).
  void Signal(int sig);
  struct Sent {
    int sig;
    milliseconds after_hang_up;
  };
  std::vector<Sent> signals() const;

  // Whether the process the host started has ended; waits up to `limit`.
  bool Exit(milliseconds limit);
  // Whether the door itself has ended; waits up to `limit`.
  bool DoorGone(milliseconds limit);
  // The process the host started: its exit status (128 + signal when killed), -1 while it runs.
  int status() const;
  pid_t pid() const { return pid_; }
  pid_t door_pid() const { return door_pid_; }

 private:
  void Relay();
  bool Exited();

  LineModel model_;
  std::function<void()> on_exit_;
  pid_t pid_ = -1;
  pid_t door_pid_ = -1;  // the door itself (under a node process: its child)
  int master_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string screen_;
  std::size_t from_ = 0;
  bool caller_gone_ = false;
  bool close_requested_ = false;
  bool stop_ = false;
  int status_ = -1;
  std::chrono::steady_clock::time_point hung_up_at_{};
  std::vector<Sent> signals_;
  std::thread relay_;
};

// Synchronet: an External Program with I/O method "Standard" and a native Linux program.
class SynchronetNode {
 public:
  enum class DropFile { chain_txt, door_sys };
  struct Program {
    std::string command_line;  // with Synchronet's %-codes: %f drop file, %# node, %n node directory
    DropFile drop = DropFile::chain_txt;
    bool lower_case = false;   // the program's "lowercase file name" option
    std::string startup_dir;
  };
  // `root` is the BBS's directory: nodes live in root/node<N>/, data in root/data/.
  SynchronetNode(const std::string& root, int node, const HostUser& user, const HostBoard& board,
                 const Program& program);
  ~SynchronetNode();

  HostLine& line() { return *line_; }
  const std::string& drop_file() const { return drop_file_; }
  const std::string& node_dir() const { return node_dir_; }
  // The caller drops: the relay stops, the door gets SIGHUP, 5 s later SIGTERM, 5 s later SIGKILL
  // (each only while it still runs), then the terminal is closed.
  void HangUp(std::chrono::seconds step = std::chrono::seconds(5));
  // The command line after Synchronet's expansion and how it is run.
  static std::vector<std::string> Argv(const std::string& expanded);

 private:
  std::string node_dir_, drop_file_;
  std::unique_ptr<HostLine> line_;
  std::thread hang_up_;
};

// ENiGMA½: every node's door-end listener registered once on the board's system events.
class EnigmaBoard {
 public:
  // `root` holds drop/node<N>/.
  explicit EnigmaBoard(std::string root) : root_(std::move(root)) {}
  const std::string& root() const { return root_; }
  // A client disconnected (hung up, or logged out for idling): every registered listener fires once
  // and is removed, whichever node it belongs to; only the caller's own node signals its door.
  void Disconnected(int node);
  void Listen(std::function<void(int)> listener);

 private:
  std::string root_;
  std::mutex mutex_;
  std::vector<std::function<void(int)>> listeners_;
};

// ENiGMA½: a doors menu entry with `io: stdio`.
class EnigmaNode {
 public:
  enum class DropFile { door_sys, door32_sys };
  struct Door {
    std::string cmd;                // the program
    std::vector<std::string> args;  // with {dropFilePath}, {dropFile}, {node}, {userId}
    DropFile drop = DropFile::door32_sys;
  };
  EnigmaNode(EnigmaBoard& board, int node, const HostUser& user, const HostBoard& settings, const Door& door);
  ~EnigmaNode();

  HostLine& line() { return *line_; }
  const std::string& drop_file() const { return drop_file_; }
  // The caller drops: the system event goes out; the door's terminal stays open.
  void HangUp();
  // After the door has ended ENiGMA½ deletes the drop file; waits for that.
  bool Finished(milliseconds limit = std::chrono::seconds(5));

  // The drop files as ENiGMA½ writes them.
  static std::string DoorSys(int node, const HostUser& user, const HostBoard& settings);
  static std::string Door32Sys(int node, const HostUser& user, const HostBoard& settings);

 private:
  EnigmaBoard& board_;
  int node_;
  std::string drop_file_;
  std::shared_ptr<HostLine> line_;  // the board's listener holds it weakly: it may outlive the node
};

// Mystic 1.10: a menu command running a door with a drop file in the node's temp directory; the
// door inherits the node's own terminal.
class MysticNode {
 public:
  enum class DropFile { chain_txt, door32_sys };  // its menu commands D3 and D4
  // `temp` is the node's temp directory (Mystic's %P, ending in '/').
  MysticNode(const std::string& temp, int node, const HostUser& user, const HostBoard& board,
             DropFile drop, const std::string& command);
  HostLine& line() { return *line_; }
  const std::string& drop_file() const { return drop_file_; }
  // The caller drops: the server closes the node's terminal.
  void HangUp() { line_->CloseTerminal(); }

  static std::string ChainTxt(int node, const HostUser& user, const HostBoard& board);

 private:
  std::string drop_file_;
  std::unique_ptr<HostLine> line_;
};

// The Synchronet drop files for one caller (LF line ends, as for a native program).
std::string SynchronetChainTxt(const std::string& node_dir, const std::string& data_dir,
                               const HostUser& user, const HostBoard& board);
std::string SynchronetDoorSys(int node, const std::string& node_dir, const std::string& data_dir,
                              const HostUser& user, const HostBoard& board);

}  // namespace cork::testing
