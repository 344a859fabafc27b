// The log-off tally against a file layer that gives out or is killed at a chosen call.
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calls/log_off_tally.h"
#include "driver/program.h"
#include "platform/failure.h"
#include "testing/temp_dir.h"
#include "testing/zota_fixture.h"

namespace zota {
namespace {

// Thrown at the chosen call to stand for the process being killed: no Failure, so nothing in
// the program catches it. Every call after it is dropped, as after a real kill.
struct Killed {};

// Forwards to another file layer and logs every call (operation and last name component); at
// call `kill_at` it kills the run, at call `fail_at` it raises Failure(fail_code).
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& base) : base_(base) {}

  int kill_at = 0;
  int fail_at = 0;
  int fail_code = 0;
  bool killed = false;
  std::vector<std::string> log;

  // Counts the call; false when it is to be dropped.
  bool Admit(std::string_view operation, const std::string& name) {
    if (killed) {
      if (std::uncaught_exceptions() > 0) return false;
      throw Killed{};
    }
    log.push_back(std::string(operation) + " " + name.substr(name.find_last_of("\\/") + 1));
    int call = static_cast<int>(log.size());
    if (call == kill_at) {
      killed = true;
      throw Killed{};
    }
    if (call == fail_at) throw Failure(fail_code, name);
    return true;
  }

  std::string ReadFile(const std::string& name) override {
    return Admit("ReadFile", name) ? base_.ReadFile(name) : "";
  }
  std::unique_ptr<WritableFile> CreateFile(const std::string& name) override {
    Admit("CreateFile", name);
    return std::make_unique<File>(*this, base_.CreateFile(name), name);
  }
  std::unique_ptr<WritableFile> AppendFile(const std::string& name) override {
    Admit("AppendFile", name);
    return std::make_unique<File>(*this, base_.AppendFile(name), name);
  }
  std::unique_ptr<RecordSource> OpenRecords(const std::string& name) override {
    Admit("OpenRecords", name);
    return base_.OpenRecords(name);
  }
  std::size_t ReadRecordsAt(const std::string& name, std::uint64_t offset, char* buffer,
                            std::size_t n) override {
    Admit("ReadRecordsAt", name);
    return base_.ReadRecordsAt(name, offset, buffer, n);
  }
  bool FileExists(const std::string& name) override {
    return Admit("FileExists", name) && base_.FileExists(name);
  }
  bool FileExistsInCommonCase(const std::string& name) override {
    return Admit("FileExistsInCommonCase", name) && base_.FileExistsInCommonCase(name);
  }
  void Rename(const std::string& from, const std::string& to) override {
    if (Admit("Rename", from)) base_.Rename(from, to);
  }
  void Replace(const std::string& from, const std::string& to) override {
    if (Admit("Replace", from)) base_.Replace(from, to);
  }
  void Delete(const std::string& name) override {
    if (Admit("Delete", name)) base_.Delete(name);
  }
  std::vector<std::string> ListMatches(const std::string& directory,
                                       std::string_view pattern) override {
    Admit("ListMatches", directory);
    return base_.ListMatches(directory, pattern);
  }
  std::unique_ptr<FileLock> Lock(const std::string& name, LockMode mode, int timeout) override {
    Admit("Lock", name);
    return base_.Lock(name, mode, timeout);
  }

 private:
  class File : public WritableFile {
   public:
    File(FaultyFileSystem& owner, std::unique_ptr<WritableFile> base, std::string name)
        : owner_(owner), base_(std::move(base)), name_(std::move(name)) {}
    void Append(std::string_view data) override {
      if (owner_.Admit("Append", name_)) base_->Append(data);
    }
    void Sync() override {
      if (owner_.Admit("Sync", name_)) base_->Sync();
    }
    void Close() override {
      if (owner_.Admit("Close", name_)) base_->Close();
    }

   private:
    FaultyFileSystem& owner_;
    std::unique_ptr<WritableFile> base_;
    std::string name_;
  };

  FileSystem& base_;
};

class LogOffTallyFaultTest : public ZotaFixture {
 protected:
  LogOffTallyFaultTest() {
    board_.SetConferences({"General", "Files", "Chat"});
    board_.SetLastRead(1, {1, 15, 3});
    board_.SetLastRead(2, {1, 25, 3});
    board_.SetLastRead(3, {1, 35, 3});
    WriteOwn("ZOTA1.TMP", "1: 1 ; 1 \r\n");
    WriteOwn("ZOTA3.DAT", "1: 3 ; 3 \r\n");
  }

  // One run of `tail` over the faulty layer; true when it was killed.
  bool RunWith(FaultyFileSystem& faulty, const std::string& tail, int* exit_code = nullptr) {
    RunContext context{faulty, screen_, keyboard_, clock_, caller_dir_};
    try {
      int code = RunProgram(context, tail);
      if (exit_code != nullptr) *exit_code = code;
      return false;
    } catch (const Killed&) {
      return true;
    }
  }

  // The caller directory's files but user 2's and ZOTA.WHO, with their bytes.
  std::map<std::string, std::string> FilesOfOthers() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : OwnFileNames()) {
      if (name.rfind("ZOTA2.", 0) != 0 && name != "ZOTA.WHO") files[name] = ReadOwn(name);
    }
    return files;
  }

  // The user's whole tally as it stands: a set-aside ZOTA2.TMP before ZOTA2.DAT.
  std::optional<std::string> TallyOfUser2() const {
    if (OwnExists("ZOTA2.TMP")) return ReadOwn("ZOTA2.TMP");
    if (OwnExists("ZOTA2.DAT")) return ReadOwn("ZOTA2.DAT");
    return std::nullopt;
  }
};

TEST_F(LogOffTallyFaultTest, AKillAtAnyCallLeavesTheOldOrTheNewTally) {
  const std::string old_tally = "1: 10 ; 12 \r\n3: 30 ; 33 \r\n";
  const std::string new_tally = "1: 10 ; 15 \r\n2: 25 ; 25 \r\n3: 30 ; 35 \r\n";
  struct Start {
    const char* what;
    std::optional<std::string> dat;
    std::optional<std::string> tmp;
  };
  for (const Start& start : {Start{"tally file", old_tally, std::nullopt},
                             Start{"set-aside tally", "2: 1 ; 1 \r\n", old_tally}}) {
    for (int kill_at = 1;; ++kill_at) {
      std::filesystem::remove(caller_dir_ + "/ZOTA2.DAT");
      std::filesystem::remove(caller_dir_ + "/ZOTA2.TMP");
      if (start.dat) WriteOwn("ZOTA2.DAT", *start.dat);
      if (start.tmp) WriteOwn("ZOTA2.TMP", *start.tmp);
      WriteOwn("ZOTA.WHO", " 2 \r\n");
      auto before = FilesOfOthers();

      FaultyFileSystem faulty(files_);
      faulty.kill_at = kill_at;
      bool killed = RunWith(faulty, "/O");
      std::string where = std::string(start.what) + ", killed at call " + std::to_string(kill_at) +
                          ": " + faulty.log.back();
      std::optional<std::string> tally = TallyOfUser2();
      EXPECT_TRUE(tally == old_tally || tally == new_tally) << where;
      EXPECT_EQ(FilesOfOthers(), before) << where;
      if (!killed) {
        EXPECT_EQ(ReadOwn("ZOTA2.DAT"), new_tally) << where;
        EXPECT_GE(kill_at, 8) << "the run has that many file calls";
        break;
      }
      // The next log-off of the user finishes the job.
      EXPECT_EQ(Run("/O2"), 0) << where;
      EXPECT_EQ(ReadOwn("ZOTA2.DAT"), new_tally) << where;
      EXPECT_FALSE(OwnExists("ZOTA2.TMP")) << where;
    }
  }
}

TEST_F(LogOffTallyFaultTest, AFailedWriteOfTheNewTallyLeavesTheOldOneAndNoWorkingFile) {
  const std::string old_tally = "1: 10 ; 12 \r\n";
  FaultyFileSystem probe(files_);
  WriteOwn("ZOTA2.DAT", old_tally);
  ASSERT_FALSE(RunWith(probe, "/O2"));
  std::vector<std::string> calls = probe.log;
  ASSERT_EQ(std::vector<std::string>(calls.end() - 5, calls.end()),
            (std::vector<std::string>{"CreateFile ZOTA2.WRK", "Append ZOTA2.WRK", "Sync ZOTA2.WRK",
                                      "Close ZOTA2.WRK", "Replace ZOTA2.WRK"}));

  for (int fail_at = static_cast<int>(calls.size()) - 4; fail_at <= static_cast<int>(calls.size());
       ++fail_at) {
    screen_ = Screen();
    WriteOwn("ZOTA2.DAT", old_tally);
    FaultyFileSystem faulty(files_);
    faulty.fail_at = fail_at;
    faulty.fail_code = kDiskFull;
    int exit_code = 0;
    ASSERT_FALSE(RunWith(faulty, "/O2", &exit_code));
    EXPECT_EQ(exit_code, 255) << calls[fail_at - 1];
    EXPECT_EQ(Row(4), "Disk full: " + caller_dir_ + "\\ZOTA2.WRK") << calls[fail_at - 1];
    EXPECT_EQ(ReadOwn("ZOTA2.DAT"), old_tally) << calls[fail_at - 1];
    EXPECT_FALSE(OwnExists("ZOTA2.WRK")) << calls[fail_at - 1];
  }
}

TEST_F(LogOffTallyFaultTest, OpensEachLastReadFileOnceAndListsNoDirectory) {
  std::vector<std::string> names(1000, "Conference");
  board_.SetConferences(names);
  for (int conference = 1; conference <= 1000; ++conference) {
    board_.SetPointer(conference, 2, conference % 3 == 0 ? conference : 0);
  }
  WriteOwn("ZOTA2.DAT", "3: 1 ; 2 \r\n500: 1 ; 2 \r\n");
  FaultyFileSystem counting(files_);
  auto started = std::chrono::steady_clock::now();
  ASSERT_FALSE(RunWith(counting, "/O2"));
  auto took = std::chrono::steady_clock::now() - started;
  std::map<std::string, int> calls;
  for (const std::string& call : counting.log) ++calls[call.substr(0, call.find(' '))];
  EXPECT_EQ(calls["OpenRecords"], 1);  // SFMCONF.DAT
  EXPECT_EQ(calls["ReadRecordsAt"], 1000);
  EXPECT_EQ(calls["ListMatches"], 0);
  EXPECT_EQ(calls["Append"], 1) << "the new tally in one write";
  std::string tally = ReadOwn("ZOTA2.DAT");
  EXPECT_EQ(tally.substr(0, 31), "3: 1 ; 3 \r\n6: 6 ; 6 \r\n9: 9 ; 9 ");
  // Ten times the budget, for debug and sanitizer builds; an optimised run takes about 10 ms.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 250);
}

}  // namespace
}  // namespace zota
