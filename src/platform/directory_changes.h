// The system's notice of changes in directories: names written, made, renamed or removed in a
// watched directory, notices the system had no room for, and a watched directory going away.
// Nothing is polled: the watcher sleeps in Wait until one of these or a stop signal comes.
#ifndef ZOTA_PLATFORM_DIRECTORY_CHANGES_H_
#define ZOTA_PLATFORM_DIRECTORY_CHANGES_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace zota {

class WatchSignals;

// The calls the system may refuse, as a seam: a test hands in calls that refuse as a system out
// of watches does. Each system's twin defines it in its own header.
struct WatchCalls;

// The system refused to start watching, or to watch a directory that is there. `line()` says
// which and, where a limit of the system's was met, which one to raise.
class WatchRefused : public Failure {
 public:
  WatchRefused(int code, const std::string& file, std::string line)
      : Failure(code, file), line_(std::move(line)) {}
  // "cannot watch DIR: ..." or "cannot start ...: ...".
  const std::string& line() const { return line_; }

 private:
  std::string line_;
};

enum class ChangeKind {
  kName,  // the entry named was written, made, replaced or removed
  kLost,  // notices were dropped: anything in any watched directory may have changed
  kGone,  // the watched directory itself went away; its watch is dead
};

class DirectoryChanges {
 public:
  struct System;  // each twin's own

  // WatchRefused when watching cannot be had at all. Null `calls`: the system's own.
  explicit DirectoryChanges(const WatchCalls* calls = nullptr);
  ~DirectoryChanges();
  DirectoryChanges(const DirectoryChanges&) = delete;
  DirectoryChanges& operator=(const DirectoryChanges&) = delete;

  // Watches `directory` as ZOTA.CFG names it, found in any letter case as the file layer finds
  // it. Returns the watch's number (0 or more), or -1 when the directory is not there.
  // WatchRefused when it is there and the system will not watch it.
  int Add(const std::string& directory);
  // Stops a watch; one that is gone already is no fault.
  void Remove(int watch);
  // The changes that have come, without waiting: `seen` once for each, with the watch it came
  // on (-1 with kLost).
  void Read(const std::function<void(int watch, ChangeKind kind, std::string_view name)>& seen);
  // Sleeps until a change or one of `signals` has come, or `timeout_ms` have passed (-1: no
  // end), and returns without reading either.
  void Wait(WatchSignals& signals, int timeout_ms);

  System& system() { return *system_; }

 private:
  std::unique_ptr<System> system_;
};

}  // namespace zota

#endif  // ZOTA_PLATFORM_DIRECTORY_CHANGES_H_
