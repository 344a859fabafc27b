/*
 * Keeps a whole file layer in three maps, of directories, files and locks, looked up by the one
 * key that a name's spellings share. A call that opens, changes or locks a file first tells
 * before_change, where it counts as a change, then turns the name into a key and checks its
 * directory, and then touches the maps, so a refusal or a missing directory leaves them as they
 * were. File contents are shared strings: the map entry and the writers open on it hold the same
 * one. Locks are objects that undo their own entry in the lock state when destroyed.
 */
#include "testing/memory_file_system.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_names.h"
#include "platform/end_of_file_mark.h"
#include "platform/failure.h"

namespace zota {

namespace {

// The name with "/" for every separator, no doubled or trailing one, upper-cased: how a name is
// looked up.
std::string Key(std::string_view name) {
  // "C:\NODE\\zota.who" and "c:/node/ZOTA.WHO/" both give "C:/NODE/ZOTA.WHO".
  std::string key;
  for (char c : name) {
    if (c == '\\') c = '/';
    // The backslash has been turned by now, so a mixed pair such as "\/" also counts as doubled.
    if (c == '/' && !key.empty() && key.back() == '/') continue;
    key += c;
  }
  // The size test keeps a lone "/" from becoming the empty key, which stands for the root
  // directory.
  if (key.size() > 1 && key.back() == '/') key.pop_back();
  return ToUpperAscii(key);
}

// "C:/NODE/X" gives "C:/NODE"; "C:", with no slash, gives "", the root.
std::string DirectoryOf(const std::string& key) {
  std::size_t slash = key.rfind('/');
  return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

// Works on the name as given, not on its key, so the letter case survives: "C:\NODE\zota3.dat"
// gives "zota3.dat".
std::string LastComponent(std::string_view name) {
  std::size_t separator = name.find_last_of("\\/");
  return std::string(separator == std::string_view::npos ? name : name.substr(separator + 1));
}

}  // namespace

std::size_t MemoryRecordSource::ReadAt(std::uint64_t offset, char* buffer, std::size_t n) {
  // Also keeps the subtraction below from wrapping. With 8 bytes, offset 6 and n 4, the count is
  // min(4, 2) = 2.
  if (offset >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(n, bytes_.size() - offset);
  std::memcpy(buffer, bytes_.data() + offset, count);
  return count;
}

// Appends at the string's current end, so two writers open on one file add after each other. Data
// is in place once appended, which leaves Sync and Close nothing to do.
class MemoryFileSystem::Writable : public WritableFile {
 public:
  explicit Writable(std::shared_ptr<std::string> content) : content_(std::move(content)) {}
  void Append(std::string_view data) override { content_->append(data); }
  void Sync() override {}
  void Close() override {}

 private:
  std::shared_ptr<std::string> content_;
};

// Refers to a LockState inside locks_. Map nodes keep their address and no call erases from
// locks_, so the reference holds as long as the file system lives; a lock must be destroyed before
// it.
class MemoryFileSystem::Held : public FileLock {
 public:
  Held(LockState& state, LockMode mode) : state_(state), mode_(mode) {}
  ~Held() override {
    if (mode_ == LockMode::kExclusive) {
      state_.exclusive = false;
    } else {
      --state_.shared;
    }
  }

 private:
  LockState& state_;
  LockMode mode_;
};

// The first byte is the key in `ranges`, so it is enough to give the range back. The lifetime rule
// of Held applies here too.
class MemoryFileSystem::HeldRange : public FileLock {
 public:
  HeldRange(LockState& state, std::uint64_t first) : state_(state), first_(first) {}
  ~HeldRange() override { state_.ranges.erase(first_); }

 private:
  LockState& state_;
  std::uint64_t first_;
};

// Inserts the directory, then its parent, and so on up, stopping at the first one already there: a
// directory in the set has its parents in it too. "C:\A\B" adds "C:/A/B", "C:/A" and "C:".
void MemoryFileSystem::MakeDirectory(const std::string& directory) {
  std::string key = Key(directory);
  while (!key.empty() && directories_.insert(key).second) key = DirectoryOf(key);
}

void MemoryFileSystem::Put(const std::string& name, std::string content) {
  std::string key = Key(name);
  MakeDirectory(DirectoryOf(key));
  // A new string, not the old one overwritten: a writer open on the earlier file goes on with the
  // earlier content.
  files_[key] = {LastComponent(name), std::make_shared<std::string>(std::move(content))};
}

void MemoryFileSystem::RemoveDirectory(const std::string& directory) {
  const std::string key = Key(directory);
  auto under = [&](const std::string& other) {
    // The test for "/" after the prefix keeps "C:/NODE2" when "C:/NODE" is removed.
    return other == key ||
           (other.size() > key.size() && other.starts_with(key) && other[key.size()] == '/');
  };
  std::erase_if(directories_, under);
  std::erase_if(files_, [&](const auto& file) { return under(file.first); });
}

// The pointer shows later appends but holds no share of the content, so don't keep it past a
// delete or replacement of the file.
const std::string* MemoryFileSystem::Find(const std::string& name) const {
  auto it = files_.find(Key(name));
  return it == files_.end() ? nullptr : it->second.content.get();
}

std::vector<std::string> MemoryFileSystem::FileNames(const std::string& directory) const {
  const std::string key = Key(directory);
  std::vector<std::string> names;
  for (const auto& [file_key, file] : files_) {
    // Compares the direct parent, so files in subdirectories are left out. A missing directory
    // gives an empty list, not a failure.
    if (DirectoryOf(file_key) == key) names.push_back(file.name);
  }
  // The map is ordered by upper-cased key, the result by the names as created: "B.TXT" comes
  // before "a.txt".
  std::sort(names.begin(), names.end());
  return names;
}

void MemoryFileSystem::Change(std::string_view call, const std::string& name) const {
  // Calling an empty std::function would throw, hence the test.
  if (before_change) before_change(call, name);
}

std::string MemoryFileSystem::KeyInExistingDirectory(const std::string& name) const {
  std::string key = Key(name);
  std::string directory = DirectoryOf(key);
  // The root is not in directories_, so its empty key has to pass by itself.
  if (!directory.empty() && directories_.count(directory) == 0) {
    throw Failure(kPathNotFound, name);
  }
  return key;
}

FileRead MemoryFileSystem::ReadFileInto(const std::string& name, Links /*links*/,
                                        std::string& buffer) {
  auto it = files_.find(KeyInExistingDirectory(name));
  if (it == files_.end()) throw Failure(kFileNotFound, name);
  const std::string& content = *it->second.content;
  // The buffer grows but does not shrink, so it can be used again. The count returned, not the
  // buffer's size, tells where the content ends.
  if (buffer.size() < content.size()) buffer.resize(content.size());
  content.copy(buffer.data(), content.size());
  return {content.size(), std::nullopt};
}

std::unique_ptr<WritableFile> MemoryFileSystem::Create(const std::string& name) {
  std::string key = KeyInExistingDirectory(name);
  // Makes a blank entry when there is none; its null content then tells a new file from an
  // existing one.
  File& file = files_[key];
  if (file.content == nullptr) {
    file = {LastComponent(name), std::make_shared<std::string>()};
  } else {
    // Emptied in place: the file keeps its spelling, and writers already open on it share the
    // emptied string.
    file.content->clear();
  }
  return std::make_unique<Writable>(file.content);
}

std::unique_ptr<WritableFile> MemoryFileSystem::CreateFile(const std::string& name) {
  Change("CreateFile", name);
  return Create(name);
}

std::unique_ptr<WritableFile> MemoryFileSystem::CreateNewFile(const std::string& name) {
  Change("CreateNewFile", name);
  // A fresh file: one still open under the old name keeps the old content.
  files_.erase(KeyInExistingDirectory(name));
  // With the entry gone, Create also takes the name's new spelling.
  return Create(name);
}

std::unique_ptr<WritableFile> MemoryFileSystem::AppendFile(const std::string& name,
                                                           Links /*links*/) {
  Change("AppendFile", name);
  return OpenForAppend(name);
}

// Does not call Change, so AppendFile and AppendWhole each report one change, under their own
// name.
std::unique_ptr<WritableFile> MemoryFileSystem::OpenForAppend(const std::string& name) {
  std::string key = KeyInExistingDirectory(name);
  auto it = files_.find(key);
  if (it == files_.end()) return Create(name);
  std::string& content = *it->second.content;
  // Unsigned sizes: a file shorter than the window is searched from 0. A mark before the window is
  // left as content.
  std::size_t from =
      content.size() > kEndOfFileMarkWindow ? content.size() - kEndOfFileMarkWindow : 0;
  std::size_t ctrl_z = content.find(kEndOfFileMark, from);
  if (ctrl_z != std::string::npos) content.resize(ctrl_z);
  return std::make_unique<Writable>(it->second.content);
}

std::unique_ptr<RecordSource> MemoryFileSystem::OpenRecords(const std::string& name,
                                                            std::uint64_t most) {
  auto it = files_.find(KeyInExistingDirectory(name));
  // A missing file reads as one with no records; a missing directory has already raised its
  // failure above.
  if (it == files_.end()) return std::make_unique<MemoryRecordSource>("");
  const std::string& content = *it->second.content;
  // A copy, so later writes to the file don't reach a source already open.
  return std::make_unique<MemoryRecordSource>(
      content.substr(0, static_cast<std::size_t>(std::min<std::uint64_t>(content.size(), most))));
}

bool MemoryFileSystem::FileExists(const std::string& name, Spellings /*spellings*/,
                                  Links /*links*/) {
  // Uses Key alone, so a missing directory answers false and raises nothing.
  return files_.count(Key(name)) != 0;
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  Change("Rename", from);
  std::string from_key = KeyInExistingDirectory(from);
  std::string to_key = KeyInExistingDirectory(to);
  auto it = files_.find(from_key);
  if (it == files_.end()) throw Failure(kFileNotFound, from);
  // Also refuses a file renamed to another spelling of itself, as both names have one key.
  if (files_.count(to_key) != 0) throw Failure(kFileAlreadyExists, to);
  File file = std::move(it->second);
  files_.erase(it);
  file.name = LastComponent(to);
  files_[to_key] = std::move(file);
}

void MemoryFileSystem::Replace(const std::string& from, const std::string& to) {
  Change("Replace", from);
  std::string from_key = KeyInExistingDirectory(from);
  std::string to_key = KeyInExistingDirectory(to);
  auto it = files_.find(from_key);
  if (it == files_.end()) throw Failure(kFileNotFound, from);
  // The same file under two spellings: it stays as it is, old spelling included.
  if (from_key == to_key) return;
  File file = std::move(it->second);
  files_.erase(it);
  file.name = LastComponent(to);
  // Drops the target's old content from the map; a writer still open on it keeps that string.
  files_[to_key] = std::move(file);
}

void MemoryFileSystem::Delete(const std::string& name) {
  Change("Delete", name);
  if (files_.erase(KeyInExistingDirectory(name)) == 0) throw Failure(kFileNotFound, name);
}

std::vector<std::string> MemoryFileSystem::ListMatches(const std::string& directory,
                                                       std::string_view pattern, Links links) {
  std::vector<std::string> names = ListEntries(directory, {pattern}, links);
  for (std::string& name : names) name = ToUpperAscii(name);
  return names;
}

std::vector<std::string> MemoryFileSystem::ListEntries(
    const std::string& directory, std::initializer_list<std::string_view> patterns,
    Links /*links*/) {
  const std::string key = Key(directory);
  // Here the key is the listed directory itself, not a file whose parent is checked.
  if (!key.empty() && directories_.count(key) == 0) throw Failure(kPathNotFound, directory);
  std::vector<std::string> names;
  for (const auto& [file_key, file] : files_) {
    if (DirectoryOf(file_key) != key || file.name.starts_with('.')) continue;
    for (std::string_view pattern : patterns) {
      if (MatchesDosPattern(file.name, pattern)) {
        names.push_back(file.name);
        // A name that fits two patterns is listed once.
        break;
      }
    }
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  return names;
}

void MemoryFileSystem::SyncDirectory(const std::string& directory) {
  const std::string key = Key(directory);
  if (!key.empty() && directories_.count(key) == 0) throw Failure(kPathNotFound, directory);
}

void MemoryFileSystem::SyncFileSystem(const std::string& directory) { SyncDirectory(directory); }

void MemoryFileSystem::AppendWhole(const std::string& name, std::string_view text,
                                   Links /*links*/) {
  Change("AppendWhole", name);
  std::unique_ptr<WritableFile> file = OpenForAppend(name);
  file->Append(text);
  file->Close();
}

std::unique_ptr<FileLock> MemoryFileSystem::Lock(const std::string& name, LockMode mode, int) {
  Change("Lock", name);
  std::string key = KeyInExistingDirectory(name);
  // The directory is known to exist by now, so Put makes just the empty file.
  if (files_.count(key) == 0) Put(name, "");
  LockState& state = locks_[key];
  // Exclusive bars everyone, shared bars exclusive. After two shared locks `shared` is 2, and both
  // must go before an exclusive one is given.
  if (state.exclusive || (mode == LockMode::kExclusive && state.shared > 0)) return nullptr;
  if (mode == LockMode::kExclusive) {
    state.exclusive = true;
  } else {
    ++state.shared;
  }
  return std::make_unique<Held>(state, mode);
}

std::unique_ptr<FileLock> MemoryFileSystem::LockRange(const std::string& name, std::uint64_t first,
                                                      std::uint64_t count, int) {
  Change("LockRange", name);
  std::string key = KeyInExistingDirectory(name);
  if (files_.count(key) == 0) Put(name, "");
  LockState& state = locks_[key];
  // The first range held that ends after `first`, if any, overlaps unless it starts at or after
  // the end of this one.
  auto next = state.ranges.lower_bound(first);
  // With bytes 10 to 14 held, asking for 5 bytes from 5 ends at 10 and passes here; 6 bytes from 5
  // end at 11 and are refused.
  if (next != state.ranges.end() && next->first < first + count) return nullptr;
  if (next != state.ranges.begin()) {
    auto before = std::prev(next);
    // The same range held (10 + 5 = 15): a first byte of 12 is refused, 15 is not.
    if (before->first + before->second > first) return nullptr;
  }
  state.ranges.emplace(first, count);
  return std::make_unique<HeldRange>(state, first);
}

}  // namespace zota
