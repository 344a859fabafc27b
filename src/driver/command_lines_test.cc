// The programs meet a shell user alike: -h, --help and --version answer on standard output
// within 79 columns, without ZOTA.CFG; a bad command line is named on standard error after the
// program's name, then the usage, exit code 2; every other line the companion programs write
// on standard error starts with their name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/linux_only.h"
#include "testing/run_binary.h"
#include "testing/shell_command.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

constexpr std::size_t kMostColumns = 79;

struct Program {
  const char* name;
  const char* binary;
};

const Program kPrograms[] = {
    {"zota", ZOTA_BINARY},
    {"zota-watch", ZOTA_WATCH_BINARY},
    {"zota-report", ZOTA_REPORT_BINARY},
    {"zota-board", ZOTA_BOARD_BINARY},
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The usage at the head of a --help text: the "Usage:" line and the lines indented under it.
std::string UsageOf(const std::string& help) {
  std::string usage;
  for (const std::string& line : Lines(help)) {
    if (!line.starts_with("Usage: ") && !(line.starts_with(" ") && !usage.empty())) break;
    usage += line + "\n";
  }
  return usage;
}

class CommandLinesTest : public ::testing::Test {
 protected:
  // A run in a directory with nothing in it, no ZOTA.CFG above all.
  BinaryResult Run(const Program& program, const std::vector<std::string>& args) {
    return RunBinary({.program = program.binary, .args = args, .directory = empty_});
  }
  bool EmptyStaysEmpty() const { return std::filesystem::is_empty(empty_); }

  TempDir temp_;
  std::string empty_ = temp_.MakeDirectory("empty");
};

TEST_F(CommandLinesTest, HelpAndVersionAnswerAlikeWithin79Columns) {
  for (const Program& program : kPrograms) {
    const std::string name = program.name;
    BinaryResult help = Run(program, {"--help"});
    EXPECT_EQ(help.exit_code, 0) << name;
    EXPECT_EQ(help.err, "") << name;
    EXPECT_TRUE(help.out.starts_with("Usage: " + name + " ")) << help.out;
    EXPECT_NE(UsageOf(help.out).find("\n       " + name + " -h | --help | --version\n"),
              std::string::npos)
        << help.out;
    for (const std::string& line : Lines(help.out))
      EXPECT_LE(line.size(), kMostColumns) << name << ": " << line;

    BinaryResult short_help = Run(program, {"-h"});
    EXPECT_EQ(short_help.exit_code, 0) << name;
    EXPECT_EQ(short_help.out, help.out) << name;

    BinaryResult version = Run(program, {"--version"});
    EXPECT_EQ(version.exit_code, 0) << name;
    EXPECT_EQ(version.out, name + " " ZOTA_VERSION "\n");
    EXPECT_EQ(version.err, "") << name;
    EXPECT_TRUE(EmptyStaysEmpty()) << name;
  }
}

TEST_F(CommandLinesTest, ABadCommandLineIsNamedThenTheUsage) {
  static const struct {
    Program program;
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {kPrograms[0], {"--bogus"}, "zota: unknown option '--bogus'"},
      {kPrograms[0], {"-x", "/S"}, "zota: unknown option '-x'"},
      {kPrograms[0], {"--help", "/S"}, "zota: --help takes no further arguments"},
      {kPrograms[1], {"--bogus"}, "zota-watch: unknown option '--bogus'"},
      {kPrograms[1], {"--settle"}, "zota-watch: --settle needs a value"},
      {kPrograms[2], {"--bogus"}, "zota-report: unknown option --bogus"},
      {kPrograms[2],
       {"--top", "ten"},
       "zota-report: --top takes a whole number of 0 or more, "
       "not \"ten\""},
      {kPrograms[3], {"--bogus"}, "zota-board: unknown command \"--bogus\""},
      {kPrograms[3], {}, "zota-board: no command given"},
  };
  for (const auto& c : cases) {
    const std::string usage = UsageOf(Run(c.program, {"--help"}).out);
    ASSERT_FALSE(usage.empty()) << c.program.name;
    BinaryResult result = Run(c.program, c.args);
    EXPECT_EQ(result.exit_code, 2) << c.problem;
    EXPECT_EQ(result.out, "") << c.problem;
    EXPECT_EQ(result.err, std::string(c.problem) + "\n" + usage);
    EXPECT_TRUE(EmptyStaysEmpty()) << c.problem;
  }
}

// zota's own failure report keeps its form; the companions name themselves on every line, also
// when standard output refuses the report.
TEST_F(CommandLinesTest, TheCompanionsNameThemselvesOnEveryLineOfAFailure) {
  const std::string cfg = std::filesystem::canonical(empty_).string() + "\\ZOTA.CFG";
  static const struct {
    Program program;
    std::vector<std::string> args;
  } cases[] = {
      {kPrograms[1], {"--once"}},
      {kPrograms[1], {}},
      {kPrograms[2], {}},
  };
  for (const auto& c : cases) {
    BinaryResult result = Run(c.program, c.args);
    EXPECT_EQ(result.exit_code, 255) << c.program.name;
    EXPECT_EQ(result.out, "") << c.program.name;
    EXPECT_EQ(result.err, std::string(c.program.name) + ": File not found: " + cfg + "\n");
  }
  // Linux's /dev/full is an output that is always full; Windows has none.
  if (kOnWindows) return;
  ShellResult full = RunShell(ShellQuote(ZOTA_REPORT_BINARY) + " --help 2>&1 >/dev/full");
  EXPECT_EQ(full.status, 255);
  EXPECT_EQ(full.output, "zota-report: Disk full: standard output\n");
}

}  // namespace
}  // namespace zota
