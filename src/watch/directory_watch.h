// The board's two directories watched with inotify: which last-read files changed, whether
// SFMCONF.DAT did, and whether a directory went away. Nothing is polled.
#ifndef ZOTA_WATCH_DIRECTORY_WATCH_H_
#define ZOTA_WATCH_DIRECTORY_WATCH_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace zota {

struct DirectoryEvents {
  std::set<int> last_read_conferences;  // whose SFMSGnn.LMR was written, replaced or removed
  bool conference_file = false;         // SFMCONF.DAT was
  bool lost = false;                    // the kernel dropped events: anything may have changed
  bool gone = false;                    // a watched directory went away
  bool any() const { return lost || gone || conference_file || !last_read_conferences.empty(); }
};

// The conference whose last-read file `name` is (a directory entry, any letter case:
// "sfmsg03.lmr" gives 3); 0 for any other name ("SFMSG3.LMR" is no conference's).
int ConferenceOfLastReadName(std::string_view name);
// True for SFMCONF.DAT in any letter case.
bool IsConferenceFileName(std::string_view name);

// The two inotify calls the kernel may refuse, as a seam: a test hands in calls that refuse as
// a system out of watches does. Each returns -1 with errno set when refused.
struct InotifyCalls {
  InotifyCalls();  // the system's own
  std::function<int(int flags)> init;
  std::function<int(int fd, const char* path, std::uint32_t mask)> add_watch;
};

// inotify refused to start, or to watch a directory that is there: a limit of the user's used
// up, or a permission. `line()` says which and what limit to raise.
class InotifyRefused : public Failure {
 public:
  // `directory` as ZOTA.CFG names it; empty when inotify itself could not be started.
  InotifyRefused(int error, const std::string& directory);
  // "cannot watch DIR: ..." or "cannot start inotify: ...", naming the sysctl where one is the
  // limit.
  const std::string& line() const { return line_; }

 private:
  std::string line_;
};

class DirectoryWatch {
 public:
  // The wait before the try after a first refusal, and the longest it grows to.
  static constexpr int kFirstRetrySeconds = 1;
  static constexpr int kLastRetrySeconds = 60;

  // InotifyRefused when inotify cannot be had.
  explicit DirectoryWatch(InotifyCalls calls = InotifyCalls());
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // The descriptor to wait on; readable when events have come.
  int fd() const { return fd_; }

  // Watches the directories as ZOTA.CFG names them (found in any letter case, as the file
  // layer finds them), dropping what was watched before. Either may be missing: it is then
  // looked for again by Rewatch. A directory there that inotify refuses to watch leaves
  // refusal() set.
  void Watch(const std::string& last_read_directory, const std::string& conference_directory);
  // Watches again what is not watched now; true when that made both watched.
  bool Rewatch();
  bool complete() const { return last_read_wd_ >= 0 && conference_wd_ >= 0; }
  // Why the last Watch or Rewatch left a directory that is there unwatched; null when none did.
  const InotifyRefused* refusal() const { return refusal_ ? &*refusal_ : nullptr; }
  // Seconds to wait before the next Rewatch: 1 while a directory is only missing; after
  // refusals in a row, 1 doubling with each up to 60, so that a user out of watches is not
  // asked every second.
  int retry_seconds() const { return retry_seconds_; }

  // The events that have come, without waiting. A directory that went away stops being
  // watched (complete() turns false).
  DirectoryEvents Read();

 private:
  // The watch descriptor, or -1 when the directory is missing or refused (refusal_ set).
  int AddWatch(const std::string& directory);
  void Forget(int wd);

  InotifyCalls calls_;
  int fd_ = -1;
  std::string last_read_directory_;
  std::string conference_directory_;
  int last_read_wd_ = -1;
  int conference_wd_ = -1;
  std::optional<InotifyRefused> refusal_;
  int retry_seconds_ = kFirstRetrySeconds;
};

}  // namespace zota

#endif  // ZOTA_WATCH_DIRECTORY_WATCH_H_
