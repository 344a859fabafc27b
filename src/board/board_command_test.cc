/*
 * Runs the command line of zota-board in-process through RunBoardCommand and checks exit code,
 * output and messages. RunBoard collects both streams into an Outcome, so a test can state all
 * three. Each test starts from a board directory that does not exist yet, which lets the tests of
 * bad arguments and help prove that nothing was made on disk.
 */
#include "board/board_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace zota::board {
namespace {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

Outcome RunBoard(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = RunBoardCommand(args, out, err);
  return {code, out.str(), err.str()};
}

class BoardCommandTest : public ::testing::Test {
 protected:
  // Declared before dir_, whose initialiser uses it: members are initialised in the order of their
  // declaration.
  TempDir temp_;
  std::string dir_ = temp_.path() + "/board";
};

TEST_F(BoardCommandTest, BadArgumentsAreNamedAndWriteNothing) {
  const std::string d = dir_;
  // The leading newline ends the message line, so that a case holds just the text between the
  // program's name and the usage.
  static const std::string kUsage =
      "\nUsage: zota-board COMMAND DIR ...\n"
      "       zota-board -h | --help | --version\n";
  // The range cases step just outside a limit, as 0 and 32768 do for USER. A COUNT of 2147483648
  // no longer fits an int32 and must still be reported as out of range, not as no number.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"frob", d}, "unknown command \"frob\""},
      {{"logon"}, "logon needs DIR"},
      {{"logon", d}, "logon needs USER"},
      {{"logon", d, "x"}, "USER must be a number, not \"x\""},
      {{"logon", d, "12abc"}, "USER must be a number, not \"12abc\""},
      {{"logon", d, ""}, "USER must be a number, not \"\""},
      {{"logon", d, "0"}, "USER must be 1 to 32767, not 0"},
      {{"logon", d, "32768"}, "USER must be 1 to 32767, not 32768"},
      {{"logon", d, "1", "2"}, "too many arguments for logon"},
      {{"logon", d, "--users", "2"}, "logon takes no option --users"},
      {{"read", d, "1", "2"}, "read needs COUNT"},
      {{"read", d, "1", "10000", "1"}, "CONF must be 1 to 9999, not 10000"},
      {{"read", d, "1", "0", "1"}, "CONF must be 1 to 9999, not 0"},
      {{"read", d, "1", "1", "-1"}, "COUNT must be 0 to 2147483647, not -1"},
      {{"read", d, "1", "1", "2147483648"}, "COUNT must be 0 to 2147483647, not 2147483648"},
      {{"pointer", d, "1"}, "pointer needs CONF"},
      {{"create", d, "--users", "3"}, "create needs --conferences"},
      {{"create", "--users", "3", "--conferences", "2"}, "create needs DIR"},
      {{"create", d, "--users"}, "--users needs a value"},
      {{"create", d, "--users", "3", "--colours", "2"}, "unknown option --colours"},
      {{"create", d, "other", "--users", "3"}, "too many arguments for create: other"},
      {{"create", d, "--users", "0", "--conferences", "2"}, "--users must be 1 to 32767, not 0"},
      {{"create", d, "--users=3", "--conferences=10000"},
       "--conferences must be 1 to 9999, not 10000"},
      {{"create", d, "--users", "3", "--conferences", "2", "--positive", "101"},
       "--positive must be 0 to 100, not 101"},
      {{"create", d, "--users", "3", "--conferences", "2", "--max-pointer", "0"},
       "--max-pointer must be 1 to 2147483647, not 0"},
      {{"create", d, "--users", "3", "--conferences", "2", "--seed", "-1"},
       "--seed must be a number, not \"-1\""},
  };
  for (const auto& c : cases) {
    Outcome outcome = RunBoard(c.args);
    EXPECT_EQ(outcome.code, 2) << c.message;
    EXPECT_EQ(outcome.out, "") << c.message;
    EXPECT_EQ(outcome.err, "zota-board: " + c.message + kUsage);
  }
  EXPECT_FALSE(NativeFileExists(dir_));
}

TEST_F(BoardCommandTest, AFileThatCannotBeWrittenIsNamed) {
  // The last-read file would be created if missing, but its directory is not, so opening it fails.
  // Conference 3 shows the two-digit file name.
  Outcome outcome = RunBoard({"read", dir_, "1", "3", "5"});
  EXPECT_EQ(outcome.code, 2);
  EXPECT_EQ(outcome.err, "zota-board: cannot write " +
                             (std::filesystem::path(dir_) / "SFMSG03.LMR").string() +
                             ": No such file or directory\n");
}

TEST_F(BoardCommandTest, HelpGoesToStandardOutput) {
  // The last case has a valid command and DIR, yet no board is made, as the help option is looked
  // for before the command runs.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"help"}, {"create", dir_, "--help"}}) {
    Outcome outcome = RunBoard(args);
    EXPECT_EQ(outcome.code, 0) << args.back();
    EXPECT_EQ(outcome.out.rfind("Usage: zota-board COMMAND DIR ...\n", 0), 0u) << args.back();
    EXPECT_EQ(outcome.err, "") << args.back();
  }
  Outcome bare = RunBoard({});
  EXPECT_EQ(bare.code, 2);
  EXPECT_EQ(bare.out, "");
  EXPECT_EQ(bare.err,
            "zota-board: no command given\n"
            "Usage: zota-board COMMAND DIR ...\n"
            "       zota-board -h | --help | --version\n");
  EXPECT_FALSE(NativeFileExists(dir_));
}

TEST_F(BoardCommandTest, ACallerLogsOnAndReads) {
  ASSERT_EQ(RunBoard({"create", dir_, "--users=3", "--conferences", "2", "--seed", "7"}).code, 0);
  // Seed 7 fixes this pointer; the later 1726 is the same pointer after 10 more messages.
  EXPECT_EQ(RunBoard({"pointer", dir_, "2", "1"}).out, "1716\n");

  EXPECT_EQ(RunBoard({"logon", dir_, "2"}).code, 0);
  // The record holds the user number less one, low byte first. The explicit length keeps the zero
  // bytes, at which a plain C string would end.
  EXPECT_EQ(ReadNativeFile(dir_ + "/SFWHOSON.DAT"), std::string("\x01\0\0\0\0\0\0\0", 8));
  Outcome read = RunBoard({"read", dir_, "2", "1", "10"});
  EXPECT_EQ(read.code, 0);
  EXPECT_EQ(read.out + read.err, "");
  EXPECT_EQ(RunBoard({"pointer", dir_, "2", "1"}).out, "1726\n");
  // Conference 9 has no last-read file on a board of two conferences, which counts as 0.
  EXPECT_EQ(RunBoard({"pointer", dir_, "2", "9"}).out, "0\n");
}

}  // namespace
}  // namespace zota::board
