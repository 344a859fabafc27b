/*
 * Checks how shared, exclusive and range locks on one lock file keep each other out. Each call
 * opens the file anew, and open-file-description locks conflict between separate opens, so handles
 * within one process can stand for separate runs. Resetting a handle releases its lock. Short
 * timeouts are used where a refusal is expected, and 5000 ms where another thread is about to let
 * go.
 */
#include "platform/posix_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/posix_file_system.h"
#include "testing/posix_files_fixture.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

// Through the file layer, whose Lock and LockRange these are.
class PosixLockTest : public PosixFilesTest {};

TEST_F(PosixLockTest, SharedLocksShareAndExclusiveLocksWait) {
  std::string name = Dos("ZOTA.LCK");
  auto first = files_.Lock(name, LockMode::kShared, 0);
  auto second = files_.Lock(name, LockMode::kShared, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(NativeFileExists(Native("ZOTA.LCK")));

  auto start = std::chrono::steady_clock::now();
  // This attempt gets the gate byte, which both shared holders have let go, and times out on the
  // store byte. Returning null closes its descriptor and so frees the gate for the attempts below.
  EXPECT_EQ(files_.Lock(name, LockMode::kExclusive, 60), nullptr);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));

  first.reset();
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    second.reset();
  });
  auto exclusive = files_.Lock(name, LockMode::kExclusive, 5000);
  // Joined before the assertion, which may leave the test: destroying a joinable thread ends the
  // process.
  release.join();
  ASSERT_NE(exclusive, nullptr);
  EXPECT_EQ(files_.Lock(name, LockMode::kShared, 20), nullptr);
  exclusive.reset();
  EXPECT_NE(files_.Lock(name, LockMode::kShared, 0), nullptr);
}

TEST_F(PosixLockTest, AWaitingExclusiveLockGoesBeforeLaterSharedOnes) {
  // Shared holders that keep overlapping one another must not keep an exclusive one out.
  std::string name = Dos("ZOTA.LCK");
  auto reader = files_.Lock(name, LockMode::kShared, 0);
  ASSERT_NE(reader, nullptr);
  std::unique_ptr<FileLock> writer;
  std::thread waiting([&] { writer = files_.Lock(name, LockMode::kExclusive, 5000); });
  // Gives the writer time to take the gate byte, or the shared attempt below could get there
  // first.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The store byte is only held shared and would admit this one; the writer's hold on the gate
  // byte keeps it out.
  EXPECT_EQ(files_.Lock(name, LockMode::kShared, 20), nullptr) << "let in before the writer";
  reader.reset();
  waiting.join();
  ASSERT_NE(writer, nullptr);
  writer.reset();
  EXPECT_NE(files_.Lock(name, LockMode::kShared, 0), nullptr);
  EXPECT_EQ(ReadNativeFile(Native("ZOTA.LCK")), "");
}

TEST_F(PosixLockTest, RangesExcludeOverlappingRangesOnlyAndADeadHoldersGoWithIt) {
  std::string name = Dos("ZOTA.LCK");
  auto shared = files_.Lock(name, LockMode::kShared, 0);
  auto user_2 = files_.LockRange(name, 4, 1, 0);
  ASSERT_NE(user_2, nullptr) << "beside the run lock held shared";
  // The handle is a temporary, released at the end of the statement, so byte 3 is free again for
  // the wider range later.
  EXPECT_NE(files_.LockRange(name, 3, 1, 0), nullptr) << "another byte";
  EXPECT_EQ(files_.LockRange(name, 4, 1, 20), nullptr) << "the same byte";
  // Covers bytes 3 to 32769, so it meets the held byte 4 but not the run lock's bytes 0 and 1.
  EXPECT_EQ(files_.LockRange(name, 3, 32767, 20), nullptr) << "a range holding it";
  EXPECT_NE(files_.Lock(name, LockMode::kShared, 0), nullptr) << "the run lock is apart";

  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    user_2.reset();
  });
  auto all = files_.LockRange(name, 3, 32767, 5000);
  release.join();
  ASSERT_NE(all, nullptr);
  all.reset();

  // A run killed while it holds its range lets the next one in at once.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // Both range handles were reset before this: a child inherits open descriptors, and a lock lasts
  // until the last of them is closed.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixFileSystem files;
    auto held = files.LockRange(name, 3, 32767, 0);
    char byte = held != nullptr ? 'y' : 'n';
    // The byte tells the parent that the attempt is over, so the parent needs no sleep before
    // testing the range.
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(byte, 'y');
  EXPECT_EQ(files_.LockRange(name, 10, 1, 0), nullptr) << "held by the child";
  kill(child, SIGKILL);
  // kill only sends the signal. Once the child has been waited for, its descriptors are closed, so
  // the next attempt can succeed with a timeout of 0.
  waitpid(child, nullptr, 0);
  EXPECT_NE(files_.LockRange(name, 10, 1, 0), nullptr);
  EXPECT_EQ(ReadNativeFile(Native("ZOTA.LCK")), "");
}

}  // namespace
}  // namespace zota
