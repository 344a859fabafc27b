/*
 * Runs a program inside a tmux server of its own, with every tmux command going through RunShell.
 * The constructor starts a detached session whose script runs the program, leaves the exit status
 * in a file and then sleeps, so that the last screen can still be read. The wait methods poll the
 * screen text or that file until a deadline. Captured colours take a separate path: ColoursOfRow
 * walks the escape sequences and keeps the current colours in an SgrState.
 */
#include "testing/tmux_pane.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "testing/shell_command.h"
#include "testing/temp_dir.h"

namespace zota {

namespace {

constexpr char kSession[] = "zota";
constexpr std::chrono::milliseconds kPollInterval{20};

// The name also starts the config and status file names, so several panes can share one scratch
// directory.
std::string UniqueSocketName() {
  // Unique across the test processes that ctest runs at once, and within one.
  static const unsigned process = std::random_device()();
  static std::atomic<int> next{0};
  return "zota-e2e-" + std::to_string(process) + "-" + std::to_string(next++);
}

std::string RightTrimmed(std::string text) {
  // For a text of blanks only, npos + 1 wraps to 0 and the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// ANSI colour n is DOS colour kDosColour[n]: the two number blue and red, cyan and yellow the
// other way round.
constexpr int kDosColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct SgrState {
  int foreground = -1;  // DOS 0-15, or -1
  int background = -1;
  bool blink = false;

  CellColour Cell() const {
    CellColour cell{foreground, background};
    // Blinking colour 7 becomes 23; a default foreground stays -1, so its blink is not reported.
    if (blink && foreground >= 0) cell.foreground += 16;
    return cell;
  }
  // Applies the parameters of one ESC [ ... m.
  void Apply(const std::vector<int>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      int p = params[i];
      if (p == 0) {
        *this = SgrState();
      } else if (p == 5) {
        blink = true;
      } else if (p == 25) {
        blink = false;
      } else if (p >= 30 && p <= 37) {
        // 31 is ANSI red and gives DOS 4; the bright form 91 gives 12.
        foreground = kDosColour[p - 30];
      } else if (p >= 90 && p <= 97) {
        foreground = kDosColour[p - 90] + 8;
      } else if (p == 39) {
        foreground = -1;
      } else if (p >= 40 && p <= 47) {
        background = kDosColour[p - 40];
      } else if (p >= 100 && p <= 107) {
        background = kDosColour[p - 100] + 8;
      } else if (p == 49) {
        background = -1;
      } else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
        int n = params[i + 2];
        // Palette entries 0-15 map like the plain codes, so 9 gives 4 + 8 = 12; from 16 on there
        // is no DOS number and -1 stands.
        int dos = n < 8 ? kDosColour[n] : n < 16 ? kDosColour[n - 8] + 8 : -1;
        (p == 38 ? foreground : background) = dos;
        // Steps over the 5 and the colour number, or the 5 would be taken as blink.
        i += 2;
      }
    }
  }
};

}  // namespace

bool TmuxPane::Available() { return RunShell("command -v tmux >/dev/null 2>&1").status == 0; }

TmuxPane::TmuxPane(const std::string& directory, const std::string& command,
                   const std::string& scratch_directory, int columns, int rows)
    : rows_(rows),
      socket_(UniqueSocketName()),
      status_file_(scratch_directory + "/" + socket_ + ".status") {
  // The user's own tmux settings stay out, and without a status line the pane is all 25 rows.
  std::string config = scratch_directory + "/" + socket_ + ".conf";
  WriteNativeFile(config, "set-option -g status off\n");
  // The status is written under another name and then moved, so WaitForExit never finds the file
  // half written. If the cd fails, its status is the one recorded.
  std::string script = "cd " + ShellQuote(directory) + " && " + command + "; echo $? >" +
                       ShellQuote(status_file_ + ".new") + " && mv " +
                       ShellQuote(status_file_ + ".new") + " " + ShellQuote(status_file_) +
                       "; exec sleep 3600";
  std::ostringstream start;
  // The script is quoted again as a whole, so that its own quotes reach the pane's shell intact.
  start << "-f " << ShellQuote(config) << " new-session -d -x " << columns << " -y " << rows
        << " -s " << kSession << " " << ShellQuote(script);
  Tmux(start.str());
  // Asked for while the server runs, since the destructor needs the path after the server has
  // ended.
  socket_path_ = Tmux("display-message -p '#{socket_path}'");
  if (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
}

TmuxPane::~TmuxPane() {
  Tmux("kill-server");
  // The server leaves its socket behind.
  if (!socket_path_.empty()) ::unlink(socket_path_.c_str());
}

// The exit status and error text are dropped, so a failed command shows only in its output.
std::string TmuxPane::Tmux(const std::string& arguments) const {
  // A test run from inside tmux must still start a server of its own.
  return RunShell("env -u TMUX tmux -L " + ShellQuote(socket_) + " " + arguments + " 2>/dev/null")
      .output;
}

std::vector<std::string> TmuxPane::Rows() const {
  std::istringstream captured(Tmux(std::string("capture-pane -p -t ") + kSession));
  std::vector<std::string> rows;
  std::string line;
  const auto wanted = static_cast<std::size_t>(rows_);
  while (rows.size() < wanted && std::getline(captured, line)) rows.push_back(RightTrimmed(line));
  // Missing rows are filled with empty ones, so the result has rows_ entries even when the capture
  // fails.
  rows.resize(wanted);
  return rows;
}

std::string TmuxPane::RowWithColours(int row) const {
  std::string line = std::to_string(row - 1);
  std::string captured =
      Tmux(std::string("capture-pane -p -e -N -t ") + kSession + " -S " + line + " -E " + line);
  if (!captured.empty() && captured.back() == '\n') captured.pop_back();
  return captured;
}

bool TmuxPane::WaitUntil(const std::function<bool(const std::vector<std::string>&)>& holds,
                         std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Checked before the clock, so the screen is read at least once even with a timeout of zero.
    if (holds(Rows())) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxPane::WaitForRow(int row, std::string_view text, std::chrono::milliseconds timeout) const {
  // The whole row must match; `row` runs from 1 to rows_.
  return WaitUntil([&](const std::vector<std::string>& rows) { return rows[row - 1] == text; },
                   timeout);
}

bool TmuxPane::WaitForScreen(const std::vector<std::string>& rows,
                             std::chrono::milliseconds timeout) const {
  // `rows` needs an entry for each row of the pane, with trailing blanks removed, or it can never
  // match.
  return WaitUntil([&](const std::vector<std::string>& shown) { return shown == rows; }, timeout);
}

void TmuxPane::SendKeys(const std::vector<std::string>& keys) const {
  std::string arguments = std::string("send-keys -t ") + kSession;
  for (const std::string& key : keys) arguments += " " + ShellQuote(key);
  Tmux(arguments);
}

int TmuxPane::WaitForExit(std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!NativeFileExists(status_file_)) {
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(kPollInterval);
  }
  // stoi stops at the newline that echo adds.
  return std::stoi(ReadNativeFile(status_file_));
}

std::vector<CellColour> ColoursOfRow(std::string_view captured) {
  std::vector<CellColour> cells;
  SgrState state;
  for (std::size_t i = 0; i < captured.size() && cells.size() < TmuxPane::kColumns;) {
    if (captured[i] == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
      // Looks for the letter that ends the sequence; only m changes colours, the others are
      // skipped without taking a column.
      std::size_t end = captured.find_first_of("ABCDEFGHJKSTfmhlsu", i + 2);
      if (end == std::string_view::npos) break;
      if (captured[end] == 'm') {
        std::vector<int> params;
        int value = 0;
        for (std::size_t k = i + 2; k < end; ++k) {
          if (captured[k] == ';') {
            params.push_back(value);
            value = 0;
          } else {
            value = value * 10 + (captured[k] - '0');
          }
        }
        // The last number has no semicolon after it. An empty list, ESC [ m, thus gives a single
        // 0, which resets the colours.
        params.push_back(value);
        state.Apply(params);
      }
      i = end + 1;
      continue;
    }
    // One column per character: UTF-8 continuation bytes add none.
    if ((static_cast<unsigned char>(captured[i]) & 0xC0) != 0x80) cells.push_back(state.Cell());
    ++i;
  }
  // Columns past the end of the capture get the default colours, -1 and -1.
  cells.resize(TmuxPane::kColumns);
  return cells;
}

}  // namespace zota
