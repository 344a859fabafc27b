#include "watch/catch_up.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string_view>

#include "calls/log_off_tally.h"
#include "calls/tally_merge.h"
#include "host/host_file.h"
#include "platform/ordered_pipeline.h"
#include "store/run_lock.h"
#include "store/tally_file_name.h"
#include "watch/directory_watch.h"

namespace zota {

namespace {

constexpr std::string_view kLastReadPattern = "SFMSG*.LMR";
// Above this many files to look for, one listing of the directory costs less than looking
// each up (a name not there as written costs a listing by itself).
constexpr std::size_t kLookupsBeforeListing = 8;

// Up to this many conferences added to SFMCONF.DAT at once are read as conferences changed;
// more, and every last-read file is read again: so what is kept stays small, however large the
// file grows.
constexpr int kConferencesAddedOneByOne = 16;

// Above this many users, their tallies are merged on the run's workers.
constexpr std::size_t kUsersBeforeThreads = 64;

// The records of a last-read file up to the last user that can have a tally (what lies past it
// is never read, whatever the file's size), into `buffer`; returns their length. Where the
// board's files are all about as large as `expected`, one read takes them; a larger file is
// taken as records are.
std::size_t ReadLastReadFile(FileSystem& files, const std::string& name, std::size_t expected,
                             std::string& buffer) {
  constexpr std::size_t kMost = std::size_t{kHighestTallyUser} * kLastReadRecordLength;
  const std::size_t room = std::min(expected + kLastReadRecordLength, kMost);
  if (buffer.size() < room) buffer.resize(room);
  const std::size_t got = files.ReadRecordsAt(name, 0, buffer.data(), room);
  if (got < room || room == kMost) return got;
  std::unique_ptr<RecordSource> file = files.OpenRecords(name, kMost);
  buffer.resize(std::max<std::size_t>(buffer.size(), file->Size()));
  return file->ReadAt(0, buffer.data(), static_cast<std::size_t>(file->Size()));
}

// One user's tally of a board of `conferences` merged from the old one and the pointers last
// read: the log-off's rule, but for one point: a pointer that reads 0 or less leaves the line
// as it is.
void MergeTally(const LastReadSnapshot& snapshot, int conferences, std::int16_t user,
                std::string_view old_tally, std::string& new_tally) {
  TallyMerge merge(old_tally, new_tally);
  const LastReadSnapshot::UserPointers pointers = snapshot.OfUser(user);
  const int count = snapshot.conference_count();
  for (int c = 1; c <= count; ++c) {
    const std::int32_t pointer = pointers(c);
    if (pointer > 0) {
      merge.Add(c, pointer);
    } else if (merge.HasOldLine(c)) {
      merge.Keep(c);
    }
  }
  // Past the snapshot's conferences no last-read file has been seen: every pointer reads 0.
  merge.KeepThrough(count + 1, conferences);
}

// One user's tally on its way: its old tally read, the new one merged from it on a worker.
struct UserTally {
  std::int16_t user = 0;
  std::string tally;  // its full name, as the caller directory spells it
  // The room the old tally is read into, kept from user to user.
  std::string old_tally;
  std::size_t length = 0;
  std::string new_tally;
  bool differs = false;  // from the old tally: to be replaced
  // What kept the tally from being read, merged or replaced: the user is worked on again by
  // the next catch-up, and the others go on.
  std::optional<Failure> failure;
};

}  // namespace

CatchUp::CatchUp(std::string conference_directory, std::string last_read_directory)
    : conference_directory_(std::move(conference_directory)),
      last_read_directory_(std::move(last_read_directory)) {}

void CatchUp::LastReadFileChanged(int conference) {
  if (conference > 0) changed_conferences_.insert(conference);
}

void CatchUp::ConferenceFileChanged() { conference_file_changed_ = true; }

void CatchUp::EverythingChanged() {
  conference_file_changed_ = true;
  all_changed_ = true;
}

bool CatchUp::pending() const {
  return conference_file_changed_ || all_changed_ || !changed_conferences_.empty() ||
         !retry_users_.empty();
}

bool CatchUp::ReadConferenceCount(RunContext& context) {
  if (!conference_file_changed_) return true;
  int count = 0;
  try {
    count = ConferenceCount(context.files, conference_directory_);
  } catch (const Failure& failure) {
    if (failure.code() == kPathNotFound) return false;
    throw;
  }
  if (count - conferences_ > kConferencesAddedOneByOne) {
    all_changed_ = true;
  } else {
    for (int c = conferences_ + 1; c <= count; ++c) changed_conferences_.insert(c);
  }
  conferences_ = count;
  present_.erase(present_.upper_bound(count), present_.end());
  if (snapshot_.conference_count() > count) snapshot_.SetConferenceCount(count);
  conference_file_changed_ = false;
  return true;
}

void CatchUp::CheckPresence(RunContext& context) {
  // The conferences to look up one by one; on a board of many, every one is found by listing.
  std::vector<int> wanted;
  bool every = all_changed_ && conferences_ > static_cast<int>(kLookupsBeforeListing);
  if (all_changed_ && !every) {
    for (int c = 1; c <= conferences_; ++c) wanted.push_back(c);
  } else if (!all_changed_) {
    for (int c : changed_conferences_) {
      if (c <= conferences_) wanted.push_back(c);
    }
  }
  auto mark = [&](int c, bool present) {
    if (present) {
      present_.insert(c);
    } else {
      present_.erase(c);
    }
  };
  if (!every && wanted.size() <= kLookupsBeforeListing) {
    for (int c : wanted) {
      mark(c, context.files.FileExists(LastReadFileName(last_read_directory_, c), Spellings::kAll,
                                       Links::kFollow));
    }
    every = present_.empty();
  }
  if (every || wanted.size() > kLookupsBeforeListing) {
    // One listing; it also tells a missing directory (76) from one without the files.
    std::set<int> listed;
    for (const std::string& name :
         context.files.ListMatches(last_read_directory_, kLastReadPattern, Links::kFollow)) {
      const int c = ConferenceOfLastReadName(name);
      if (c >= 1 && c <= conferences_) listed.insert(c);
    }
    if (every) {
      present_ = std::move(listed);
    } else {
      for (int c : wanted) mark(c, listed.count(c) > 0);
    }
  }
  // The snapshot reaches the highest conference that has had a file since the count last fell:
  // the board's later conferences read as 0 for every user without a column of their own.
  if (!present_.empty() && *present_.rbegin() > snapshot_.conference_count()) {
    snapshot_.SetConferenceCount(*present_.rbegin());
  }
}

std::optional<TallySpellings> CatchUp::ListedTallies(RunContext& context, std::size_t users) {
  if (users <= kLookupsBeforeListing) return std::nullopt;
  return TallySpellings(ListTallyStore(context));
}

BoardState CatchUp::ReadConferences(RunContext& context) {
  if (!ReadConferenceCount(context)) {
    // One directory for both (a board's drive) is the last-read directory to the operator.
    return conference_directory_ == last_read_directory_ ? BoardState::kLastReadDirectoryMissing
                                                         : BoardState::kConferenceDirectoryMissing;
  }
  // As the log-off: without conferences there is nothing to compare with.
  if (conferences_ == 0) return BoardState::kNoConferences;
  return BoardState::kReady;
}

BoardState CatchUp::ReadChangedFiles(RunContext& context, std::vector<bool>& changed) {
  try {
    CheckPresence(context);
    if (present_.empty()) return BoardState::kNoLastReadFile;
    // The files are taken into the snapshot a group at a time; what a failure stops before its
    // group is taken stays pending and is read again by the next catch-up.
    std::vector<std::string> buffers(LastReadSnapshot::kFilesAtOnce);
    std::vector<LastReadSnapshot::LastReadFile> group;
    std::size_t largest = 0;
    for (int c : present_) {
      if (!all_changed_ && changed_conferences_.count(c) == 0) continue;
      std::string& buffer = buffers[group.size()];
      const std::size_t length = ReadLastReadFile(
          context.files, LastReadFileName(last_read_directory_, c), largest, buffer);
      largest = std::max(largest, length);
      group.push_back({c, std::string_view(buffer.data(), length)});
      if (group.size() == LastReadSnapshot::kFilesAtOnce) {
        snapshot_.Refresh(group, changed);
        group.clear();
      }
    }
    if (!group.empty()) snapshot_.Refresh(group, changed);
  } catch (const Failure& failure) {
    // What was read already is remembered: its users must not be passed over next time.
    for (std::size_t user = 1; user < changed.size(); ++user) {
      if (changed[user]) retry_users_.insert(static_cast<std::int32_t>(user));
    }
    if (failure.code() != kPathNotFound) throw;
    return BoardState::kLastReadDirectoryMissing;
  }
  all_changed_ = false;
  changed_conferences_.clear();
  return BoardState::kReady;
}

void CatchUp::AddRetryUsers(std::vector<bool>& changed) {
  for (std::int32_t user : retry_users_) {
    if (user < 1 || user > INT16_MAX) continue;
    if (changed.size() <= static_cast<std::size_t>(user)) changed.resize(user + 1, false);
    changed[user] = true;
  }
  retry_users_.clear();
}

void CatchUp::UpdateUsers(RunContext& context, const std::vector<bool>& changed,
                          CatchUpResult& result) {
  // Tally files are kept for the users a log-off can name.
  const std::size_t last = std::min<std::size_t>(changed.size(), INT16_MAX + 1);
  const auto users = static_cast<std::size_t>(
      std::count(changed.begin(), changed.begin() + static_cast<std::ptrdiff_t>(last), true));
  const std::optional<TallySpellings> listed = ListedTallies(context, users);
  std::size_t next = 1;
  PipelineSteps<UserTally> steps;
  steps.fill = [&](UserTally& tally) {
    while (next < last && !changed[next]) ++next;
    if (next >= last) return false;
    tally.user = static_cast<std::int16_t>(next++);
    tally.failure.reset();
    try {
      tally.tally = listed ? TakeBackSetAsideTally(context, listed->Find(tally.user))
                           : TakeBackSetAsideTally(context, tally.user);
      tally.length = ReadOldTally(context, tally.tally, tally.old_tally);
    } catch (const Failure& failure) {
      tally.failure = failure;
    }
    return true;
  };
  steps.work = [this](UserTally& tally) {
    if (tally.failure) return;
    const std::string_view old_tally(tally.old_tally.data(), tally.length);
    try {
      MergeTally(snapshot_, conferences_, tally.user, old_tally, tally.new_tally);
      tally.differs = tally.new_tally != old_tally;
    } catch (const Failure& failure) {
      tally.failure = failure;
    }
  };
  steps.finish = [&](UserTally& tally) {
    if (!tally.failure && tally.differs) {
      try {
        PutNewTally(context, tally.user, tally.tally, tally.new_tally);
        result.replaced.push_back(tally.user);
      } catch (const Failure& failure) {
        tally.failure = failure;
      }
    }
    if (tally.failure) {
      result.failures.push_back(*tally.failure);
      retry_users_.insert(tally.user);
    }
  };
  RunInOrder(context.threads, users > kUsersBeforeThreads ? context.threads.workers() : 0, steps);
}

void CatchUp::SyncReplaced(RunContext& context, CatchUpResult& result) {
  // Each new tally was durable before its rename; the renames are made durable too before the
  // catch-up reports them.
  if (result.replaced.empty()) return;
  try {
    context.files.SyncDirectory(context.caller_directory);
  } catch (const Failure& failure) {
    result.failures.push_back(failure);
  }
}

CatchUpResult CatchUp::Run(RunContext& context) {
  CatchUpResult result;
  std::unique_ptr<FileLock> lock = TakeRunLock(context, LockMode::kShared);
  // Every user's lock, from the read of the board's pointers to the last rename: a log-off of
  // any user is then either done before the pointers are read (and its tally is the old one
  // merged here) or waits until the new tallies are in place (and merges into them).
  std::unique_ptr<FileLock> users_lock = TakeAllUsersLock(context);
  result.state = ReadConferences(context);
  if (result.state != BoardState::kReady) return result;
  std::vector<bool> changed;  // by user number
  result.state = ReadChangedFiles(context, changed);
  if (result.state != BoardState::kReady) return result;
  AddRetryUsers(changed);
  UpdateUsers(context, changed, result);
  SyncReplaced(context, result);
  return result;
}

}  // namespace zota
