#include "platform/posix_append.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/posix_file_system.h"
#include "testing/posix_files_fixture.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

namespace fs = std::filesystem;

// Through the file layer: AppendWhole, and AppendFile where the two share a rule.
class PosixAppendTest : public PosixFilesTest {};

TEST_F(PosixAppendTest, AppendStartsAtTheFirstCtrlZOfTheLast128Bytes) {
  const std::string early = "A\x1a" + std::string(200, 'B');
  const std::string edge = std::string(72, 'A') + "\x1a" + std::string(127, 'B');
  static const struct {
    const char* what;
    std::string before;
    std::string appended;
    std::string after;
  } cases[] = {
      {"no Ctrl-Z", "ABC\r\n", "DE\r\n", "ABC\r\nDE\r\n"},
      {"Ctrl-Z at the end", "ABC\r\n\x1a", "DE\r\n", "ABC\r\nDE\r\n"},
      {"first of several", "ABC\x1aXYZ\x1a\x1a", "D", "ABCDXYZ\x1a\x1a"},
      {"new text beyond the old end", "AB\x1a\x1a", "CDEF", "ABCDEF"},
      {"only Ctrl-Z", "\x1a\x1a\x1a", "X", "X\x1a\x1a"},
      {"Ctrl-Z before the last 128 bytes", early, "C", early + "C"},
      {"Ctrl-Z 128 bytes from the end", edge, "C",
       std::string(72, 'A') + "C" + std::string(127, 'B')},
  };
  for (const auto& c : cases) {
    Write("REPORT.TXT", c.before);
    AppendWith(Dos("REPORT.TXT"), c.appended);
    EXPECT_EQ(ReadNativeFile(Native("REPORT.TXT")), c.after) << c.what;
    Write("REPORT.TXT", c.before);
    files_.AppendWhole(Dos("REPORT.TXT"), c.appended, Links::kFollow);
    EXPECT_EQ(ReadNativeFile(Native("REPORT.TXT")), c.after) << c.what << ", in one write";
  }
  AppendWith(Dos("NEW.TXT"), "first\r\n");
  AppendWith(Dos("NEW.TXT"), "second\r\n");
  EXPECT_EQ(ReadNativeFile(Native("NEW.TXT")), "first\r\nsecond\r\n");
  files_.AppendWhole(Dos("new2.txt"), "first\r\n", Links::kFollow);
  files_.AppendWhole(Dos("NEW2.TXT"), "second\r\n", Links::kFollow);
  EXPECT_EQ(ReadNativeFile(Native("new2.txt")), "first\r\nsecond\r\n");
}

// While it lives, a file may grow to `limit` bytes at most: a write beyond stops where the
// limit is (in part) and the next one fails with EFBIG, as on a disk that fills up half-way.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_;
  sighandler_t old_handler_;
};

TEST_F(PosixAppendTest, AnAppendInOneWriteThatFailsLeavesTheFileAsItWas) {
  const std::string text(5000, 'n');
  static const struct {
    const char* what;
    const char* before;  // nullptr: no file
  } cases[] = {
      {"an old report", "old report\r\n"},
      {"a Ctrl-Z the append writes over", "old report\r\n\x1a\x1a tail"},
      {"no file", nullptr},
  };
  for (const auto& c : cases) {
    fs::remove(Native("REPORT.TXT"));
    if (c.before != nullptr) Write("REPORT.TXT", c.before);
    std::pair<int, std::string> failure;
    {
      FileSizeLimit limit(2000);  // the write reaches the file in part, then fails
      failure = FailureOf([&] { files_.AppendWhole(Dos("REPORT.TXT"), text, Links::kFollow); });
    }
    EXPECT_EQ(failure, Fails(kDiskFull, Dos("REPORT.TXT"))) << c.what;
    if (c.before == nullptr) {
      EXPECT_FALSE(fs::exists(Native("REPORT.TXT"))) << c.what;
    } else {
      EXPECT_EQ(ReadNativeFile(Native("REPORT.TXT")), c.before) << c.what;
    }
  }
  if (NativeFileExists("/dev/full")) {
    EXPECT_EQ(FailureOf([&] { files_.AppendWhole("/dev/full", text, Links::kFollow); }),
              Fails(kDiskFull, "/dev/full"));
  }
}

// Log-offs on several nodes may log a failed conference at the same moment, and two reports may
// be appended at once: no append may write over another's. Where the log has another name too,
// the first append puts a copy in its place while the others wait for the old file, and they
// then append to the copy.
TEST_F(PosixAppendTest, AppendsInOneWriteAtTheSameTimeKeepEveryText) {
  constexpr int kWriters = 4;
  constexpr int kAppends = 40;
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "with another name" : "with one name");
    const std::string old_log = "old entry\r\n\x1a";
    Write("ZOTA.ERR", old_log);
    if (linked) fs::create_hard_link(Native("ZOTA.ERR"), Native("ZOTA.BAK"));
    // Held by the test at first, so that every writer opens the old file and waits for it.
    const int held = linked ? open(Native("ZOTA.ERR").c_str(), O_RDONLY | O_CLOEXEC) : -1;
    if (linked) {
      ASSERT_EQ(flock(held, LOCK_EX), 0);
    }
    std::vector<std::thread> writers;
    writers.reserve(kWriters);
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        for (int i = 0; i < kAppends; ++i) {
          std::string text = "writer " + std::to_string(w) + " entry " + std::to_string(i) + "\r\n";
          files_.AppendWhole(Dos("ZOTA.ERR"), text,
                             w % 2 == 0 || linked ? Links::kRefuse : Links::kFollow);
        }
      });
    }
    if (linked) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      close(held);
    }
    for (std::thread& writer : writers) writer.join();
    std::string log = ReadNativeFile(Native("ZOTA.ERR"));
    EXPECT_EQ(log.rfind("old entry\r\n", 0), 0u);
    EXPECT_EQ(log.find('\x1a'), std::string::npos);
    for (int w = 0; w < kWriters; ++w) {
      for (int i = 0; i < kAppends; ++i) {
        std::string text = "writer " + std::to_string(w) + " entry " + std::to_string(i) + "\r\n";
        EXPECT_NE(log.find(text), std::string::npos) << text;
      }
    }
    if (linked) {
      EXPECT_EQ(ReadNativeFile(Native("ZOTA.BAK")), old_log);
    }
    fs::remove(Native("ZOTA.BAK"));
  }
}

}  // namespace
}  // namespace zota
