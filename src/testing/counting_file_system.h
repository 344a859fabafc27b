// A file layer for tests that forwards to another, counts every call, and at a chosen call
// either raises a Failure (a disk that gives out) or stops the run dead (a kill).
#ifndef ZOTA_TESTING_COUNTING_FILE_SYSTEM_H_
#define ZOTA_TESTING_COUNTING_FILE_SYSTEM_H_

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "testing/power_cut_model.h"

namespace zota {

// Thrown at the chosen call to stand for the process being killed. It is no Failure and no
// std::exception, so nothing in the program catches it; only the test does. Every file call
// after it is dropped unmade, so clean-up in destructors does nothing, as after a real kill, and
// what was appended to a file but not yet flushed by its Sync or Close is lost with the process.
class SimulatedKill {
 public:
  explicit SimulatedKill(std::string call) : call_(std::move(call)) {}
  // The call that was not made, as logged ("Delete ZOTA1.DAT").
  const std::string& call() const { return call_; }

 private:
  std::string call_;
};

// Thrown at a file call made from a thread other than the run's, which is the thread of the
// first call: every file call stays on the run's thread (platform/threads.h says why). As
// SimulatedKill, nothing in the program catches it; the call is neither made nor counted.
class CallOffTheRunsThread {
 public:
  explicit CallOffTheRunsThread(std::string call) : call_(std::move(call)) {}
  const std::string& call() const { return call_; }

 private:
  std::string call_;
};

// Counts the calls of the file layer and of the files it opens (CreateFile, AppendFile, ...,
// Append, StartWriteBack, Sync, Close on a written file, Size and ReadAt on a record file).
// Calls are numbered from 1. Appended bytes reach the file below at StartWriteBack, Sync or
// Close, as a buffered file hands them to the system only then; a failed one drops them.
//
// In its power-cut mode it also tells a PowerCutModel every change that reached the file layer
// below and every sync, so that a test can work out what a power cut at any moment of the run
// leaves on the disk.
class CountingFileSystem : public FileSystem {
 public:
  explicit CountingFileSystem(FileSystem& base) : base_(base) {}

  // Call `call` raises Failure(code, its file name) instead of being made.
  void FailAt(int call, int code);
  // Call `call` throws SimulatedKill instead of being made; later calls are dropped (and throw
  // again unless an exception is already passing).
  void KillAt(int call);
  bool killed() const { return killed_; }
  // The power-cut mode: every change and sync made from now on is told to `model`.
  void RecordPowerCuts(PowerCutModel& model) { model_ = &model; }

  int calls() const { return calls_; }
  // The report line of the failure raised at the chosen call; empty when none was raised.
  const std::string& fault_report() const { return fault_report_; }
  // Every call made or refused, in order: the operation and the file's last component
  // ("CreateFile ZOTA1.WRK", "Append ZOTA1.WRK", "Rename ZOTA1.TMP ZOTA1.DAT"). A call with
  // Links::kRefuse is logged with "Own" in its name (ReadOwnFile, AppendOwnFile, ListOwnMatches,
  // ListOwnEntries, AppendOwnWhole), FileExists with Spellings::kCommon as
  // FileExistsInCommonCase, ReadFileInto as ReadFile and CreateReplacement as CreateNewFile.
  const std::vector<std::string>& log() const { return log_; }

  FileRead ReadFileInto(const std::string& name, Links links, std::string& buffer) override;
  std::unique_ptr<WritableFile> CreateFile(const std::string& name) override;
  std::unique_ptr<WritableFile> AppendFile(const std::string& name, Links links) override;
  std::unique_ptr<WritableFile> CreateNewFile(const std::string& name) override;
  std::unique_ptr<WritableFile> CreateReplacement(const std::string& name,
                                                  const std::string& replaced) override;
  using FileSystem::OpenRecords;
  std::unique_ptr<RecordSource> OpenRecords(const std::string& name, std::uint64_t most) override;
  std::size_t ReadRecordsAt(const std::string& name, std::uint64_t offset, char* buffer,
                            std::size_t n) override;
  bool FileExists(const std::string& name, Spellings spellings, Links links) override;
  void Rename(const std::string& from, const std::string& to) override;
  void Replace(const std::string& from, const std::string& to) override;
  void Delete(const std::string& name) override;
  std::vector<std::string> ListMatches(const std::string& directory, std::string_view pattern,
                                       Links links) override;
  std::vector<std::string> ListEntries(const std::string& directory,
                                       std::initializer_list<std::string_view> patterns,
                                       Links links) override;
  void SyncDirectory(const std::string& directory) override;
  void SyncFileSystem(const std::string& directory) override;
  void AppendWhole(const std::string& name, std::string_view text, Links links) override;
  std::unique_ptr<FileLock> Lock(const std::string& name, LockMode mode, int timeout_ms) override;
  std::unique_ptr<FileLock> LockRange(const std::string& name, std::uint64_t first,
                                      std::uint64_t count, int timeout_ms) override;

  // Counts one call and applies the fault planned for it; false when the call is to be dropped
  // (the run was killed). Used by the files it opens as well.
  bool Admit(std::string_view operation, const std::string& name, const std::string& other = "");
  // In the power-cut mode: tells the model the content that the file below now holds, and
  // that it is durable when `synced`.
  void NoteWritten(const std::string& name, bool synced);
  void NoteAppendedWhole(const std::string& name, bool created);

 private:
  FileSystem& base_;
  int calls_ = 0;
  int fail_at_ = 0;
  int fail_code_ = 0;
  int kill_at_ = 0;
  bool killed_ = false;
  std::string fault_report_;
  std::vector<std::string> log_;
  PowerCutModel* model_ = nullptr;
  std::atomic<std::thread::id> run_thread_{};
};

}  // namespace zota

#endif  // ZOTA_TESTING_COUNTING_FILE_SYSTEM_H_
