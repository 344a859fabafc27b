// A program run in a real terminal: a tmux server of its own with one 80x25 pane, whose screen
// a test reads back with capture-pane and types into with send-keys.
#ifndef ZOTA_TESTING_TMUX_PANE_H_
#define ZOTA_TESTING_TMUX_PANE_H_

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zota {

class TmuxPane {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

  // True when tmux can be run.
  static bool Available();

  // Starts the shell command line `command` in `directory`, in a pane of `columns` by `rows`.
  // When it ends the pane keeps its last screen, and its exit status is kept in
  // `scratch_directory`.
  TmuxPane(const std::string& directory, const std::string& command,
           const std::string& scratch_directory, int columns = kColumns, int rows = kRows);
  // Ends the server and everything in it.
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The rows of the pane, trailing blanks removed.
  std::vector<std::string> Rows() const;
  // One row with tmux's escape sequences for its colours (capture-pane -e), with the blanks at
  // its end that were written there, so that their colours show too.
  std::string RowWithColours(int row) const;

  // Polls the screen until `holds` is true of its rows; false when the time ran out.
  bool WaitUntil(const std::function<bool(const std::vector<std::string>&)>& holds,
                 std::chrono::milliseconds timeout = kDefaultTimeout) const;
  bool WaitForRow(int row, std::string_view text,
                  std::chrono::milliseconds timeout = kDefaultTimeout) const;
  bool WaitForScreen(const std::vector<std::string>& rows,
                     std::chrono::milliseconds timeout = kDefaultTimeout) const;

  // Keys as send-keys names them: "y", "Enter", "Space".
  void SendKeys(const std::vector<std::string>& keys) const;

  // The program's exit status once it has ended; -1 when it did not end in time.
  int WaitForExit(std::chrono::milliseconds timeout = kDefaultTimeout) const;

 private:
  std::string Tmux(const std::string& arguments) const;

  int rows_;
  std::string socket_;
  std::string socket_path_;
  std::string status_file_;
};

// The colour of one cell as the DOS text colours number it: foreground 0-15 (16-31 blinking),
// background 0-7; -1 where the terminal's default colour stands.
struct CellColour {
  int foreground = -1;
  int background = -1;
  bool operator==(const CellColour&) const = default;
};

// The colours of columns 1 to 80 of a row captured with escape sequences.
std::vector<CellColour> ColoursOfRow(std::string_view captured);

}  // namespace zota

#endif  // ZOTA_TESTING_TMUX_PANE_H_
