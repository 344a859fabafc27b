// A busy multi-node board: eight nodes logging their callers off over and over while the sysop
// resets, sets up, brings every tally up to date (by /ALL and zota-watch) and makes reports, all
// at once, with the built programs.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "testing/run_binary.h"
#include "testing/temp_dir.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

constexpr int kNodes = 8;
constexpr int kLogOffs = 200;

// Runs the built program in `directory` as a board's batch step would: no terminal, no input.
// Returns its exit code as RunBinary tells it.
int RunZota(const std::string& directory, const std::string& zota_switch) {
  return RunBinary({ZOTA_BINARY, {zota_switch}, directory}).exit_code;
}

// The host moving one user's last-read pointer: one record written in place, as the board
// does it, so that nodes writing other users' records of the same file do not meet.
bool WritePointer(const std::string& path, int user, std::int32_t pointer) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) return false;
  char record[4];
  auto value = static_cast<std::uint32_t>(pointer);
  for (int i = 0; i < 4; ++i) record[i] = static_cast<char>(value >> (8 * i));
  file.seekp(static_cast<std::streamoff>(user - 1) * 4);
  file.write(record, 4);
  file.close();
  return !file.fail();
}

// User n's pointers. Conference 1 moves on at every call; conference 2 stays; conference 3 is
// first read at the last call; conference 4 is left (its pointer drops to 0) halfway.
std::int32_t ReadingPointer(int user, int call) { return user * 1000 + call; }
std::int32_t StayingPointer(int user) { return user * 10 + 5; }
constexpr std::int32_t kLastCallPointer = 7;

std::string Line(int conference, std::int32_t start, std::int32_t current) {
  return std::to_string(conference) + ": " + std::to_string(start) + " ; " +
         std::to_string(current) + " \r\n";
}

// One node: its caller reads, logs off; 200 times. The last node's caller keeps leaving every
// conference and coming back for a while, so that its tally file goes and comes while the
// sysop's runs list the tally files. Returns the number of runs that failed.
int RunNode(const std::string& caller_dir, const BoardFiles& board, int user) {
  int failed = 0;
  for (int call = 1; call <= kLogOffs; ++call) {
    bool away = user == kNodes && call >= kLogOffs / 2 && call < kLogOffs * 3 / 4 && call % 2 == 0;
    bool moved = WritePointer(board.LastReadPath(1), user, away ? 0 : ReadingPointer(user, call));
    if (user == kNodes) {
      moved = moved && WritePointer(board.LastReadPath(2), user, away ? 0 : StayingPointer(user));
    }
    if (call == kLogOffs / 2) moved = moved && WritePointer(board.LastReadPath(4), user, 0);
    if (call == kLogOffs) {
      moved = moved && WritePointer(board.LastReadPath(3), user, kLastCallPointer);
    }
    if (!moved || RunZota(caller_dir, "/O" + std::to_string(user)) != 0) ++failed;
  }
  return failed;
}

using OverlappingRunsTest = ZotaFixture;

TEST_F(OverlappingRunsTest, EightNodesLoggingOffWhileTheSysopResetsUpdatesAndReports) {
  board_.SetConferences({"General", "Files", "Games", "Chat"});
  board_.SetUsers({"A", "B", "C", "D", "E", "F", "G", "H"});
  std::vector<std::int32_t> reading, staying, unread, left;
  for (int user = 1; user <= kNodes; ++user) {
    reading.push_back(ReadingPointer(user, 0));
    staying.push_back(StayingPointer(user));
    unread.push_back(0);
    left.push_back(50 + user);
  }
  board_.SetLastRead(1, reading);
  board_.SetLastRead(2, staying);
  board_.SetLastRead(3, unread);
  board_.SetLastRead(4, left);
  ASSERT_EQ(RunZota(caller_dir_, "/S"), 0);

  std::atomic<int> running = kNodes;
  std::atomic<int> nodes_failed = 0;
  std::vector<std::thread> nodes;
  for (int user = 1; user <= kNodes; ++user) {
    nodes.emplace_back([&, user] {
      if (RunNode(caller_dir_, board_, user) != 0) ++nodes_failed;
      --running;
    });
  }
  // The sysop, meanwhile, until every node is done.
  int sysop_runs = 0;
  int sysop_failures = 0;
  // Every run ends within the lock's time: none waits for another that waits for it.
  const std::vector<BinaryRun> sysop = {
      {ZOTA_BINARY, {"/R"}, caller_dir_},
      {ZOTA_BINARY, {"/ALL"}, caller_dir_},
      {ZOTA_BINARY, {"/C3"}, caller_dir_},
      {ZOTA_WATCH_BINARY, {"--once"}, caller_dir_},
      {ZOTA_REPORT_BINARY, {"--format", "json"}, caller_dir_},
      {ZOTA_BINARY, {"/S"}, caller_dir_, "y\n"},
  };
  while (running > 0) {
    for (const BinaryRun& run : sysop) {
      ++sysop_runs;
      BinaryResult result = RunBinary(run);
      if (result.exit_code != 0) {
        if (sysop_failures++ == 0)
          ADD_FAILURE() << run.program << " " << run.args[0] << ": " << result.out << result.err;
      }
    }
  }
  for (std::thread& node : nodes) node.join();
  EXPECT_EQ(nodes_failed, 0);
  EXPECT_EQ(sysop_failures, 0) << "of " << sysop_runs;
  std::cout << kNodes * kLogOffs << " log-offs beside " << sysop_runs << " sysop runs\n";

  // Every current pointer is the caller's last; conference 3 came in at the last call and
  // conference 4 went at the halfway one. The start pointer of conference 1 is the pointer at
  // the last reset, which the timing decides: one the caller had, no later than the last.
  std::vector<std::string> expected_files = {"ZOTA.CFG", "ZOTADATE"};
  for (int user = 1; user <= kNodes; ++user) {
    std::string name = "ZOTA" + std::to_string(user) + ".DAT";
    expected_files.push_back(name);
    std::string tally = OwnExists(name) ? ReadOwn(name) : "";
    std::int32_t start = 0;
    if (tally.rfind("1: ", 0) == 0) start = std::stoi(tally.substr(3));
    EXPECT_GE(start, ReadingPointer(user, 0)) << name;
    EXPECT_LE(start, ReadingPointer(user, kLogOffs)) << name;
    EXPECT_EQ(tally, Line(1, start, ReadingPointer(user, kLogOffs)) +
                         Line(2, StayingPointer(user), StayingPointer(user)) +
                         Line(3, kLastCallPointer, kLastCallPointer))
        << name;
  }
  std::sort(expected_files.begin(), expected_files.end());
  EXPECT_EQ(OwnFileNames(), expected_files);

  // And a last reset makes every start pointer the last one.
  ASSERT_EQ(RunZota(caller_dir_, "/R"), 0);
  for (int user = 1; user <= kNodes; ++user) {
    std::string name = "ZOTA" + std::to_string(user) + ".DAT";
    EXPECT_EQ(ReadOwn(name),
              Line(1, ReadingPointer(user, kLogOffs), ReadingPointer(user, kLogOffs)) +
                  Line(2, StayingPointer(user), StayingPointer(user)) +
                  Line(3, kLastCallPointer, kLastCallPointer))
        << name;
  }
}

}  // namespace
}  // namespace zota
