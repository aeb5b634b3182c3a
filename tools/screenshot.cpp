// corkwall-screenshot: runs one of the programs on an 80x25 pseudo-terminal, plays keys to it,
// reads the screen back through the libvterm terminal emulator and draws its cells, with their
// colours, as an SVG picture. The README's pictures are made with it, so they show what the
// programs really draw.
//
//   corkwall-screenshot [--cp437] [--shell] OUT.svg DIR PROGRAM STEP...
//
// PROGRAM runs in DIR with TERM=xterm-256color; with --shell it is a command line for bash -c. --cp437 shows the program's output as a caller's
// BBS terminal does: bytes translated from code page 437, and the erase-display sequence homing
// the cursor as ANSI.SYS did.
// The steps run in order:
//   wait:TEXT   until TEXT stands on the screen (at most 5 seconds; failing ends the tool with 1)
//   keys:BYTES  types BYTES; \r, \n, \t, \e and \xNN stand for those bytes
//   settle      until the program has been quiet for a quarter of a second
//   dump        prints the screen's characters to standard error
//   end         until the program ends (at most 10 seconds); fails unless its exit status is 0
// After the last step the screen is drawn and the program is ended.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cp437.h"

namespace {

constexpr int kRows = 25, kCols = 80;
constexpr int kCellWidth = 9, kCellHeight = 18;  // the picture's pixels per cell, 720x450 in all

// The sixteen colours of a PC text screen, in ANSI order (red is 1, blue is 4).
constexpr unsigned kPalette[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
                                   0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

std::string Unescape(const std::string& text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'r') bytes += '\r';
    else if (c == 'n') bytes += '\n';
    else if (c == 't') bytes += '\t';
    else if (c == 'e') bytes += '\033';
    else if (c == 'x' && i + 2 < text.size()) {
      bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else bytes += c;
  }
  return bytes;
}

// Exit status of the child, or -1 when it has not ended within `limit_ms`.
int WaitForExit(pid_t pid, int limit_ms) {
  for (int waited = 0; waited < limit_ms; waited += 10) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    ::usleep(10000);
  }
  return -1;
}

class Terminal {
 public:
  Terminal(bool cp437) : cp437_(cp437) {
    vt_ = vterm_new(kRows, kCols);
    vterm_set_utf8(vt_, 1);
    state_ = vterm_obtain_state(vt_);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    for (int i = 0; i < 16; ++i) {
      VTermColor c;
      vterm_color_rgb(&c, static_cast<std::uint8_t>(kPalette[i] >> 16), static_cast<std::uint8_t>(kPalette[i] >> 8),
                      static_cast<std::uint8_t>(kPalette[i]));
      vterm_state_set_palette_color(state_, i, &c);
    }
    VTermColor fg, bg;
    vterm_color_rgb(&fg, 0xAA, 0xAA, 0xAA);
    vterm_color_rgb(&bg, 0, 0, 0);
    vterm_state_set_default_colors(state_, &fg, &bg);
    vterm_state_set_bold_highbright(state_, 1);  // bold brightens the colour, as on a PC
  }
  ~Terminal() { vterm_free(vt_); }

  void Feed(const char* bytes, std::size_t size) {
    if (!cp437_) {
      vterm_input_write(vt_, bytes, size);
      return;
    }
    // A caller's BBS terminal (ANSI.SYS and its heirs) also homes the cursor on erase-display.
    static constexpr std::string_view kErase = "\033[2J";
    std::string utf8;
    for (std::size_t i = 0; i < size; ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b < 0x80) utf8 += static_cast<char>(b);
      else cork::AppendUtf8(utf8, cork::Cp437ToUnicode(b));
      erase_seen_ = b == static_cast<unsigned char>(kErase[erase_seen_]) ? erase_seen_ + 1 : b == 033 ? 1 : 0;
      if (erase_seen_ == kErase.size()) {
        utf8 += "\033[H";
        erase_seen_ = 0;
      }
    }
    vterm_input_write(vt_, utf8.data(), utf8.size());
  }

  std::string Text() const {
    std::string text;
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        VTermScreenCell cell;
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
        cork::AppendUtf8(text, cell.chars[0] ? cell.chars[0] : U' ');
      }
      text += '\n';
    }
    return text;
  }

  std::string Svg() const {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kCols * kCellWidth << "\" height=\""
        << kRows * kCellHeight << "\" viewBox=\"0 0 " << kCols * kCellWidth << ' ' << kRows * kCellHeight << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n"
        << "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"15\">\n";
    for (int row = 0; row < kRows; ++row) {
      // Runs of cells with the same colours: one background rectangle and one group of glyphs each.
      int col = 0;
      while (col < kCols) {
        unsigned fg, bg;
        Colours(row, col, fg, bg);
        std::string text;  // each glyph placed in its own cell, whatever the font's widths
        bool blank = true;
        const int start = col;
        while (col < kCols) {
          unsigned f, b;
          Colours(row, col, f, b);
          if (f != fg || b != bg) break;
          VTermScreenCell cell;
          vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
          const char32_t c = cell.chars[0] ? cell.chars[0] : U' ';
          if (c != U' ') {
            blank = false;
            text += "<text x=\"" + std::to_string(col * kCellWidth) + "\" y=\"" + std::to_string(row * kCellHeight + 14) + "\">";
            if (c == '<') text += "&lt;";
            else if (c == '>') text += "&gt;";
            else if (c == '&') text += "&amp;";
            else cork::AppendUtf8(text, c);
            text += "</text>";
          }
          ++col;
        }
        const int x = start * kCellWidth, y = row * kCellHeight, width = (col - start) * kCellWidth;
        if (bg != 0) svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << kCellHeight
                         << "\" fill=\"" << Hex(bg) << "\"/>\n";
        if (!blank) svg << "<g fill=\"" << Hex(fg) << "\">" << text << "</g>\n";
      }
    }
    svg << "</g>\n</svg>\n";
    return svg.str();
  }

 private:
  void Colours(int row, int col, unsigned& fg, unsigned& bg) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    VTermColor f = cell.fg, b = cell.bg;
    vterm_state_convert_color_to_rgb(state_, &f);
    vterm_state_convert_color_to_rgb(state_, &b);
    fg = (f.rgb.red << 16) | (f.rgb.green << 8) | f.rgb.blue;
    bg = (b.rgb.red << 16) | (b.rgb.green << 8) | b.rgb.blue;
    if (cell.attrs.reverse) std::swap(fg, bg);
  }
  static std::string Hex(unsigned rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", rgb);
    return text;
  }

  bool cp437_;
  std::size_t erase_seen_ = 0;  // how much of the erase-display sequence the last bytes were
  VTerm* vt_;
  VTermState* state_;
  VTermScreen* screen_;
};

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  bool cp437 = false, shell = false;
  for (; arg < argc && argv[arg][0] == '-' && argv[arg][1] == '-'; ++arg) {
    if (std::strcmp(argv[arg], "--cp437") == 0) cp437 = true;
    else if (std::strcmp(argv[arg], "--shell") == 0) shell = true;
    else argc = 0;
  }
  if (argc - arg < 3) {
    std::cerr << "usage: corkwall-screenshot [--cp437] [--shell] OUT.svg DIR PROGRAM STEP...\n";
    return 2;
  }
  const std::string out = argv[arg], dir = argv[arg + 1], program = argv[arg + 2];
  const std::vector<std::string> steps(argv + arg + 3, argv + argc);

  winsize size{kRows, kCols, 0, 0};
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return 1;
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    if (shell) ::execl("/bin/bash", "bash", "-c", program.c_str(), static_cast<char*>(nullptr));
    else ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }

  Terminal terminal(cp437);
  // Reads what the program writes for up to `wait_ms`; false once it has ended its output.
  auto pump = [&](int wait_ms) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0) return true;
    char buffer[8192];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    terminal.Feed(buffer, static_cast<std::size_t>(n));
    return true;
  };
  using Clock = std::chrono::steady_clock;
  int status = 0;
  bool ended = false;
  for (const std::string& step : steps) {
    if (step.rfind("wait:", 0) == 0) {
      const std::string text = step.substr(5);
      const auto deadline = Clock::now() + std::chrono::seconds(5);
      while (terminal.Text().find(text) == std::string::npos) {
        if (Clock::now() > deadline || !pump(50)) {
          std::cerr << "corkwall-screenshot: \"" << text << "\" never appeared; the screen was:\n" << terminal.Text();
          status = 1;
          break;
        }
      }
    } else if (step.rfind("keys:", 0) == 0) {
      const std::string keys = Unescape(step.substr(5));
      if (::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) status = 1;
    } else if (step == "end") {
      const auto deadline = Clock::now() + std::chrono::seconds(10);
      while (pump(50) && Clock::now() < deadline) {
      }
      int program_status = -1;
      for (int i = 0; i < 100 && ::waitpid(pid, &program_status, WNOHANG) != pid; ++i) ::usleep(20000);
      ended = program_status != -1;
      if (!ended || !WIFEXITED(program_status) || WEXITSTATUS(program_status) != 0) {
        std::cerr << "corkwall-screenshot: the program did not end well (status " << program_status
                  << "); the screen was:\n" << terminal.Text();
        status = 1;
      }
    } else if (step == "dump") {
      std::cerr << terminal.Text();
    } else if (step == "settle") {
      const auto deadline = Clock::now() + std::chrono::seconds(5);
      for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 250) <= 0 || Clock::now() > deadline || !pump(0)) break;
      }
    } else {
      std::cerr << "corkwall-screenshot: unknown step " << step << "\n";
      status = 2;
    }
    if (status != 0) break;
  }
  if (status == 0) {
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << terminal.Svg();
    if (!file) status = 1;
  }
  ::close(master);
  if (!ended) {  // a hang-up, as when a terminal window is closed; then no more waiting
    ::kill(pid, SIGHUP);
    if (WaitForExit(pid, 3000) < 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  return status;
}
