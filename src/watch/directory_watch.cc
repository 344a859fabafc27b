/*
 * Sums up raw change notices from two directories as one DirectoryEvents per Read. Watch stores
 * the paths and leaves the adding to Rewatch, which tries only directories whose descriptor is -1.
 * Read goes by descriptor to tell whose notice it has, and sets a descriptor back to -1 when its
 * directory goes, so that a later Rewatch takes it up again. AddWatch leaves a refusal in
 * refusal_, from which Rewatch works out the next wait.
 */
#include "watch/directory_watch.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "host/host_file.h"
#include "platform/failure.h"

namespace zota {

namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace

int ConferenceOfLastReadName(std::string_view name) {
  const std::string upper = Upper(name);
  constexpr std::string_view kPrefix = "SFMSG";
  constexpr std::string_view kSuffix = ".LMR";
  // At least one character must stand between prefix and suffix; the length test comes first so
  // that the subtraction for the suffix cannot wrap below zero.
  if (upper.size() <= kPrefix.size() + kSuffix.size() || upper.rfind(kPrefix, 0) != 0 ||
      upper.compare(upper.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) {
    return 0;
  }
  std::string_view digits = std::string_view(upper).substr(
      kPrefix.size(), upper.size() - kPrefix.size() - kSuffix.size());
  // Ten digits reach at most 9999999999, so the sum fits 64 bits and the INT_MAX test can turn
  // down 2147483648.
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

int DirectoryWatch::AddWatch(const std::string& directory) {
  try {
    return changes_.Add(directory);
  } catch (const WatchRefused& refusal) {
    // Of two refused, the first is told.
    if (!refusal_) refusal_.emplace(refusal);
    return -1;
  }
}

void DirectoryWatch::Forget(int wd) {
  if (wd < 0) return;
  changes_.Remove(wd);
  // Both fields are tested: were they to hold one descriptor, Watch's second Forget would get -1
  // and not remove it twice.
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
  // Taken before the reset, to tell a first refusal from a repeated one: from 1, refusals in a row
  // give waits of 1, 2, 4, 8, 16, 32, then 60.
  const bool refused_before = refusal_.has_value();
  refusal_.reset();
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
  changes_.Read([&](int wd, ChangeKind kind, std::string_view name) {
    switch (kind) {
      case ChangeKind::kLost:
        events.lost = true;
        break;
      case ChangeKind::kGone:
        // Asked before Forget, which clears the fields compared here.
        if (wd == last_read_wd_ || wd == conference_wd_) events.gone = true;
        Forget(wd);
        break;
      case ChangeKind::kName:
        if (wd == last_read_wd_) {
          int conference = ConferenceOfLastReadName(name);
          if (conference > 0) events.last_read_conferences.insert(conference);
        }
        if (wd == conference_wd_ && IsConferenceFileName(name)) events.conference_file = true;
        break;
    }
  });
  return events;
}

}  // namespace zota
