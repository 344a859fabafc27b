// The README's first command ends in demo/run: run it with this build's programs, as a new user
// would, and check that the day it plays ends with the report it promises.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "testing/linux_only.h"
#include "testing/shell_command.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

TEST(DemoTest, PlaysADayAndPrintsTheReport) {
  ZOTA_LINUX_ONLY("demo/run is a bash script");
#ifndef ZOTA_BOARD_BINARY
  GTEST_SKIP() << "zota-board is not built";
#else
  std::string build_dir = std::filesystem::path(ZOTA_BINARY).parent_path().string();
  ASSERT_EQ(std::filesystem::path(ZOTA_BOARD_BINARY).parent_path().string(), build_dir);
  TempDir temp;
  ShellResult demo = RunShell("TMPDIR=" + ShellQuote(temp.path()) + " " +
                              ShellQuote(std::string(ZOTA_SOURCE_DIR) + "/demo/run") + " " +
                              ShellQuote(build_dir) + " </dev/null 2>&1");
  ASSERT_EQ(demo.status, 0) << demo.output;
  EXPECT_EQ(demo.output.find('\x1b'), std::string::npos);

  // The demo's directory, in the fresh temporary directory and not the source tree.
  std::smatch found;
  ASSERT_TRUE(std::regex_search(demo.output, found, std::regex("ZOTA demo in (\\S+)")));
  std::string demo_dir = found[1];
  EXPECT_EQ(demo_dir.rfind(temp.path() + "/", 0), 0u) << demo_dir;

  // The report file, printed whole.
  std::string report = ReadNativeFile(demo_dir + "/ZOTA.RPT");
  std::string report_lines = std::regex_replace(report, std::regex("\r"), "");
  EXPECT_NE(demo.output.find(report_lines), std::string::npos) << demo.output;
  EXPECT_NE(report.find("-= END =-"), std::string::npos);

  // The way to the screens at the end: a command line that works copied as it stands, wherever
  // the build tree lies (a path with blanks in quotes), and runs this build's zota there.
  const std::size_t last_line_at = demo.output.rfind('\n', demo.output.size() - 2) + 1;
  const std::string way = demo.output.substr(last_line_at, demo.output.size() - last_line_at - 1);
  EXPECT_EQ(way.rfind("  cd ", 0), 0u) << way;
  EXPECT_NE(way.find(demo_dir), std::string::npos) << way;
  EXPECT_NE(way.find(build_dir + "/zota"), std::string::npos) << way;
  ShellResult screens = RunShell("PATH=/nonexistent; " + way + " </dev/null 2>&1");
  EXPECT_EQ(screens.status, 0) << screens.output;
  EXPECT_NE(screens.output.find("Message Statistics from"), std::string::npos) << screens.output;

  // The messages the demo's callers read where they had read before are what the report's
  // conference rows add up to.
  ASSERT_TRUE(std::regex_search(demo.output, found, std::regex("(\\d+) of them count")));
  long counted = std::stol(found[1]);
  long reported = 0;
  std::istringstream lines(report_lines);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("  #", 0) == 0 && line.size() > 53) reported += std::stol(line.substr(53, 11));
  }
  EXPECT_GT(counted, 0);
  EXPECT_EQ(reported, counted) << report_lines;
#endif
}

}  // namespace
}  // namespace zota
