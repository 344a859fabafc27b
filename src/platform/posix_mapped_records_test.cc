#include "platform/posix_mapped_records.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/failure.h"
#include "platform/posix_file_system.h"
#include "testing/failure_matchers.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// ThreadSanitizer takes bus errors for itself and does not hand one met in a guarded read on to
// the guard's handler: the read ends the process there, so the guard cannot be tried under it.
#if defined(__SANITIZE_THREAD__)
constexpr bool kUnderThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kUnderThreadSanitizer = true;
#else
constexpr bool kUnderThreadSanitizer = false;
#endif
#else
constexpr bool kUnderThreadSanitizer = false;
#endif
constexpr const char* kNoGuardUnderThreadSanitizer =
    "ThreadSanitizer does not hand a bus error on to the guard's handler";

// Four pages and a bit of bytes that differ from their neighbours and from zero.
std::string Pattern() {
  std::string bytes(4 * kPage + 10, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('A' + i % 23);
  return bytes;
}

TEST(MappedRecordsTest, AFileShortenedWhileMappedReadsAsZerosPastItsNewEnd) {
  if (kUnderThreadSanitizer) GTEST_SKIP() << kNoGuardUnderThreadSanitizer;
  TempDir temp;
  std::string path = temp.path() + "/SFMSG01.LMR";
  std::string bytes = Pattern();
  WriteNativeFile(path, bytes);
  PosixFileSystem files;
  auto records = files.OpenRecords(path);
  ASSERT_EQ(truncate(path.c_str(), 100), 0);

  std::string zeros(16, '\0');
  const struct {
    std::uint64_t offset;
    std::size_t n;
    std::size_t count;
    std::string bytes;
  } cases[] = {
      {3 * kPage + 8, 16, 0, zeros},                        // a page gone
      {2 * kPage, 16, 0, zeros},                            // one below it
      {40, 16, 16, bytes.substr(40, 16)},                   // before the new end
      {92, 16, 16, bytes.substr(92, 8) + zeros.substr(8)},  // across it
      {kPage - 8, 16, 8, zeros},      // across the end of the page holding the new end
      {3 * kPage + 8, 16, 0, zeros},  // found gone before
      {4 * kPage, 16, 0, zeros},      // the last bytes at mapping
  };
  for (const auto& c : cases) {
    std::string buffer(c.n, '\0');  // as a record is read: zeros where the file has no bytes
    EXPECT_EQ(records->ReadAt(c.offset, buffer.data(), c.n), c.count) << c.offset;
    EXPECT_EQ(buffer, c.bytes) << c.offset;
  }
  EXPECT_EQ(records->Size(), bytes.size());

  std::string whole(bytes.size(), '\0');
  EXPECT_EQ(records->ReadAt(0, whole.data(), whole.size()), kPage);
  EXPECT_EQ(whole, bytes.substr(0, 100) + std::string(bytes.size() - 100, '\0'));
}

// A bus error that no guarded read caused ends the process as before: by the signal, or by the
// sanitizer's report where the sanitizer handled bus errors before us.
bool EndedByBusError(int status) {
  return (WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) ||
         (WIFEXITED(status) && WEXITSTATUS(status) != 0);
}

TEST(MappedRecordsTest, APageLostWhileTheFileStillReachesItIsADeviceError) {
  if (kUnderThreadSanitizer) GTEST_SKIP() << kNoGuardUnderThreadSanitizer;
  // The mapping faults as if the disk failed: its own file is shortened, while the file the
  // records stand for (`path`) still holds every byte.
  TempDir temp;
  std::string mapped = temp.path() + "/mapped";
  std::string path = temp.path() + "/SFMSG01.LMR";
  std::string bytes = Pattern();
  WriteNativeFile(mapped, bytes);
  WriteNativeFile(path, bytes);
  int fd = open(mapped.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  void* data = mmap(nullptr, bytes.size(), PROT_READ, MAP_SHARED, fd, 0);
  close(fd);
  ASSERT_NE(data, MAP_FAILED);
  MappedRecords::GuardReads();
  MappedRecords records(static_cast<const char*>(data), bytes.size(), "msgs\\SFMSG01.LMR", path);
  ASSERT_EQ(truncate(mapped.c_str(), 100), 0);

  char buffer[16];
  EXPECT_EQ(records.ReadAt(40, buffer, sizeof buffer), sizeof buffer);
  EXPECT_THAT([&] { records.ReadAt(3 * kPage, buffer, sizeof buffer); },
              ThrowsFailure(kDeviceIoError, "msgs\\SFMSG01.LMR"));
}

TEST(MappedRecordsTest, ABusErrorOutsideAReadStillEndsTheProcess) {
  TempDir temp;
  std::string path = temp.path() + "/SFMSG01.LMR";
  WriteNativeFile(path, Pattern());
  PosixFileSystem files;
  auto records = files.OpenRecords(path);  // the handler is in
  EXPECT_EXIT(raise(SIGBUS), EndedByBusError, "");
  EXPECT_EXIT(
      {
        alarm(10);  // a handler that swallowed the fault would meet it again and again
        int fd = open(path.c_str(), O_RDONLY);
        const char* data =
            static_cast<const char*>(mmap(nullptr, 4 * kPage, PROT_READ, MAP_SHARED, fd, 0));
        if (truncate(path.c_str(), 100) == 0) {
          volatile char touched = data[2 * kPage];
          (void)touched;
        }
      },
      EndedByBusError, "");
}

}  // namespace
}  // namespace zota
