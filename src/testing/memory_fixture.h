// An operation run in-process on files held in memory: no temporary directory, a caller
// directory C:\NODE for ZOTA's own files, a virtual screen, a scripted keyboard and a fixed
// clock. For the tests that call an operation, or a step of one, directly.
#ifndef ZOTA_TESTING_MEMORY_FIXTURE_H_
#define ZOTA_TESTING_MEMORY_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "context/run_context.h"
#include "platform/threads.h"
#include "testing/fixed_clock.h"
#include "testing/memory_file_system.h"
#include "testing/scripted_keyboard.h"
#include "testing/test_workers.h"

namespace zota {

class MemoryFixture : public ::testing::Test {
 protected:
  MemoryFixture();

  // ZOTA's own files in the caller directory. ReadOwn of a missing file is a test failure.
  std::string ReadOwn(const std::string& name) const;
  void WriteOwn(const std::string& name, const std::string& content);
  bool OwnExists(const std::string& name) const;
  // The names of the caller directory's files, sorted, but for the run lock ZOTA.LCK.
  std::vector<std::string> OwnFileNames() const;

  // The rows of the screen with trailing blanks removed.
  std::string Row(int row) const { return screen_.TrimmedRow(row); }

  const std::string caller_dir_ = "C:\\NODE";
  Threads threads_{kTestWorkers};
  MemoryFileSystem files_;
  Screen screen_;
  ScriptedKeyboard keyboard_;
  FixedClock clock_;
  RunContext context_;
};

}  // namespace zota

#endif  // ZOTA_TESTING_MEMORY_FIXTURE_H_
