/*
 * Runs small shell scripts through RunBinary and compares exit code, output and errors with what
 * each must give. The first test goes through a table of runs and then checks the working
 * directory; the second compares the peak memory of a small run and a large one.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/run_binary.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

BinaryRun Shell(const std::string& script) { return {"sh", {"-c", script}}; }

TEST(RunBinaryTest, GivesTheInputAndKeepsOutputErrorsAndStatus) {
  TempDir temp;
  static const struct {
    const char* what;
    BinaryRun run;
    // Exit code, output and errors, in that order. A signal counts as 1000 plus its number, so
    // SIGTERM (15) gives 1015.
    BinaryResult expected;
  } cases[] = {
      {"no input", Shell("cat; echo out; echo err >&2; exit 3"), {3, "out\n", "err\n"}},
      {"input",
       [] {
         BinaryRun run = Shell("cat; echo err >&2");
         run.input = "line 1\nline 2";
         return run;
       }(),
       {0, "line 1\nline 2", "err\n"}},
      {"errors into output",
       [] {
         // Both streams share one open file and its offset, so the lines stay in the order
         // written.
         BinaryRun run = Shell("echo 1; echo 2 >&2; echo 3");
         run.errors_into_output = true;
         return run;
       }(),
       {0, "1\n2\n3\n", ""}},
      {"environment",
       [] {
         BinaryRun run = Shell("echo \"$ZOTA_TEST_SETTING\"");
         run.environment = {{"ZOTA_TEST_SETTING", "set"}};
         return run;
       }(),
       {0, "set\n", ""}},
      {"a signal", Shell("echo before; kill -TERM $$"), {1015, "before\n", ""}},
      {"past the timeout",
       [] {
         // With exec, sleep takes over the shell's process, so the kill after 100 ms ends sleep
         // itself. What was echoed before is still read.
         BinaryRun run = Shell("echo before; exec sleep 10");
         run.timeout = std::chrono::milliseconds(100);
         return run;
       }(),
       {-1, "before\n", ""}},
      {"no such program",
       {"/nonexistent/program"},
       {127, "", "RunBinary: cannot run /nonexistent/program: ENOENT\n"}},
      {"no such directory",
       {"true", {}, "/nonexistent"},
       {121, "", "RunBinary: cannot enter /nonexistent: ENOENT\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BinaryResult result = RunBinary(c.run);
    EXPECT_EQ(result.exit_code, c.expected.exit_code);
    EXPECT_EQ(result.out, c.expected.out);
    EXPECT_EQ(result.err, c.expected.err);
  }

  // pwd -P prints the path with symbolic links resolved, so the expected path is made canonical
  // too.
  BinaryRun in_directory = Shell("pwd -P");
  in_directory.directory = temp.path();
  EXPECT_EQ(RunBinary(in_directory).out, std::filesystem::canonical(temp.path()).string() + "\n");
}

TEST(RunBinaryTest, TellsTheRunsPeakMemory) {
  // Peak memory is told in KiB, so 256 * kMiB is 262144.
  constexpr long kMiB = 1024;
  BinaryResult small = RunBinary(Shell("exit 0"));
  EXPECT_EQ(small.exit_code, 0);
  EXPECT_GT(small.peak_memory_kib, 0);
  // dd reads one block of 256 MiB into memory, so the whole block becomes resident.
  BinaryResult large = RunBinary(Shell("exec dd if=/dev/zero of=/dev/null bs=256M count=1"));
  EXPECT_EQ(large.exit_code, 0) << large.err;
  EXPECT_GT(large.peak_memory_kib, 256 * kMiB);
}

}  // namespace
}  // namespace zota
