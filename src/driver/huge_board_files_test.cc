// Board files far larger than any board's, made sparse so that they cost no disk, under the
// built programs: each run reads them no further than a tally can use, in little memory and
// time, and counts as on a twin board whose files stop there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "host/record_layout.h"
#include "testing/linux_only.h"
#include "testing/run_binary.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

// What a run on the huge twin may hold and take beyond the same run on the cut twin, which
// needs a few MiB (a run's peak memory counts the test's own at its start, so runs are measured
// against each other): a run that read a huge file whole, or sized its tables by it, took from
// 1 GiB and from 2 s to minutes.
constexpr long kMostMoreMemory = 16L * 1024;  // KiB
constexpr std::chrono::seconds kMostMoreTime{2};
constexpr int kConferences = 10;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
// The longest file on the common file systems (ext4 stops below 16 TiB): ten of them are more
// than a process can map.
constexpr std::uint64_t kFifteenTiB = std::uint64_t{15} << 40;
constexpr std::uint64_t kLastReadBytes = std::uint64_t{kHighestTallyUser} * kLastReadRecordLength;

// Writes one user's pointer in place, leaving the rest of the file as it is.
void PutPointer(const std::string& path, std::uint64_t user, std::int32_t pointer) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  ASSERT_TRUE(file.is_open()) << path;
  std::string record(kLastReadRecordLength, '\0');
  PutFixed32(record, 0, pointer);
  file.seekp(static_cast<std::streamoff>((user - 1) * kLastReadRecordLength));
  file.write(record.data(), static_cast<std::streamsize>(record.size()));
  ASSERT_TRUE(file.good()) << path;
}

// False when the file system holds no file of that length.
bool Resize(const std::string& path, std::uint64_t size) {
  std::error_code error;
  std::filesystem::resize_file(path, size, error);
  return !error;
}

// A board of six users in ten conferences, with a positive pointer for the last user that can
// have a tally, so that a twin's last-read files cut there lose nothing a tally can hold.
class Twin : public ZotaSite {
 public:
  Twin() {
    std::vector<std::string> conferences, users;
    for (int c = 1; c <= kConferences; ++c)
      conferences.push_back("Conference " + std::to_string(c));
    for (int u = 1; u <= 6; ++u) users.push_back("User " + std::to_string(u));
    board_.SetConferences(conferences);
    board_.SetUsers(users);
    for (int c = 1; c <= kConferences; ++c) {
      board_.SetLastRead(c, {10 * c, 0, 7, -3, 20 + c, c % 3 == 0 ? 0 : 5});
      board_.SetPointer(c, kHighestTallyUser, c % 2 == 0 ? 0 : 100 + c);
    }
  }

  // Moves users 1, 3 and the last one on in some conferences, as callers reading would.
  void Read(std::int32_t by) {
    for (int c : {1, 4, 10}) {
      for (std::uint64_t user : {1, 3, int{kHighestTallyUser}}) {
        PutPointer(board_.LastReadPath(c), user, 1000 * by + c);
      }
    }
  }

  BinaryResult Run(const std::string& program, const std::vector<std::string>& args) const {
    BinaryRun run{program, args, caller_dir_};
    run.timeout = std::chrono::seconds(60);
    run.errors_into_output = true;
    return RunBinary(run);
  }

  // The tally files and any other file of the run's but ZOTADATE, which is dated.
  std::map<std::string, std::string> Tallies() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : OwnFileNames()) {
      if (name != "ZOTA.CFG" && name != "ZOTADATE") files[name] = ReadOwn(name);
    }
    return files;
  }
};

struct Step {
  const char* what;
  std::string program;
  std::vector<std::string> args;
  std::function<void(Twin&)> before = nullptr;  // on both twins
};

// The runs of the walks, setup and the watcher, with callers reading between them.
const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"/S", ZOTA_BINARY, {"/S"}},
      {"/ALL", ZOTA_BINARY, {"/ALL"}, [](Twin& twin) { twin.Read(1); }},
      {"zota-watch --once", ZOTA_WATCH_BINARY, {"--once"}, [](Twin& twin) { twin.Read(2); }},
      {"/C3", ZOTA_BINARY, {"/C3"}},
      {"/R", ZOTA_BINARY, {"/R"}},
  };
  return steps;
}

// Runs the steps on both twins: the same exit, the same tallies, and the huge twin's runs
// within the bounds.
void RunBoth(Twin& huge, Twin& cut, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.before) {
      step.before(huge);
      step.before(cut);
    }
    auto start = std::chrono::steady_clock::now();
    const BinaryResult on_huge = huge.Run(step.program, step.args);
    const auto took_on_huge = std::chrono::steady_clock::now() - start;
    start = std::chrono::steady_clock::now();
    const BinaryResult on_cut = cut.Run(step.program, step.args);
    const auto took_on_cut = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(on_huge.exit_code, 0) << on_huge.out;
    EXPECT_EQ(on_cut.exit_code, 0) << on_cut.out;
    EXPECT_EQ(huge.Tallies(), cut.Tallies());
    EXPECT_LT(on_huge.peak_memory_kib, on_cut.peak_memory_kib + kMostMoreMemory);
    EXPECT_LT(took_on_huge, took_on_cut + kMostMoreTime);
  }
}

// A last-read file of any length is read up to the last user that can have a tally, so that
// its records past there (a pointer for user 32,768 and for the file's last record) count for
// no one, and a report counts as on the twin. The user file may be huge too.
TEST(HugeBoardFilesTest, LastReadFilesAreReadUpToTheLastUserThatCanHaveATally) {
  ZOTA_LINUX_ONLY("sparse files of terabytes, as ext4 and its kin make them");
  const struct {
    const char* what;
    std::vector<int> conferences;  // whose last-read file is huge
    std::uint64_t size;
  } cases[] = {
      {"one of 1 GiB", {1}, kGiB},
      {"ten of 15 TiB, more than a process can map", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, kFifteenTiB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Twin huge, cut;
    bool made = true;
    for (int conference : c.conferences) {
      const std::string path = huge.board_.LastReadPath(conference);
      made = made && Resize(path, c.size);
      if (!made) break;
      PutPointer(path, kHighestTallyUser + 1, 555);
      PutPointer(path, c.size / kLastReadRecordLength, 777);
      ASSERT_EQ(std::filesystem::file_size(cut.board_.LastReadPath(conference)), kLastReadBytes);
    }
    if (!made) {
      std::cout << "[  SKIPPED ] " << c.what << ": the file system holds no file that long\n";
      continue;
    }
    const std::string users = huge.board_.user_dir() + "/SFUSERS.DAT";
    ASSERT_TRUE(Resize(users, kGiB));
    RunBoth(huge, cut, Steps());
    EXPECT_TRUE(huge.OwnExists("ZOTA32767.DAT"));
    EXPECT_EQ(ReadNativeFile(huge.report_path_), ReadNativeFile(cut.report_path_));
  }
}

// SFMCONF.DAT of 1 GiB: 8,388,608 conferences, of which ten have a last-read file. The watcher
// keeps no more for them than for a board of ten, and the walks count as on the twin. (Setup
// and the log-off open every conference's last-read file, one by one, and so take their time;
// the statistics refuse more than 1,000 conferences.)
TEST(HugeBoardFilesTest, AConferenceFileOfAnyLengthCostsTheWatcherNoMemory) {
  ZOTA_LINUX_ONLY("sparse files of terabytes, as ext4 and its kin make them");
  Twin huge, cut;
  std::vector<Step> steps = Steps();
  RunBoth(huge, cut, {steps[0]});
  ASSERT_TRUE(Resize(huge.board_.conference_dir() + "/SFMCONF.DAT", kGiB));
  RunBoth(huge, cut, {steps[1], steps[2], steps[4]});
}

}  // namespace
}  // namespace zota
