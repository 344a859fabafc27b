#include "testing/counting_file_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "testing/memory_file_system.h"

namespace zota {
namespace {

class CountingFileSystemTest : public ::testing::Test {
 protected:
  CountingFileSystemTest() {
    memory_.MakeDirectory("C:\\NODE");
    memory_.Put(kTally, "1: 1 ; 2 \r\n");
  }

  static constexpr const char* kTally = "C:\\NODE\\ZOTA1.DAT";
  MemoryFileSystem memory_;
  CountingFileSystem counting_{memory_};
};

// The run's thread is the one of the first call; a call from any other is refused unmade and
// uncounted, a read of a record file opened on the run's thread too.
TEST_F(CountingFileSystemTest, RefusesAFileCallFromAnotherThreadThanTheRuns) {
  std::unique_ptr<RecordSource> records = counting_.OpenRecords(kTally);
  std::string refused_delete;
  std::string refused_read;
  std::thread other([&] {
    try {
      counting_.Delete(kTally);
    } catch (const CallOffTheRunsThread& call) {
      refused_delete = call.call();
    }
    char byte = 0;
    try {
      records->ReadAt(0, &byte, 1);
    } catch (const CallOffTheRunsThread& call) {
      refused_read = call.call();
    }
  });
  other.join();
  EXPECT_EQ(refused_delete, "Delete ZOTA1.DAT");
  EXPECT_EQ(refused_read, "ReadAt ZOTA1.DAT");
  EXPECT_NE(memory_.Find(kTally), nullptr);
  EXPECT_EQ(counting_.log(), std::vector<std::string>{"OpenRecords ZOTA1.DAT"});
  EXPECT_EQ(counting_.ReadFile(kTally, Links::kRefuse), "1: 1 ; 2 \r\n");
}

}  // namespace
}  // namespace zota
