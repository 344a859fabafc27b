// The board's two directories watched: which last-read files changed, whether SFMCONF.DAT did,
// and whether a directory went away; and the tries again, less often each time, while the
// system refuses to watch one.
#ifndef ZOTA_WATCH_DIRECTORY_WATCH_H_
#define ZOTA_WATCH_DIRECTORY_WATCH_H_

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/directory_changes.h"

namespace zota {

struct DirectoryEvents {
  std::set<int> last_read_conferences;  // whose SFMSGnn.LMR was written, replaced or removed
  bool conference_file = false;         // SFMCONF.DAT was
  bool lost = false;                    // the system dropped events: anything may have changed
  bool gone = false;                    // a watched directory went away
  bool any() const { return lost || gone || conference_file || !last_read_conferences.empty(); }
};

// The conference whose last-read file `name` is (a directory entry, any letter case:
// "sfmsg03.lmr" gives 3); 0 for any other name ("SFMSG3.LMR" is no conference's).
int ConferenceOfLastReadName(std::string_view name);
// True for SFMCONF.DAT in any letter case.
bool IsConferenceFileName(std::string_view name);

class DirectoryWatch {
 public:
  // The wait before the try after a first refusal, and the longest it grows to.
  static constexpr int kFirstRetrySeconds = 1;
  static constexpr int kLastRetrySeconds = 60;

  // WatchRefused when watching cannot be had. Null `calls`: the system's own.
  explicit DirectoryWatch(const WatchCalls* calls = nullptr) : changes_(calls) {}
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // Watches the directories as ZOTA.CFG names them (found in any letter case, as the file
  // layer finds them), dropping what was watched before. Either may be missing: it is then
  // looked for again by Rewatch. A directory there that the system refuses to watch leaves
  // refusal() set.
  void Watch(const std::string& last_read_directory, const std::string& conference_directory);
  // Watches again what is not watched now; true when that made both watched.
  bool Rewatch();
  bool complete() const { return last_read_wd_ >= 0 && conference_wd_ >= 0; }
  // Why the last Watch or Rewatch left a directory that is there unwatched; null when none did.
  const WatchRefused* refusal() const { return refusal_ ? &*refusal_ : nullptr; }
  // Seconds to wait before the next Rewatch: 1 while a directory is only missing; after
  // refusals in a row, 1 doubling with each up to 60, so that a user out of watches is not
  // asked every second.
  int retry_seconds() const { return retry_seconds_; }

  // The events that have come, without waiting. A directory that went away stops being
  // watched (complete() turns false).
  DirectoryEvents Read();
  // Sleeps until events or one of `signals` have come, or `timeout_ms` have passed (-1: no end).
  void Wait(WatchSignals& signals, int timeout_ms) { changes_.Wait(signals, timeout_ms); }

 private:
  // The watch descriptor, or -1 when the directory is missing or refused (refusal_ set).
  int AddWatch(const std::string& directory);
  void Forget(int wd);

  DirectoryChanges changes_;
  std::string last_read_directory_;
  std::string conference_directory_;
  int last_read_wd_ = -1;
  int conference_wd_ = -1;
  std::optional<WatchRefused> refusal_;
  int retry_seconds_ = kFirstRetrySeconds;
};

}  // namespace zota

#endif  // ZOTA_WATCH_DIRECTORY_WATCH_H_
