#include <errno.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/directory_changes.h"
#include "platform/failure.h"
#include "platform/name_resolution.h"
#include "platform/posix_errors.h"
#include "platform/posix_watch_calls.h"
#include "platform/posix_watch_signals.h"

namespace zota {

namespace {

// Written in place, replaced by a rename, created, truncated or removed; and the directory
// itself going away.
constexpr std::uint32_t kWatchMask = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                     IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                     IN_ONLYDIR;

// What stands after "cannot watch DIR: " or "cannot start inotify: ". The limits are named as
// sysctl knows them, for they are what the sysop raises.
std::string RefusalReason(int error, bool watch) {
  if (watch && error == ENOSPC) {
    return "no inotify watch is left for this user (raise fs.inotify.max_user_watches)";
  }
  if (watch && error == ENOMEM) {
    return "the kernel refused another inotify watch (out of memory, or "
           "fs.inotify.max_user_watches reached)";
  }
  if (!watch && error == EMFILE) {
    return "no inotify instance is left for this user (raise fs.inotify.max_user_instances)";
  }
  if (watch && error == EACCES) return "Permission denied: this user may not read it";
  return std::string(FailureText(FailureCodeForErrno(error)));
}

// `directory` as ZOTA.CFG names it; empty when inotify itself could not be started.
WatchRefused InotifyRefusal(int error, const std::string& directory) {
  return WatchRefused(
      FailureCodeForErrno(error), directory.empty() ? "inotify" : directory,
      (directory.empty() ? "cannot start inotify: " : "cannot watch " + directory + ": ") +
          RefusalReason(error, !directory.empty()));
}

}  // namespace

WatchCalls::WatchCalls() : init(inotify_init1), add_watch(inotify_add_watch) {}

struct DirectoryChanges::System {
  explicit System(const WatchCalls* given) : calls(given != nullptr ? *given : WatchCalls()) {}
  WatchCalls calls;
  int fd = -1;
};

DirectoryChanges::DirectoryChanges(const WatchCalls* calls)
    : system_(std::make_unique<System>(calls)) {
  system_->fd = system_->calls.init(IN_NONBLOCK | IN_CLOEXEC);
  if (system_->fd < 0) throw InotifyRefusal(errno, "");
}

DirectoryChanges::~DirectoryChanges() { close(system_->fd); }

int DirectoryChanges::Add(const std::string& directory) {
  // The directory is found as the file layer finds the names in it: "." after it is found as
  // written, so the lookup settles every component of the directory itself.
  std::string native;
  try {
    ResolvedName resolved =
        ResolveName(NativeName(directory) + "/.", Spellings::kCommon, directory);
    if (resolved.lookup != Lookup::kFound) return -1;
    native = resolved.path;
  } catch (const Failure&) {
    return -1;
  }
  // One directory watched twice gives one watch: inotify hands out the same descriptor.
  const int wd = system_->calls.add_watch(system_->fd, native.c_str(), kWatchMask);
  // Gone again since it was found: missing, as before.
  if (wd < 0 && errno != ENOENT && errno != ENOTDIR) throw InotifyRefusal(errno, directory);
  return wd < 0 ? -1 : wd;
}

void DirectoryChanges::Remove(int watch) {
  inotify_rm_watch(system_->fd, watch);  // already gone when the directory was removed
}

void DirectoryChanges::Read(
    const std::function<void(int watch, ChangeKind kind, std::string_view name)>& seen) {
  alignas(inotify_event) char buffer[16 * 1024];
  while (true) {
    ssize_t got = read(system_->fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (char* at = buffer; at < buffer + got;) {
      inotify_event event;
      std::memcpy(&event, at, sizeof event);
      std::string_view name(event.len > 0 ? at + sizeof event : "");
      name = name.substr(0, name.find('\0'));
      at += sizeof event + event.len;
      if (event.mask & IN_Q_OVERFLOW) seen(-1, ChangeKind::kLost, "");
      if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
        // A directory moved away is still watched where it went; it is the name that counts.
        seen(event.wd, ChangeKind::kGone, "");
      } else if (event.wd >= 0) {
        seen(event.wd, ChangeKind::kName, name);
      }
    }
  }
}

void DirectoryChanges::Wait(WatchSignals& signals, int timeout_ms) {
  pollfd fds[2] = {{system_->fd, POLLIN, 0}, {signals.system().fd, POLLIN, 0}};
  poll(fds, 2, timeout_ms);
}

}  // namespace zota
