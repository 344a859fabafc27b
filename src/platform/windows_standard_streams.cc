/*
 * Writes bytes to the process's standard streams by one of two routes. A pipe or file gets them
 * unchanged through WriteFile; a console gets UTF-16 text, and with ScreenOutput::kClassic a
 * command reader first picks out cursor, colour and clearing commands, which Play turns into
 * console calls. The chosen output, the reader, the console's own colours and an unfinished UTF-8
 * character are process-wide and outlast a single write, so WriteStandardOutput and
 * WriteStandardError hold streams_lock around WriteStreamLocked. A refused write returns false
 * with errno set.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "platform/console_commands.h"
#include "platform/standard_streams.h"
#include "platform/windows_console_output.h"

namespace zota {

namespace {

// Not recursive: a thread that holds it must write with WriteStreamLocked, since
// WriteStandardOutput would wait for the lock forever.
SRWLOCK streams_lock = SRWLOCK_INIT;
windows::ScreenOutput screen_output = windows::ScreenOutput::kText;
ConsoleCommandReader command_reader;
// The console's colours when the screen began: what "the console's own colour" puts back.
WORD own_attributes = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
// The start of a UTF-8 character whose last bytes come with the next write.
std::string utf8_carry;

HANDLE HandleOf(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput:
      return GetStdHandle(STD_INPUT_HANDLE);
    case StandardStream::kOutput:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case StandardStream::kError:
      return GetStdHandle(STD_ERROR_HANDLE);
  }
  return INVALID_HANDLE_VALUE;
}

int ErrnoFor(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return EPIPE;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    default:
      return EIO;
  }
}

bool IsConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode succeeds for console handles only, so a pipe, a file or NUL fails it.
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool WriteBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = bytes.size() > 1 << 20 ? 1 << 20 : static_cast<DWORD>(bytes.size());
    // Zero bytes written counts as a failure, as the loop would otherwise never end.
    if (!WriteFile(handle, bytes.data(), size, &written, nullptr) || written == 0) {
      errno = ErrnoFor(GetLastError());
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// The whole UTF-8 characters of `utf8_carry` + `bytes`, leaving an unfinished one in the carry.
std::string WholeCharacters(std::string_view bytes) {
  std::string text = utf8_carry + std::string(bytes);
  utf8_carry.clear();
  std::size_t start = text.size();
  // Steps back over the trailing continuation bytes to the last lead byte. For "A\xE2\x96" start
  // becomes 2, the lead 0xE2 calls for 3 bytes and only 2 are there, so "A" is returned and the
  // two bytes wait for the next write. The carry thus never exceeds three bytes.
  while (start > 0 && text.size() - start < 4 &&
         (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
    --start;
  }
  if (start > 0) {
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > text.size() - start + 1) {
      utf8_carry = text.substr(start - 1);
      text.resize(start - 1);
    }
  }
  return text;
}

bool WriteConsoleText(HANDLE console, std::string_view utf8) {
  if (utf8.empty()) return true;
  // UTF-16 never needs more units than UTF-8 has bytes (three bytes make one unit, four make two),
  // so one conversion call is enough.
  std::wstring wide(utf8.size(), L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  const wchar_t* next = wide.data();
  DWORD left = length > 0 ? static_cast<DWORD>(length) : 0;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(console, next, left, &written, nullptr) || written == 0) {
      errno = ErrnoFor(GetLastError());
      return false;
    }
    next += written;
    left -= written;
  }
  return true;
}

// A fill runs on into the next row when `count` passes the end of this one, so callers keep it
// within the row. The cursor does not move.
void FillFrom(HANDLE console, COORD from, DWORD count, WORD attributes) {
  DWORD done = 0;
  FillConsoleOutputCharacterW(console, L' ', count, from, &done);
  FillConsoleOutputAttribute(console, attributes, count, from, &done);
}

bool Play(HANDLE console, const ConsoleCommand& command) {
  using Kind = ConsoleCommand::Kind;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  // A command that finds no screen buffer to act on is skipped as a success, so that the text
  // after it is still written.
  if (command.kind != Kind::kText && !GetConsoleScreenBufferInfo(console, &info)) return true;
  switch (command.kind) {
    case Kind::kText:
      return WriteConsoleText(console, command.text);
    case Kind::kMoveTo: {
      // Rows and columns of the window, as a terminal counts them, not of the whole buffer.
      const int x = info.srWindow.Left + command.column - 1;
      const int y = info.srWindow.Top + command.row - 1;
      // Clamped because the console refuses a position outside its buffer: column 200 in an
      // 80-column buffer, with the window at its left edge, lands on x 79.
      COORD to{static_cast<SHORT>(x < info.dwSize.X ? x : info.dwSize.X - 1),
               static_cast<SHORT>(y < info.dwSize.Y ? y : info.dwSize.Y - 1)};
      SetConsoleCursorPosition(console, to);
      return true;
    }
    case Kind::kColours: {
      // The low four bits hold the foreground and the next four the background; a negative colour
      // takes the console's own. With own_attributes 0x07, foreground -1 and background 1 give
      // 0x17.
      const WORD foreground =
          command.foreground < 0 ? own_attributes & 0x0F : static_cast<WORD>(command.foreground);
      const WORD background = command.background < 0 ? (own_attributes >> 4) & 0x0F
                                                     : static_cast<WORD>(command.background);
      SetConsoleTextAttribute(
          console, static_cast<WORD>((own_attributes & ~0xFF) | foreground | (background << 4)));
      return true;
    }
    case Kind::kShowCursor:
    case Kind::kHideCursor: {
      CONSOLE_CURSOR_INFO cursor{};
      // Read first, so that the cursor keeps its size and only its visibility changes.
      if (GetConsoleCursorInfo(console, &cursor)) {
        cursor.bVisible = command.kind == Kind::kShowCursor;
        SetConsoleCursorInfo(console, &cursor);
      }
      return true;
    }
    case Kind::kClearToEndOfLine:
      // Counts to the end of the buffer's row: at x 70 of 80 columns it blanks 10 cells.
      FillFrom(console, info.dwCursorPosition,
               static_cast<DWORD>(info.dwSize.X - info.dwCursorPosition.X), info.wAttributes);
      return true;
    case Kind::kClearWindow:
      // Row by row, as the window may be narrower than the buffer and a single fill would also
      // blank the cells beside it.
      for (SHORT y = info.srWindow.Top; y <= info.srWindow.Bottom; ++y) {
        FillFrom(console, COORD{info.srWindow.Left, y},
                 static_cast<DWORD>(info.srWindow.Right - info.srWindow.Left + 1),
                 info.wAttributes);
      }
      return true;
  }
  return true;
}

bool WriteToConsole(HANDLE console, std::string_view bytes) {
  if (screen_output != windows::ScreenOutput::kClassic) {
    return WriteConsoleText(console, WholeCharacters(bytes));
  }
  for (const ConsoleCommand& command : command_reader.Read(bytes)) {
    if (command.kind == ConsoleCommand::Kind::kText) {
      // Text goes through WholeCharacters here instead of Play, so that a character split between
      // two writes is joined.
      if (!WriteConsoleText(console, WholeCharacters(command.text))) return false;
    } else if (!Play(console, command)) {
      return false;
    }
  }
  return true;
}

bool WriteLocking(StandardStream stream, std::string_view bytes) {
  windows::LockStandardStreams();
  const bool written = windows::WriteStreamLocked(stream, bytes);
  windows::UnlockStandardStreams();
  return written;
}

}  // namespace

namespace windows {

void LockStandardStreams() { AcquireSRWLockExclusive(&streams_lock); }

void UnlockStandardStreams() { ReleaseSRWLockExclusive(&streams_lock); }

void SetScreenOutput(ScreenOutput output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (output == ScreenOutput::kClassic &&
      GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
    // Taken before any kColours command can change them; when the query fails, the earlier value
    // stays.
    own_attributes = info.wAttributes;
  }
  screen_output = output;
  // A fresh reader, so that no state from earlier bytes reaches the new output.
  command_reader = ConsoleCommandReader();
}

bool WriteStreamLocked(StandardStream stream, std::string_view bytes) {
  const HANDLE handle = HandleOf(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  // A console shows characters, not bytes: the displays' UTF-8 becomes its UTF-16, so code
  // page 437's glyphs show whatever code page the console is in.
  if (IsConsoleHandle(handle)) return WriteToConsole(handle, bytes);
  return WriteBytes(handle, bytes);
}

}  // namespace windows

void PrepareStandardStreams() {
  // In text mode the C runtime would write "\n" as "\r\n" and end input at a Ctrl-Z.
  for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
}

bool WriteStandardOutput(std::string_view bytes) {
  return WriteLocking(StandardStream::kOutput, bytes);
}

bool WriteStandardError(std::string_view bytes) {
  return WriteLocking(StandardStream::kError, bytes);
}

}  // namespace zota
