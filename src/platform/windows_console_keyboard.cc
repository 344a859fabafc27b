#include <windows.h>

#include <memory>

#include "platform/console_key_events.h"
#include "platform/console_keyboard.h"
#include "platform/stream_keyboard.h"

namespace zota {

namespace {

// The byte of a typed character in code page 437, the board's; '?' for one it lacks.
unsigned char Cp437Byte(wchar_t character) {
  if (character < 0x80) return static_cast<unsigned char>(character);
  char byte = '?';
  BOOL lacking = FALSE;
  if (WideCharToMultiByte(437, 0, &character, 1, &byte, 1, nullptr, &lacking) != 1 || lacking) {
    return '?';
  }
  return static_cast<unsigned char>(byte);
}

std::optional<char> KeyOfRecord(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT) return std::nullopt;
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  return KeyOfConsoleEvent(
      {key.bKeyDown != FALSE, key.wVirtualKeyCode, Cp437Byte(key.uChar.UnicodeChar)});
}

// Keys from the console's input events: no escape sequences to take apart, every key its own
// event.
class ConsoleKeyboard : public Keyboard {
 public:
  explicit ConsoleKeyboard(HANDLE input) : input_(input) {}

  std::optional<char> ReadKey() override {
    while (true) {
      INPUT_RECORD record{};
      DWORD read = 0;
      if (!ReadConsoleInputW(input_, &record, 1, &read) || read == 0) return std::nullopt;
      if (std::optional<char> key = KeyOfRecord(record)) return key;
    }
  }

  // Waits on the input handle, which is signalled while events are waiting; events that are no
  // key (a key's release, the mouse, the window's size) are taken and the wait goes on.
  void Pause(int seconds) override {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    while (true) {
      const ULONGLONG now = GetTickCount64();
      if (now >= end) return;
      if (WaitForSingleObject(input_, static_cast<DWORD>(end - now)) != WAIT_OBJECT_0) return;
      INPUT_RECORD record{};
      DWORD read = 0;
      if (!ReadConsoleInputW(input_, &record, 1, &read)) return;
      if (read == 1 && KeyOfRecord(record)) return;
    }
  }

 private:
  HANDLE input_;
};

std::optional<unsigned char> ReadOneByte(HANDLE input) {
  unsigned char byte = 0;
  DWORD read = 0;
  if (input == nullptr || input == INVALID_HANDLE_VALUE ||
      !ReadFile(input, &byte, 1, &read, nullptr) || read != 1) {
    return std::nullopt;
  }
  return byte;
}

}  // namespace

std::unique_ptr<Keyboard> OpenStandardInputKeyboard(bool console) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (console) return std::make_unique<ConsoleKeyboard>(input);
  return std::make_unique<StreamKeyboard>([input] { return ReadOneByte(input); });
}

}  // namespace zota
