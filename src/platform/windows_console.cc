#include <windows.h>

#include <string>

#include "platform/console.h"
#include "platform/exit_status.h"
#include "platform/windows_console_output.h"

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif

namespace zota {

namespace {

// How a process ends that Ctrl-C ends when nothing handles it.
constexpr UINT kEndedByControlC = 0xC000013A;

// What the console-control handler must put back and say. It runs on a thread of its own while
// the run goes on, so it and the run reach this state only with the standard streams' lock held.
struct OnInterrupt {
  std::string colour_reset;
  std::string restore_sequence;
  bool restore_colours = false;
  std::string notice;
  std::string error_notice;
  bool notice_armed = false;
  bool partial_line = false;
};
OnInterrupt on_interrupt;
bool handler_installed = false;

struct SavedModes {
  bool output = false;
  DWORD output_mode = 0;
  bool input = false;
  DWORD input_mode = 0;
};
SavedModes saved_modes;

HANDLE Output() { return GetStdHandle(STD_OUTPUT_HANDLE); }
HANDLE Input() { return GetStdHandle(STD_INPUT_HANDLE); }

std::string Cut(std::string_view text, std::size_t size) {
  return std::string(text.substr(0, size));
}

// With the lock held.
void RestoreModesLocked() {
  if (saved_modes.input) SetConsoleMode(Input(), saved_modes.input_mode);
  if (saved_modes.output) SetConsoleMode(Output(), saved_modes.output_mode);
  saved_modes = SavedModes{};
  windows::SetScreenOutput(windows::ScreenOutput::kText);
}

BOOL WINAPI RestoreAndEnd(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      break;
    default:
      return FALSE;
  }
  // Taken for good: whatever the run writes after this waits until the process is gone.
  windows::LockStandardStreams();
  if (on_interrupt.restore_colours) {
    windows::WriteStreamLocked(StandardStream::kOutput, on_interrupt.colour_reset);
  }
  windows::WriteStreamLocked(StandardStream::kOutput, on_interrupt.restore_sequence);
  RestoreModesLocked();
  UINT exit_code = kEndedByControlC;
  if (on_interrupt.notice_armed) {
    if (on_interrupt.partial_line) windows::WriteStreamLocked(StandardStream::kOutput, "\n");
    windows::WriteStreamLocked(StandardStream::kOutput, on_interrupt.notice);
    windows::WriteStreamLocked(StandardStream::kError, on_interrupt.error_notice);
    exit_code = kExitInterrupted;
  }
  // At once, as a signal ends a process: nothing of the run's may run on.
  TerminateProcess(GetCurrentProcess(), exit_code);
  return TRUE;
}

}  // namespace

bool IsConsole(StandardStream stream) {
  const HANDLE handle = GetStdHandle(stream == StandardStream::kInput    ? STD_INPUT_HANDLE
                                     : stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE
                                                                         : STD_ERROR_HANDLE);
  DWORD mode = 0;
  // The null device is a character device but no console: only a console has a console mode.
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

std::optional<ConsoleSize> ConsoleWindowSize() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(Output(), &info)) return std::nullopt;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns <= 0 || rows <= 0) return std::nullopt;
  return ConsoleSize{columns, rows};
}

void EnterConsoleModes(bool screen_output, bool raw_keys) {
  windows::LockStandardStreams();
  DWORD mode = 0;
  if (screen_output && GetConsoleMode(Output(), &mode)) {
    saved_modes.output = true;
    saved_modes.output_mode = mode;
    const DWORD processed = mode | ENABLE_PROCESSED_OUTPUT;
    if (SetConsoleMode(Output(), processed | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
      windows::SetScreenOutput(windows::ScreenOutput::kVirtualTerminal);
    } else {
      // No wrap at the right edge: a cell in the last column must not scroll the buffer when
      // it is the window's last row.
      SetConsoleMode(Output(), processed & ~static_cast<DWORD>(ENABLE_WRAP_AT_EOL_OUTPUT));
      windows::SetScreenOutput(windows::ScreenOutput::kClassic);
    }
  }
  if (raw_keys && GetConsoleMode(Input(), &mode)) {
    // Keys one at a time and no echo; Ctrl-C stays an interrupt.
    const DWORD raw = (mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
                      ENABLE_PROCESSED_INPUT;
    if (SetConsoleMode(Input(), raw)) {
      saved_modes.input = true;
      saved_modes.input_mode = mode;
    }
  }
  windows::UnlockStandardStreams();
}

void RestoreConsoleModes() {
  windows::LockStandardStreams();
  RestoreModesLocked();
  windows::UnlockStandardStreams();
}

void InstallInterruptHandlers(std::string_view colour_reset, std::string_view restore_sequence) {
  windows::LockStandardStreams();
  on_interrupt = OnInterrupt{};
  on_interrupt.colour_reset = Cut(colour_reset, 32);
  on_interrupt.restore_sequence = Cut(restore_sequence, 32);
  windows::UnlockStandardStreams();
  if (!handler_installed) handler_installed = SetConsoleCtrlHandler(RestoreAndEnd, TRUE);
}

void RemoveInterruptHandlers() {
  if (handler_installed) SetConsoleCtrlHandler(RestoreAndEnd, FALSE);
  handler_installed = false;
  windows::LockStandardStreams();
  on_interrupt.notice_armed = false;
  windows::UnlockStandardStreams();
}

void NoteColoursSent() {
  windows::LockStandardStreams();
  on_interrupt.restore_colours = true;
  windows::UnlockStandardStreams();
}

void NoteRowPartlyOut(bool partly_out) {
  windows::LockStandardStreams();
  on_interrupt.partial_line = partly_out;
  windows::UnlockStandardStreams();
}

void ArmInterruptNotice(std::string_view output_text, std::string_view error_text) {
  windows::LockStandardStreams();
  on_interrupt.notice = Cut(output_text, 512);
  on_interrupt.error_notice = Cut(error_text, 512);
  on_interrupt.notice_armed = true;
  windows::UnlockStandardStreams();
}

}  // namespace zota
