// The console a run may be shown on: whether the standard streams are consoles, the window's
// size, the console's modes for a screen run, and what an ending interrupt puts back and says.
#ifndef ZOTA_PLATFORM_CONSOLE_H_
#define ZOTA_PLATFORM_CONSOLE_H_

#include <optional>
#include <string_view>

#include "platform/standard_streams.h"

namespace zota {

// True when the stream is a terminal or console someone sees or types at (not a file, a pipe or
// the null device).
bool IsConsole(StandardStream stream);

struct ConsoleSize {
  int columns = 0;
  int rows = 0;
};

// The size of the window standard output is shown in; nullopt when it is no console or the
// size is not known.
std::optional<ConsoleSize> ConsoleWindowSize();

// `screen_output`: standard output, a console, is to show the terminal display's escape
// sequences. `raw_keys`: standard input, a console, gives keys one at a time with no echo (the
// screen model echoes); Ctrl-C stays an interrupt. RestoreConsoleModes puts back what was
// changed, and so does an ending interrupt; it may be called again.
void EnterConsoleModes(bool screen_output, bool raw_keys);
void RestoreConsoleModes();

// From now on an ending interrupt (SIGINT, SIGTERM, SIGHUP; on a console Ctrl-C, Ctrl-Break,
// closing its window, logging off, shutting down) puts the console back: `colour_reset` to
// standard output once NoteColoursSent was called, then `restore_sequence`, then the console's
// modes. With a notice armed it then shows the notice and ends the process with
// kExitInterrupted; otherwise the process ends as the interrupt would have ended it.
// Both texts are kept (cut to a few dozen bytes).
void InstallInterruptHandlers(std::string_view colour_reset, std::string_view restore_sequence);
// Puts back the handlers that were there before, and disarms the notice.
void RemoveInterruptHandlers();
void NoteColoursSent();
// A row of plain lines is partly out (a prompt before a wait): the notice starts a new line.
void NoteRowPartlyOut(bool partly_out);
// `output_text` for standard output, `error_text` (may be empty) for standard error, each cut to
// a few hundred bytes.
void ArmInterruptNotice(std::string_view output_text, std::string_view error_text);

}  // namespace zota

#endif  // ZOTA_PLATFORM_CONSOLE_H_
