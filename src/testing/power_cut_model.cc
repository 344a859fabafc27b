/*
 * Records file changes and syncs as a list of events and replays the first of them to build the
 * disks a power cut could leave. Calls that report a file change find it through Locate and
 * InodeOf, keep current_ in step and append an event; names outside the watched directories are
 * ignored. StatesAt gives a crash point to a Replay, which holds synced and written content apart
 * for each inode and keeps directory changes pending until a sync. Materialize then writes a
 * chosen state to the real directories. Watch calls must come before the first reported change,
 * since they number the initial inodes.
 */
#include "testing/power_cut_model.h"

#include <filesystem>
#include <utility>

#include "testing/temp_dir.h"

namespace zota {

namespace {

// Brings both separator styles to one spelling, so directories can be compared as strings:
// "C:\work\" becomes "C:/work". A lone "/" stays.
std::string Normalized(std::string directory) {
  for (char& c : directory) {
    if (c == '\\') c = '/';
  }
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

// Changes ASCII letters alone, whatever the locale; other bytes stay as they are.
std::string UpperCased(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

// The disk as it stands at one crash point: each file's content as synced and as last written,
// the directories as last synced, and the directory changes since.
class PowerCutModel::Replay {
 public:
  Replay(const PowerCutModel& model, int point) : model_(model), durable_dirs_(model.initial_) {
    // Sized for the inodes of the whole run, so an event's inode is a valid index. Files created
    // during the run start with empty content, both synced and current.
    inodes_.resize(model.inodes_);
    for (std::size_t i = 0; i < model.initial_content_.size(); ++i) {
      inodes_[i].durable = inodes_[i].current = model.initial_content_[i];
    }
    for (int i = 0; i < point; ++i) Apply(model.events_[i]);
  }

  // With n pending changes there are n + 1 states. A pending link and a pending rename give three:
  // neither, the link alone, then both.
  std::vector<Disk> States(Unsynced unsynced) const {
    std::vector<Disk> states;
    Directories dirs = durable_dirs_;
    for (std::size_t kept = 0;; ++kept) {
      states.push_back(ToDisk(dirs, unsynced));
      if (kept == pending_.size()) break;
      ApplyToDirectories(*pending_[kept], dirs);
    }
    return states;
  }

 private:
  using Directories = std::map<std::string, std::map<std::string, std::pair<std::string, int>>>;
  struct Inode {
    std::string durable;
    std::string current;
  };

  void Apply(const Event& event) {
    switch (event.kind) {
      case Kind::kLink:
      case Kind::kRename:
      case Kind::kUnlink:
        // Points into the model's events_, which must not grow while this Replay lives. StatesAt
        // keeps to that: its Replay is a temporary.
        pending_.push_back(&event);
        break;
      case Kind::kTruncate:
        // Only the current content goes; the synced content can still come back after a cut.
        inodes_[event.inode].current.clear();
        break;
      case Kind::kWrite:
        inodes_[event.inode].current = event.content;
        break;
      case Kind::kSyncFile:
        inodes_[event.inode].durable = inodes_[event.inode].current;
        break;
      case Kind::kSyncDir:
        MakeDurable(&event.directory);
        break;
      case Kind::kSyncAll:
        for (Inode& inode : inodes_) inode.durable = inode.current;
        MakeDurable(nullptr);
        break;
    }
  }

  // The pending changes of one directory (of all when null) reach the disk, in their order.
  void MakeDurable(const std::string* directory) {
    std::vector<const Event*> still_pending;
    for (const Event* change : pending_) {
      // A rename between two directories becomes durable as a whole when either of them is synced.
      if (directory == nullptr || change->directory == *directory ||
          change->to_directory == *directory) {
        ApplyToDirectories(*change, durable_dirs_);
      } else {
        still_pending.push_back(change);
      }
    }
    pending_ = std::move(still_pending);
  }

  static void ApplyToDirectories(const Event& change, Directories& dirs) {
    auto& from = dirs[change.directory];
    switch (change.kind) {
      case Kind::kLink:
        from[change.key] = {change.name, change.inode};
        break;
      case Kind::kUnlink:
        from.erase(change.key);
        break;
      case Kind::kRename: {
        auto it = from.find(change.key);
        // The source can be missing from these directories; the rename then changes nothing.
        if (it == from.end()) break;
        int inode = it->second.second;
        // Erased before the target is looked up, so a rename that changes only letter case, where
        // both keys are equal, takes the new spelling.
        from.erase(it);
        auto& to = dirs[change.to_directory];
        auto target = to.find(change.to_key);
        // A replaced file's name keeps its old spelling, as in Renamed, and only its inode
        // changes.
        std::string name = target == to.end() ? change.to_name : target->second.first;
        to[change.to_key] = {name, inode};
        break;
      }
      default:
        break;
    }
  }

  Disk ToDisk(const Directories& dirs, Unsynced unsynced) const {
    Disk disk;
    for (const std::string& directory : model_.watched_) {
      // Makes an entry even for a directory without files, so that Materialize empties it.
      Files& files = disk[model_.native_.at(directory)];
      auto it = dirs.find(directory);
      if (it == dirs.end()) continue;
      for (const auto& [key, entry] : it->second) {
        files[entry.first] = Content(inodes_[entry.second], unsynced);
      }
    }
    return disk;
  }

  static std::string Content(const Inode& inode, Unsynced unsynced) {
    switch (unsynced) {
      case Unsynced::kDropped:
        return inode.durable;
      case Unsynced::kKept:
        return inode.current;
      case Unsynced::kHalfKept:
        break;
    }
    const std::string& current = inode.current;
    // The file only grew: the synced part stays whole and half of the rest is added. Synced "abcd"
    // and current "abcdefgh" give 4 + 4 / 2 = 6 characters, "abcdef". A file never synced has an
    // empty synced part and so keeps half of its content.
    if (current.compare(0, inode.durable.size(), inode.durable) == 0) {
      std::size_t written = current.size() - inode.durable.size();
      return current.substr(0, inode.durable.size() + written / 2);
    }
    // Rewritten from the start (emptied, then written anew): half of the new content.
    return current.substr(0, current.size() / 2);
  }

  const PowerCutModel& model_;
  std::vector<Inode> inodes_;
  Directories durable_dirs_;
  std::vector<const Event*> pending_;
};

void PowerCutModel::Watch(const std::string& native_directory) {
  std::string directory = Normalized(native_directory);
  watched_.push_back(directory);
  // States are keyed by the path as given here, while events use the normalized one.
  native_[directory] = native_directory;
  auto& initial = initial_[directory];
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    // The inode number doubles as the index into initial_content_, so both must advance together.
    initial[UpperCased(name)] = {name, inodes_++};
    initial_content_.push_back(ReadNativeFile(entry.path().string()));
  }
  current_[directory] = initial;
}

// Splits at the last separator of either kind: "C:\work\a.txt" gives directory "C:/work", name
// "a.txt" and key "A.TXT". False for a name without a separator or outside the watched
// directories; `where` is then not to be used.
bool PowerCutModel::Locate(const std::string& name, Located& where) const {
  std::size_t separator = name.find_last_of("\\/");
  if (separator == std::string::npos) return false;
  where.directory = Normalized(name.substr(0, separator));
  where.name = name.substr(separator + 1);
  where.key = UpperCased(where.name);
  for (const std::string& directory : watched_) {
    if (directory == where.directory) return true;
  }
  return false;
}

// Looks in the directories as they are now, not as synced; -1 when there is no such file.
int PowerCutModel::InodeOf(const Located& where) const {
  auto dir = current_.find(where.directory);
  if (dir == current_.end()) return -1;
  auto it = dir->second.find(where.key);
  return it == dir->second.end() ? -1 : it->second.second;
}

void PowerCutModel::Add(Event event) { events_.push_back(std::move(event)); }

// An existing file keeps its inode and its spelling and is only emptied, so its synced content
// survives a cut until the next sync. A new one gets the next inode number.
void PowerCutModel::Created(const std::string& name) {
  Located where;
  if (!Locate(name, where)) return;
  int inode = InodeOf(where);
  if (inode >= 0) {
    Add({Kind::kTruncate, where.directory, where.key, where.name, "", "", "", inode, ""});
    return;
  }
  inode = inodes_++;
  current_[where.directory][where.key] = {where.name, inode};
  Add({Kind::kLink, where.directory, where.key, where.name, "", "", "", inode, ""});
}

// The removal and the creation are separate events, so a cut can fall between them and leave
// neither file. The new file has a fresh inode with nothing synced.
void PowerCutModel::CreatedAnew(const std::string& name) {
  Located where;
  if (!Locate(name, where)) return;
  if (InodeOf(where) >= 0) Deleted(name);
  Created(name);
}

void PowerCutModel::Opened(const std::string& name) {
  Located where;
  if (Locate(name, where) && InodeOf(where) < 0) Created(name);
}

void PowerCutModel::Wrote(const std::string& name, const std::string& content) {
  Located where;
  if (!Locate(name, where) || InodeOf(where) < 0) return;
  Add({Kind::kWrite, where.directory, where.key, where.name, "", "", "", InodeOf(where), content});
}

void PowerCutModel::SyncedFile(const std::string& name) {
  Located where;
  if (!Locate(name, where) || InodeOf(where) < 0) return;
  Add({Kind::kSyncFile, where.directory, where.key, where.name, "", "", "", InodeOf(where), ""});
}

void PowerCutModel::Renamed(const std::string& from, const std::string& to) {
  Located source, target;
  if (!Locate(from, source) || !Locate(to, target)) return;
  int inode = InodeOf(source);
  if (inode < 0) return;
  current_[source.directory].erase(source.key);
  auto& to_dir = current_[target.directory];
  auto existing = to_dir.find(target.key);
  std::string name = existing == to_dir.end() ? target.name : existing->second.first;
  to_dir[target.key] = {name, inode};
  // Holds the new name as given: Replay settles the spelling against the directories it applies
  // the rename to.
  Add({Kind::kRename, source.directory, source.key, source.name, target.directory, target.key,
       target.name, inode, ""});
}

void PowerCutModel::Deleted(const std::string& name) {
  Located where;
  if (!Locate(name, where)) return;
  current_[where.directory].erase(where.key);
  Add({Kind::kUnlink, where.directory, where.key, where.name, "", "", "", -1, ""});
}

void PowerCutModel::SyncedDirectory(const std::string& directory) {
  // Normalized like the directories in the other events, or MakeDurable would find no match.
  Add({Kind::kSyncDir, Normalized(directory), "", "", "", "", "", -1, ""});
}

void PowerCutModel::SyncedAll() { Add({Kind::kSyncAll, "", "", "", "", "", "", -1, ""}); }

std::string PowerCutModel::Describe(int point) const {
  if (point == 0) return "the start";
  // Crash point p follows the event at index p - 1, and point 0 has none before it.
  const Event& event = events_[point - 1];
  switch (event.kind) {
    case Kind::kLink:
      return "Created " + event.name;
    case Kind::kTruncate:
      return "Emptied " + event.name;
    case Kind::kWrite:
      return "Wrote " + event.name;
    case Kind::kSyncFile:
      return "Synced " + event.name;
    case Kind::kRename:
      return "Renamed " + event.name + " " + event.to_name;
    case Kind::kUnlink:
      return "Deleted " + event.name;
    case Kind::kSyncDir:
      return "Synced directory " + event.directory;
    case Kind::kSyncAll:
      return "Synced the file system";
  }
  return "";
}

std::vector<PowerCutModel::Disk> PowerCutModel::StatesAt(int point, Unsynced unsynced) const {
  return Replay(*this, point).States(unsynced);
}

void PowerCutModel::Materialize(const Disk& disk) const {
  for (const auto& [directory, files] : disk) {
    // Files that the state lacks must disappear, so the directory is cleared of ordinary files
    // first. Subdirectories stay.
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      if (entry.is_regular_file()) std::filesystem::remove(entry.path());
    }
    for (const auto& [name, content] : files) WriteNativeFile(directory + "/" + name, content);
  }
}

}  // namespace zota
