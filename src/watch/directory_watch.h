// The board's two directories watched with inotify: which last-read files changed, whether
// SFMCONF.DAT did, and whether a directory went away. Nothing is polled.
#ifndef ZOTA_WATCH_DIRECTORY_WATCH_H_
#define ZOTA_WATCH_DIRECTORY_WATCH_H_

#include <set>
#include <string>
#include <string_view>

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

class DirectoryWatch {
 public:
  // Failure with the code for the OS's refusal when inotify cannot be had.
  DirectoryWatch();
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // The descriptor to wait on; readable when events have come.
  int fd() const { return fd_; }

  // Watches the directories as ZOTA.CFG names them (found in any letter case, as the file
  // layer finds them), dropping what was watched before. Either may be missing: it is then
  // looked for again by Rewatch.
  void Watch(const std::string& last_read_directory, const std::string& conference_directory);
  // Watches again what is not watched now; true when that made both watched.
  bool Rewatch();
  bool complete() const { return last_read_wd_ >= 0 && conference_wd_ >= 0; }

  // The events that have come, without waiting. A directory that went away stops being
  // watched (complete() turns false).
  DirectoryEvents Read();

 private:
  int AddWatch(const std::string& directory);
  void Forget(int wd);

  int fd_ = -1;
  std::string last_read_directory_;
  std::string conference_directory_;
  int last_read_wd_ = -1;
  int conference_wd_ = -1;
};

}  // namespace zota

#endif  // ZOTA_WATCH_DIRECTORY_WATCH_H_
