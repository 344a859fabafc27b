// What the disk holds after a power cut, worked out from what a run did: in the manner of a
// fault-injecting test environment, the file layer tells the model every change the system
// saw and every sync, and the model gives the states a power cut after any of them can leave.
#ifndef ZOTA_TESTING_POWER_CUT_MODEL_H_
#define ZOTA_TESTING_POWER_CUT_MODEL_H_

#include <map>
#include <string>
#include <vector>

namespace zota {

class PowerCutModel {
 public:
  // The files of a directory by name (as created), with their content.
  using Files = std::map<std::string, std::string>;
  // The watched directories (native paths) with their files.
  using Disk = std::map<std::string, Files>;

  // What becomes of data written and not yet synced when the power goes.
  enum class Unsynced {
    kDropped,   // every file holds what was last synced, or nothing when it never was
    kHalfKept,  // the first half of what was written since the last sync is kept
    kKept,      // all of it is kept
  };

  // Takes the ordinary files of a directory as they are now as durable, and follows the
  // changes made in it from now on. Changes elsewhere are not followed.
  void Watch(const std::string& native_directory);

  // The changes, by names as the file layer takes them (a directory, "\" or "/", a name; any
  // letter case finds a file). Each is one event: a power cut comes between two of them.
  void Created(const std::string& name);      // a new file, or an existing one emptied
  void CreatedAnew(const std::string& name);  // what stood there removed, a new file made
  void Opened(const std::string& name);       // a missing file is created, an existing one kept
  void Wrote(const std::string& name, const std::string& content);  // its whole content now
  void SyncedFile(const std::string& name);
  void Renamed(const std::string& from, const std::string& to);  // replaces `to`
  void Deleted(const std::string& name);
  void SyncedDirectory(const std::string& directory);
  void SyncedAll();

  // The number of events so far. Crash point p is the moment after the first p events.
  int events() const { return static_cast<int>(events_.size()); }
  // The event that crash point p comes after, as text ("Renamed ZOTA1.WRK ZOTA1.TMP").
  std::string Describe(int point) const;

  // Every state a power cut at crash point p can leave: the directory changes since each
  // directory's last sync kept in order up to any point and the rest dropped, and the data
  // not synced treated as `unsynced`. In the order of the directory changes kept, none first.
  std::vector<Disk> StatesAt(int point, Unsynced unsynced) const;

  // Puts a state in place: each watched directory's ordinary files are replaced by the state's.
  void Materialize(const Disk& disk) const;

 private:
  enum class Kind { kLink, kTruncate, kWrite, kSyncFile, kRename, kUnlink, kSyncDir, kSyncAll };
  struct Event {
    Kind kind;
    std::string directory;                      // of the name (of `from` for a rename)
    std::string key;                            // the name upper-cased
    std::string name;                           // the name as given
    std::string to_directory, to_key, to_name;  // a rename's target
    int inode = -1;                             // for kLink
    std::string content;                        // for kWrite
  };
  struct Located {
    std::string directory, key, name;
  };
  class Replay;

  bool Locate(const std::string& name, Located& where) const;
  int InodeOf(const Located& where) const;
  void Add(Event event);

  std::vector<std::string> watched_;  // normalized, to match the names the file layer takes
  std::map<std::string, std::string> native_;  // each watched directory as Watch was given it
  std::vector<std::string> initial_content_;   // of the inodes that exist at the start
  std::map<std::string, std::map<std::string, std::pair<std::string, int>>> initial_;
  std::vector<Event> events_;
  // The directories as the system sees them now: key -> (name, inode).
  std::map<std::string, std::map<std::string, std::pair<std::string, int>>> current_;
  int inodes_ = 0;
};

}  // namespace zota

#endif  // ZOTA_TESTING_POWER_CUT_MODEL_H_
