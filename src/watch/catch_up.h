// A catch-up: the log-off rule applied to every user whose last-read pointers changed since
// the last one, from what the watcher last read of the board.
#ifndef ZOTA_WATCH_CATCH_UP_H_
#define ZOTA_WATCH_CATCH_UP_H_

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "context/run_context.h"
#include "platform/failure.h"
#include "store/tally_listing.h"
#include "watch/last_read_snapshot.h"

namespace zota {

// What the board looked like to a catch-up; anything but kReady means no tally was touched.
enum class BoardState {
  kReady,
  kConferenceDirectoryMissing,  // SFMCONF.DAT's directory is not there
  kNoConferences,               // SFMCONF.DAT missing or without a whole record
  kNoLastReadFile,              // not one SFMSGnn.LMR of the board's conferences
  kLastReadDirectoryMissing     // the last-read directory itself is not there
};

struct CatchUpResult {
  BoardState state = BoardState::kReady;
  // Users whose tally file was replaced, ascending. A tally that comes out as it was is left.
  std::vector<std::int32_t> replaced;
  // Failures on single users' tallies; those users are worked on again by the next catch-up.
  std::vector<Failure> failures;
};

// Remembers what it last read of the board between catch-ups. A user's line for a conference
// follows the log-off rule, but for one point: a pointer that reads 0 or less leaves the line
// as it is, since the board may be rewriting the file just then.
class CatchUp {
 public:
  CatchUp(std::string conference_directory, std::string last_read_directory);

  // A conference's last-read file was written, replaced or removed.
  void LastReadFileChanged(int conference);
  // SFMCONF.DAT changed: conferences added since are read for every user.
  void ConferenceFileChanged();
  // Every file is read again and compared with what was last read (after events were lost,
  // or a directory came back).
  void EverythingChanged();
  // True when a change is waiting for a catch-up.
  bool pending() const;

  // Takes the run lock shared and every user's lock, reads the files that changed and brings
  // the tallies of the users whose pointers differ up to date. A failure of the catch-up as a
  // whole (the locks, the conference file) is raised, and its work stays pending.
  CatchUpResult Run(RunContext& context);

  const std::string& conference_directory() const { return conference_directory_; }
  const std::string& last_read_directory() const { return last_read_directory_; }

 private:
  // Reads the conference count when SFMCONF.DAT changed; conferences that came in are marked
  // (every one, when many came in). False when the conference directory is missing.
  bool ReadConferenceCount(RunContext& context);
  // Which changed conferences have a last-read file now, and the snapshot's conferences up to
  // the highest of them; kLastReadDirectoryMissing is raised as Failure 76.
  void CheckPresence(RunContext& context);
  // For many users, the names of the tallies and set-aside tallies as they stand, from one
  // listing of the caller directory; for a few, nothing (each is looked up by itself).
  std::optional<TallySpellings> ListedTallies(RunContext& context, std::size_t users);
  // The steps of Run, in its order. The conference count, and whether the board has
  // conferences to compare.
  BoardState ReadConferences(RunContext& context);
  // The last-read files that changed, taken into the snapshot; the users whose pointers
  // differ are marked in `changed` (by user number). What a failure stops stays pending.
  BoardState ReadChangedFiles(RunContext& context, std::vector<bool>& changed);
  // Marks the users whose tallies failed last time, to be worked on again.
  void AddRetryUsers(std::vector<bool>& changed);
  // Brings the tallies of the users marked in `changed` up to date from the pointers last read,
  // in the order of the user numbers; a failure of one user's tally is kept in `result`.
  void UpdateUsers(RunContext& context, const std::vector<bool>& changed, CatchUpResult& result);
  // Makes the renames of the replaced tallies durable.
  void SyncReplaced(RunContext& context, CatchUpResult& result);

  std::string conference_directory_;
  std::string last_read_directory_;
  LastReadSnapshot snapshot_;
  bool conference_file_changed_ = true;
  bool all_changed_ = true;
  std::set<int> changed_conferences_;
  std::set<std::int32_t> retry_users_;
  int conferences_ = 0;    // the board's conference count, as last read
  std::set<int> present_;  // the conferences whose last-read file exists
};

}  // namespace zota

#endif  // ZOTA_WATCH_CATCH_UP_H_
