/*
 * Passes file calls to another layer through one gate, Admit, which counts and logs a call and
 * holds it against the planned faults before it is made below. Files opened here come back
 * wrapped, so that their own calls go through the same gate and share its count, log and kill
 * state. Written bytes wait in the wrapper until a flush hands them down. A power-cut model, when
 * set, is told of a change only after the layer below has made it, so a call refused at the gate
 * never reaches the model. Calls dropped after a kill get an empty answer: false, zero, an empty
 * list, a null lock or a dummy file.
 */
#include "testing/counting_file_system.h"

#include <exception>
#include <thread>
#include <utility>

#include "platform/failure.h"

namespace zota {

namespace {

// C:\NODE\ZOTA1.DAT gives ZOTA1.DAT, and the directory C:\NODE gives NODE. A name without a
// separator comes back whole.
std::string LastComponent(const std::string& name) {
  std::size_t slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The name a call is logged under: `refusing` for one that refuses links.
std::string_view Logged(Links links, std::string_view following, std::string_view refusing) {
  return links == Links::kRefuse ? refusing : following;
}

// StartWriteBack, Sync and Close empty pending_ before they ask Admit, so a refused flush loses
// its bytes for good and the destructor finds nothing left to write. With 10 bytes appended and
// the Close made to fail, the file below gets none of the 10.
class CountingWritableFile : public WritableFile {
 public:
  CountingWritableFile(CountingFileSystem& owner, std::unique_ptr<WritableFile> base,
                       std::string name)
      : owner_(owner), base_(std::move(base)), name_(std::move(name)) {}
  ~CountingWritableFile() override {
    // Left open by a failure: the file below flushes what it was given when it is destroyed,
    // as the real one does. After a kill nothing more reaches it.
    if (owner_.killed() || pending_.empty()) return;
    // Written without Admit, so this late flush is neither counted nor logged and cannot meet a
    // planned fault. A Failure must stop here, since an exception that leaves a destructor ends
    // the program.
    try {
      base_->Append(pending_);
      base_->Close();
      owner_.NoteWritten(name_, false);
    } catch (const Failure&) {
    }
  }

  void Append(std::string_view data) override {
    // A planned Failure is thrown before the append, so the refused data is not kept, while bytes
    // from earlier Appends stay pending.
    if (owner_.Admit("Append", name_)) pending_.append(data);
  }
  void StartWriteBack() override {
    std::string data = std::exchange(pending_, std::string());
    if (!owner_.Admit("StartWriteBack", name_)) return;
    base_->Append(data);
    base_->StartWriteBack();
    owner_.NoteWritten(name_, false);
  }
  void Sync() override {
    std::string data = std::exchange(pending_, std::string());
    if (!owner_.Admit("Sync", name_)) return;
    base_->Append(data);
    base_->Sync();
    // Has to follow the write and the sync below, because NoteWritten reads the content back from
    // there and then marks it durable.
    owner_.NoteWritten(name_, true);
  }
  // Part of the call that made the file: not counted apart.
  void TakeAttributes(const FileAttributes& attributes) override {
    // Asks killed() and not Admit, so after a kill it is dropped silently and throws no
    // SimulatedKill of its own. It acts on the file below at once, even while appended bytes still
    // wait in pending_.
    if (!owner_.killed()) base_->TakeAttributes(attributes);
  }
  void Close() override {
    std::string data = std::exchange(pending_, std::string());
    if (!owner_.Admit("Close", name_)) return;
    base_->Append(data);
    base_->Close();
    owner_.NoteWritten(name_, false);
  }

 private:
  CountingFileSystem& owner_;
  std::unique_ptr<WritableFile> base_;
  std::string name_;
  std::string pending_;  // appended, not yet handed to the file below
};

// Reads are numbered along with the calls of the file layer itself, so a fault can be planned for
// the middle of a record file. A dropped read answers 0, as at the end of the file.
class CountingRecords : public RecordSource {
 public:
  CountingRecords(CountingFileSystem& owner, std::unique_ptr<RecordSource> base, std::string name)
      : owner_(owner), base_(std::move(base)), name_(std::move(name)) {}

  std::uint64_t Size() const override { return owner_.Admit("Size", name_) ? base_->Size() : 0; }
  std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t n) override {
    return owner_.Admit("ReadAt", name_) ? base_->ReadAt(offset, buffer, n) : 0;
  }

 private:
  CountingFileSystem& owner_;
  std::unique_ptr<RecordSource> base_;
  std::string name_;
};

// What a dropped open hands back: a file that takes nothing, records that are not there.
class DeadFile : public WritableFile {
 public:
  void Append(std::string_view) override {}
  void Sync() override {}
  void Close() override {}
};

// Looks like an empty record file. OpenRecords returns it in place of null, so that code running
// while a kill unwinds can still call its methods.
class NoRecords : public RecordSource {
 public:
  std::uint64_t Size() const override { return 0; }
  std::size_t ReadAt(std::uint64_t, char*, std::size_t) override { return 0; }
};

}  // namespace

// `call` counts from the construction of this object, not from here: FailAt(5) after 7 calls never
// fires. A second FailAt replaces the first.
void CountingFileSystem::FailAt(int call, int code) {
  fail_at_ = call;
  fail_code_ = code;
}

void CountingFileSystem::KillAt(int call) { kill_at_ = call; }

// The checks run in a fixed order: thread, earlier kill, count and log, new kill, failure. A kill
// and a failure planned for the same number therefore end as the kill.
bool CountingFileSystem::Admit(std::string_view operation, const std::string& name,
                               const std::string& other) {
  std::string entry(operation);
  entry += ' ' + LastComponent(name);
  if (!other.empty()) entry += ' ' + LastComponent(other);
  // Starts as the id that stands for no thread. The exchange succeeds on the first call, which
  // claims the run; on later ones it loads the owner's id here for the comparison. Testing this
  // first keeps calls_ and log_, which have no lock, to one thread.
  std::thread::id run_thread;
  if (!run_thread_.compare_exchange_strong(run_thread, std::this_thread::get_id()) &&
      run_thread != std::this_thread::get_id()) {
    throw CallOffTheRunsThread(entry);
  }
  if (killed_) {
    // Throwing again during unwinding would end the program if it escaped a destructor, so the
    // call is dropped instead. Inside a catch block no exception counts as uncaught, so a call
    // there does throw.
    if (std::uncaught_exceptions() > 0) return false;
    throw SimulatedKill(entry);
  }
  ++calls_;
  log_.push_back(entry);
  // With KillAt(3), calls 1 and 2 are made; the third is logged, not made, and throws. The default
  // 0 never matches, as calls_ is at least 1 by now.
  if (calls_ == kill_at_) {
    killed_ = true;
    throw SimulatedKill(entry);
  }
  if (calls_ == fail_at_) {
    // Carries the full name, unlike the log entry. Only this one call fails: calls_ moves past the
    // number, so a retry goes through.
    Failure failure(fail_code_, name);
    fault_report_ = failure.ReportLine();
    throw failure;
  }
  return true;
}

void CountingFileSystem::NoteWritten(const std::string& name, bool synced) {
  if (model_ == nullptr) return;
  // Reads through base_, so the look is not counted. The model gets the whole content of the file,
  // not just the bytes of the last flush.
  model_->Wrote(name, base_.ReadFile(name, Links::kFollow));
  if (synced) model_->SyncedFile(name);
}

FileRead CountingFileSystem::ReadFileInto(const std::string& name, Links links,
                                          std::string& buffer) {
  if (!Admit(Logged(links, "ReadFile", "ReadOwnFile"), name)) return {};
  return base_.ReadFileInto(name, links, buffer);
}

std::unique_ptr<WritableFile> CountingFileSystem::CreateFile(const std::string& name) {
  if (!Admit("CreateFile", name)) return std::make_unique<DeadFile>();
  // If the layer below raises a Failure here, the model is not told of a file that was never made.
  auto file = std::make_unique<CountingWritableFile>(*this, base_.CreateFile(name), name);
  if (model_ != nullptr) model_->Created(name);
  return file;
}

std::unique_ptr<WritableFile> CountingFileSystem::AppendFile(const std::string& name, Links links) {
  if (!Admit(Logged(links, "AppendFile", "AppendOwnFile"), name)) {
    return std::make_unique<DeadFile>();
  }
  auto file = std::make_unique<CountingWritableFile>(*this, base_.AppendFile(name, links), name);
  if (model_ != nullptr) model_->Opened(name);
  return file;
}

std::vector<std::string> CountingFileSystem::ListEntries(
    const std::string& directory, std::initializer_list<std::string_view> patterns, Links links) {
  // Makes one log word of the patterns: *.DAT and *.TMP in C:\NODE are logged as "ListEntries NODE
  // *.DAT|*.TMP".
  std::string joined;
  for (std::string_view pattern : patterns) {
    if (!joined.empty()) joined += '|';
    joined += pattern;
  }
  if (!Admit(Logged(links, "ListEntries", "ListOwnEntries"), directory, joined)) return {};
  return base_.ListEntries(directory, patterns, links);
}

std::unique_ptr<WritableFile> CountingFileSystem::CreateNewFile(const std::string& name) {
  if (!Admit("CreateNewFile", name)) return std::make_unique<DeadFile>();
  auto file = std::make_unique<CountingWritableFile>(*this, base_.CreateNewFile(name), name);
  if (model_ != nullptr) model_->CreatedAnew(name);
  return file;
}

// Counted and logged as CreateNewFile: the same file made anew, with the attributes of another.
std::unique_ptr<WritableFile> CountingFileSystem::CreateReplacement(const std::string& name,
                                                                    const std::string& replaced) {
  if (!Admit("CreateNewFile", name)) return std::make_unique<DeadFile>();
  auto file =
      std::make_unique<CountingWritableFile>(*this, base_.CreateReplacement(name, replaced), name);
  if (model_ != nullptr) model_->CreatedAnew(name);
  return file;
}

std::unique_ptr<RecordSource> CountingFileSystem::OpenRecords(const std::string& name,
                                                              std::uint64_t most) {
  if (!Admit("OpenRecords", name)) return std::make_unique<NoRecords>();
  return std::make_unique<CountingRecords>(*this, base_.OpenRecords(name, most), name);
}

std::size_t CountingFileSystem::ReadRecordsAt(const std::string& name, std::uint64_t offset,
                                              char* buffer, std::size_t n) {
  return Admit("ReadRecordsAt", name) ? base_.ReadRecordsAt(name, offset, buffer, n) : 0;
}

bool CountingFileSystem::FileExists(const std::string& name, Spellings spellings, Links links) {
  // A dropped call answers false without asking the layer below. `links` does not show in the log
  // entry here.
  return Admit(spellings == Spellings::kCommon ? "FileExistsInCommonCase" : "FileExists", name) &&
         base_.FileExists(name, spellings, links);
}

void CountingFileSystem::Rename(const std::string& from, const std::string& to) {
  if (!Admit("Rename", from, to)) return;
  base_.Rename(from, to);
  if (model_ != nullptr) model_->Renamed(from, to);
}

void CountingFileSystem::Replace(const std::string& from, const std::string& to) {
  if (!Admit("Replace", from, to)) return;
  base_.Replace(from, to);
  // The model is told the same as for Rename; only the log tells the two apart.
  if (model_ != nullptr) model_->Renamed(from, to);
}

void CountingFileSystem::Delete(const std::string& name) {
  if (!Admit("Delete", name)) return;
  base_.Delete(name);
  if (model_ != nullptr) model_->Deleted(name);
}

std::vector<std::string> CountingFileSystem::ListMatches(const std::string& directory,
                                                         std::string_view pattern, Links links) {
  if (!Admit(Logged(links, "ListMatches", "ListOwnMatches"), directory, std::string(pattern))) {
    return {};
  }
  return base_.ListMatches(directory, pattern, links);
}

std::unique_ptr<FileLock> CountingFileSystem::Lock(const std::string& name, LockMode mode,
                                                   int timeout_ms) {
  if (!Admit("Lock", name)) return nullptr;
  // The lock is handed on unwrapped, so letting it go is not a counted call.
  std::unique_ptr<FileLock> lock = base_.Lock(name, mode, timeout_ms);
  if (model_ != nullptr) model_->Opened(name);
  return lock;
}

std::unique_ptr<FileLock> CountingFileSystem::LockRange(const std::string& name,
                                                        std::uint64_t first, std::uint64_t count,
                                                        int timeout_ms) {
  if (!Admit("LockRange", name)) return nullptr;
  std::unique_ptr<FileLock> lock = base_.LockRange(name, first, count, timeout_ms);
  if (model_ != nullptr) model_->Opened(name);
  return lock;
}

void CountingFileSystem::SyncDirectory(const std::string& directory) {
  if (!Admit("SyncDirectory", directory)) return;
  base_.SyncDirectory(directory);
  if (model_ != nullptr) model_->SyncedDirectory(directory);
}

void CountingFileSystem::SyncFileSystem(const std::string& directory) {
  if (!Admit("SyncFileSystem", directory)) return;
  base_.SyncFileSystem(directory);
  // `directory` only names the call; the model takes everything told so far as synced, not just
  // that directory.
  if (model_ != nullptr) model_->SyncedAll();
}

void CountingFileSystem::AppendWhole(const std::string& name, std::string_view text, Links links) {
  if (!Admit(Logged(links, "AppendWhole", "AppendOwnWhole"), name)) return;
  // Must be asked before the append, after which the file exists either way. It goes to base_ and
  // only in power-cut mode, so the numbering of calls is the same with and without a model.
  const bool created =
      model_ != nullptr && !base_.FileExists(name, Spellings::kAll, Links::kRefuse);
  base_.AppendWhole(name, text, links);
  NoteAppendedWhole(name, created);
}

void CountingFileSystem::NoteAppendedWhole(const std::string& name, bool created) {
  if (model_ == nullptr) return;
  // The steps of the call below, each a moment a power cut may come at: the file made, written,
  // synced, and its new name synced.
  model_->Opened(name);
  NoteWritten(name, true);
  // An existing file already has its name in the directory, so only a new one needs this step: for
  // C:\NODE\ZOTA.ERR the directory told is C:\NODE.
  if (created) {
    std::size_t separator = name.find_last_of("\\/");
    model_->SyncedDirectory(name.substr(0, separator));
  }
}

}  // namespace zota
