/*
 * Runs RunWatcher with --once inside the test process, on a board of one user and one conference,
 * first while another holder has the run lock and then after its release. Both runs share one
 * context.
 */
#include "watch/watcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "testing/zota_fixture.h"
#include "watch/watch_options.h"

namespace zota {
namespace {

class WatcherTest : public ZotaFixture {
 protected:
  WatcherTest() {
    board_.SetConferences({"General"});
    board_.SetUsers({"Ann"});
    board_.SetLastRead(1, {5});
    WriteOwn("ZOTADATE", " 35000 \r\n");
  }
};

// Its screen is never shown: the waiting goes to standard error with its other messages.
TEST_F(WatcherTest, ACatchUpThatWaitsForTheRunLockSaysSoOnStandardError) {
  std::unique_ptr<FileLock> other =
      files_.Lock(context_.OwnFile("ZOTA.LCK"), LockMode::kExclusive, 0);
  ASSERT_NE(other, nullptr);
  // The lock is held through the whole first run, so the wait must time out; 50 ms keeps that
  // short.
  context_.lock_wait_ms = 50;
  WatchOptions options;
  options.once = true;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunWatcher(context_, options, out, err), 255);
  EXPECT_EQ(err.str(),
            "zota-watch: Waiting for another ZOTA run to finish...\n"
            "zota-watch: The other ZOTA run did not finish in time.\n"
            "zota-watch: Permission denied: " +
                caller_dir_ + "\\ZOTA.LCK\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Row(1), "");
  EXPECT_FALSE(OwnExists("ZOTA1.DAT"));

  // Frees the lock. The same call now succeeds, so the refused run left nothing behind that blocks
  // the next.
  other.reset();
  EXPECT_EQ(RunWatcher(context_, options, out, err), 0);
  EXPECT_EQ(ReadOwn("ZOTA1.DAT"), "1: 5 ; 5 \r\n");
}

}  // namespace
}  // namespace zota
