#include "watch/directory_watch.h"

#include <errno.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "host/host_file.h"
#include "platform/failure.h"
#include "platform/name_resolution.h"
#include "platform/posix_errors.h"

namespace zota {

namespace {

// Written in place, replaced by a rename, created, truncated or removed; and the directory
// itself going away.
constexpr std::uint32_t kWatchMask = IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                     IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                     IN_ONLYDIR;

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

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

}  // namespace

InotifyCalls::InotifyCalls() : init(inotify_init1), add_watch(inotify_add_watch) {}

InotifyRefused::InotifyRefused(int error, const std::string& directory)
    : Failure(FailureCodeForErrno(error), directory.empty() ? "inotify" : directory),
      line_((directory.empty() ? "cannot start inotify: " : "cannot watch " + directory + ": ") +
            RefusalReason(error, !directory.empty())) {}

int ConferenceOfLastReadName(std::string_view name) {
  const std::string upper = Upper(name);
  constexpr std::string_view kPrefix = "SFMSG";
  constexpr std::string_view kSuffix = ".LMR";
  if (upper.size() <= kPrefix.size() + kSuffix.size() || upper.rfind(kPrefix, 0) != 0 ||
      upper.compare(upper.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
    return 0;
  }
  std::string_view digits = std::string_view(upper).substr(
      kPrefix.size(), upper.size() - kPrefix.size() - kSuffix.size());
  if (digits.size() > 10) return 0;
  std::int64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  if (number > INT_MAX) return 0;
  const auto conference = static_cast<int>(number);
  // Only the name the board's file for that conference has: SFMSG03.LMR, not SFMSG3.LMR.
  if (conference < 1 || LastReadFileSuffix(conference) != "\\" + upper) return 0;
  return conference;
}

bool IsConferenceFileName(std::string_view name) { return Upper(name) == kConferenceFile; }

DirectoryWatch::DirectoryWatch(InotifyCalls calls)
    : calls_(std::move(calls)), fd_(calls_.init(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) throw InotifyRefused(errno, "");
}

DirectoryWatch::~DirectoryWatch() { close(fd_); }

int DirectoryWatch::AddWatch(const std::string& directory) {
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
  const int wd = calls_.add_watch(fd_, native.c_str(), kWatchMask);
  // Gone again since it was found: missing, as before. Of two refused, the first is told.
  if (wd < 0 && errno != ENOENT && errno != ENOTDIR && !refusal_) {
    refusal_.emplace(errno, directory);
  }
  return wd;
}

void DirectoryWatch::Forget(int wd) {
  if (wd < 0) return;
  inotify_rm_watch(fd_, wd);  // already gone when the directory was removed
  if (last_read_wd_ == wd) last_read_wd_ = -1;
  if (conference_wd_ == wd) conference_wd_ = -1;
}

void DirectoryWatch::Watch(const std::string& last_read_directory,
                           const std::string& conference_directory) {
  Forget(last_read_wd_);
  Forget(conference_wd_);
  last_read_directory_ = last_read_directory;
  conference_directory_ = conference_directory;
  refusal_.reset();  // other directories start their tries afresh
  Rewatch();
}

bool DirectoryWatch::Rewatch() {
  const bool refused_before = refusal_.has_value();
  refusal_.reset();
  // One directory for both gives one watch: inotify hands out the same descriptor.
  if (last_read_wd_ < 0) last_read_wd_ = AddWatch(last_read_directory_);
  if (conference_wd_ < 0) conference_wd_ = AddWatch(conference_directory_);
  if (!refusal_) {
    retry_seconds_ = kFirstRetrySeconds;
  } else if (refused_before) {
    retry_seconds_ = std::min(2 * retry_seconds_, kLastRetrySeconds);
  }
  return complete();
}

DirectoryEvents DirectoryWatch::Read() {
  DirectoryEvents events;
  alignas(inotify_event) char buffer[16 * 1024];
  while (true) {
    ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (char* at = buffer; at < buffer + got;) {
      inotify_event event;
      std::memcpy(&event, at, sizeof event);
      std::string_view name(event.len > 0 ? at + sizeof event : "");
      name = name.substr(0, name.find('\0'));
      at += sizeof event + event.len;
      if (event.mask & IN_Q_OVERFLOW) events.lost = true;
      if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)) {
        // A directory moved away is still watched where it went; it is the name that counts.
        if (event.wd == last_read_wd_ || event.wd == conference_wd_) events.gone = true;
        Forget(event.wd);
        continue;
      }
      if (event.wd == last_read_wd_) {
        int conference = ConferenceOfLastReadName(name);
        if (conference > 0) events.last_read_conferences.insert(conference);
      }
      if (event.wd == conference_wd_ && IsConferenceFileName(name)) events.conference_file = true;
    }
  }
  return events;
}

}  // namespace zota
