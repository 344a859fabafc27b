/*
 * Checks that a pipe and the null device are not taken for a console, and that bytes sent to a
 * pipe by the stream functions or the C runtime arrive unchanged. PipedStandardOutput redirects
 * process-wide state: Read restores the old output before draining the pipe, and the destructor
 * restores it if Read never ran. Nothing reads while a test writes, so its output has to fit in
 * the pipe's buffer.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/console.h"
#include "platform/standard_streams.h"

namespace zota {
namespace {

// Standard output and the C runtime's descriptor 1 sent into a pipe for the test's length.
class PipedStandardOutput {
 public:
  PipedStandardOutput() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    EXPECT_TRUE(CreatePipe(&read_, &write_, &inherit, 1 << 16));
    saved_handle_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, write_);
    saved_fd_ = _dup(1);
    HANDLE copy = nullptr;
    // _open_osfhandle hands its handle over to the descriptor, so the descriptor gets a duplicate
    // and write_ stays for Restore to close.
    DuplicateHandle(GetCurrentProcess(), write_, GetCurrentProcess(), &copy, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(copy), _O_WRONLY);
    _dup2(fd, 1);
    _close(fd);
  }
  ~PipedStandardOutput() {
    Restore();
    CloseHandle(read_);
  }
  // Everything written so far, once both ends of the test's writing are closed.
  std::string Read() {
    // ReadFile reports the end only once every write handle is closed; with one open it would
    // block after the last byte.
    Restore();
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(read_, buffer, sizeof buffer, &read, nullptr) && read > 0) {
      bytes.append(buffer, read);
    }
    return bytes;
  }

 private:
  void Restore() {
    // A null write_ marks the output as restored already, so the destructor can follow Read.
    if (write_ == nullptr) return;
    _dup2(saved_fd_, 1);
    _close(saved_fd_);
    SetStdHandle(STD_OUTPUT_HANDLE, saved_handle_);
    CloseHandle(write_);
    write_ = nullptr;
  }

  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
  HANDLE saved_handle_ = nullptr;
  int saved_fd_ = -1;
};

TEST(WindowsStandardStreamsTest, APipeIsNoConsoleAndGetsTheBytesUnchanged) {
  PipedStandardOutput pipe;
  PrepareStandardStreams();
  EXPECT_FALSE(IsConsole(StandardStream::kOutput));
  EXPECT_FALSE(ConsoleWindowSize().has_value());
  const std::string lines = "Conference \xe2\x96\x91\n\x1b[0mend\r\n";
  EXPECT_TRUE(WriteStandardOutput(lines));
  // The C runtime's own writes, as std::cout makes them, keep "\n" too.
  ASSERT_EQ(_write(1, "a\nb\n", 4), 4);
  EXPECT_EQ(pipe.Read(), lines + "a\nb\n");
}

TEST(WindowsStandardStreamsTest, TheNullDeviceIsNoConsole) {
  const HANDLE saved = GetStdHandle(STD_INPUT_HANDLE);
  // NUL is a character device as a console is, so the file type alone would not tell them apart.
  const HANDLE null_device = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(null_device, INVALID_HANDLE_VALUE);
  SetStdHandle(STD_INPUT_HANDLE, null_device);
  EXPECT_FALSE(IsConsole(StandardStream::kInput));
  SetStdHandle(STD_INPUT_HANDLE, saved);
  CloseHandle(null_device);
}

}  // namespace
}  // namespace zota
