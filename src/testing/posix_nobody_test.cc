#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "testing/nobody.h"
#include "testing/run_binary.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

// A program in a build tree that only root can reach, as in a clone under a 0700 temporary
// directory: nobody cannot run it, and runs its copy.
TEST(ProgramForNobodyTest, NobodyRunsTheCopyOfAProgramOutOfItsReach) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can become nobody";
  const std::string temporary = std::filesystem::temp_directory_path().string();
  if (!NobodyMay(temporary, X_OK)) {
    GTEST_SKIP() << "nobody cannot reach " << temporary << ", where the copy would lie (TMPDIR)";
  }
  TempDir private_tree;
  ASSERT_EQ(chmod(private_tree.path().c_str(), 0700), 0);
  const std::string program = private_tree.path() + "/who";
  WriteNativeFile(program, "#!/bin/sh\nid -u\n");
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  EXPECT_FALSE(NobodyMay(program, X_OK));

  BinaryRun run{program};
  run.as_nobody = true;
  EXPECT_EQ(RunBinary(run).err, "RunBinary: cannot run " + program + ": EACCES\n");

  std::string copy_dir;
  {
    const ProgramForNobody copy(program);
    ASSERT_NE(copy.path(), "") << copy.why_not();
    EXPECT_NE(copy.path(), program);
    run.program = copy.path();
    const BinaryResult result = RunBinary(run);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "65534\n");
    copy_dir = std::filesystem::path(copy.path()).parent_path().string();
  }
  EXPECT_FALSE(std::filesystem::exists(copy_dir));
}

}  // namespace
}  // namespace zota
