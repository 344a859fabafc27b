#include "calls/log_off_tally.h"

#include <cstdint>
#include <memory>

#include "calls/tally_merge.h"
#include "console/colors.h"
#include "host/host_file.h"
#include "platform/failure.h"
#include "store/own_files.h"
#include "store/run_lock.h"
#include "store/tally_file_name.h"
#include "store/tally_walk.h"
#include "store/who_file.h"
#include "textio/text_reader.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

// ZOTA's own files are created in upper case, so they are looked for in the common spellings
// only: a missing one then costs no listing of a caller directory of thousands of tally files.
// Another run (a log-off on another node) may delete the same file a moment before.
void DeleteIfPresent(FileSystem& files, const std::string& name) {
  if (!files.FileExists(name, Spellings::kCommon, Links::kRefuse)) return;
  try {
    files.Delete(name);
  } catch (const Failure& failure) {
    if (failure.code() != kFileNotFound) throw;
  }
}

// The user whose tally is brought up to date.
std::int16_t ReadUserNumber(RunContext& context, double given) {
  // A number given is used as it stands, not passed through ZOTA.WHO: that file is shared by
  // every node, and a log-on or another log-off in between would change whose tally this run
  // updates.
  if (given > 0) return ToInteger16(given);
  return ReadWhoFile(context);
}

// ZOTA.WHO is gone afterwards. Another log-off may have deleted it a moment ago when the number
// was given.
void TakeWhoFileAway(RunContext& context, double given) {
  if (given > 0) {
    DeleteIfPresent(context.files, context.OwnFile(kWhoFile));
  } else {
    DeleteWhoFile(context);
  }
}

int ShowUserDataNotFound(RunContext& context, const Failure& failure) {
  context.TellStandardError("User data not found! (" + failure.ReportLine() +
                            "): no tally was updated.");
  Screen& screen = context.screen;
  screen.Beep();
  screen.SetColor(kWarningText, kBlack);
  screen.Print("User data not found!");
  screen.NewLine();
  screen.SetColor(kConsoleText, kBlack);
  screen.Flush();
  context.keyboard.Pause(2);
  screen.ResetWindow();
  screen.ClearWindow();
  return 0;
}

}  // namespace

// A ZOTAu.TMP is a whole tally that an interrupted walk set aside; it becomes the user's tally
// again in one atomic step, so a kill on either side of it loses nothing (unless its content
// shows it the lesser copy, which a store of an older version may hold).
std::string TakeBackSetAsideTally(RunContext& context, const UserTallyNames& names) {
  if (!names.set_aside_exists) return context.OwnFile(names.tally);
  return context.OwnFile(
      PutSetAsideTallyBack(context, names.set_aside, names.tally_exists ? names.tally : ""));
}

std::string TakeBackSetAsideTally(RunContext& context, std::int16_t user) {
  return TakeBackSetAsideTally(context, FindUserTally(context, user));
}

// A user without a tally file starts from an empty one.
std::size_t ReadOldTally(RunContext& context, const std::string& tally, std::string& buffer) {
  if (!context.files.FileExists(tally, Spellings::kCommon, Links::kRefuse)) return 0;
  return context.files.ReadFileInto(tally, Links::kRefuse, buffer).size;
}

// The tally file protocol's working file (store/tally_file_name.h), synced before its rename.
void PutNewTally(RunContext& context, std::int16_t user, const std::string& tally,
                 const std::string& new_tally) {
  if (new_tally.empty()) {
    DeleteIfPresent(context.files, tally);
    return;
  }
  std::string working = context.OwnFile(WorkingTallyFileName(user));
  try {
    std::unique_ptr<WritableFile> file = context.files.CreateReplacement(working, tally);
    file->Append(new_tally);
    file->Sync();
    file->Close();
    context.files.Replace(working, tally);
  } catch (const Failure&) {
    // The failure that stopped the write is the one to report; a working file that cannot be
    // removed either is emptied by this user's next run.
    try {
      DeleteIfPresent(context.files, working);
    } catch (const Failure&) {
    }
    throw;
  }
}

int RunLogOffTally(RunContext& context, std::string_view switch_rest,
                   const std::string& conference_directory,
                   const std::string& last_read_directory) {
  Screen& screen = context.screen;
  double given = TextToNumber(switch_rest);
  std::int16_t user;
  try {
    user = ReadUserNumber(context, given);
  } catch (const LinkRefused&) {
    throw;  // no missing user data but a link to be removed: the failure report names it
  } catch (const Failure& failure) {
    // A number given that no user can have leaves ZOTA.WHO behind it as every /O<n> does:
    // otherwise the next plain /O would update the last caller's tally once more.
    if (given > 0) DeleteIfPresent(context.files, context.OwnFile(kWhoFile));
    return ShowUserDataNotFound(context, failure);
  }
  // The number is read before any wait, so that a log-on on another node meanwhile cannot
  // change whose tally this run updates; ZOTA.WHO is deleted only once the locks are held, so
  // that a run that gives up waiting leaves it for the same log-off to be run again. The user's
  // lock keeps a second run for the same user (another node, the sysop, the watcher) out until
  // this one's new tally is in place.
  std::unique_ptr<FileLock> lock = TakeRunLock(context, LockMode::kShared);
  std::unique_ptr<FileLock> user_lock = TakeUserLock(context, user);
  try {
    TakeWhoFileAway(context, given);
  } catch (const LinkRefused&) {
    throw;
  } catch (const Failure& failure) {
    return ShowUserDataNotFound(context, failure);
  }

  const std::string tally = TakeBackSetAsideTally(context, user);
  int conferences = ConferenceCount(context.files, conference_directory);
  screen.SetColor(kBlinkingProgressText, kBlack);
  screen.Print("Updating.");
  screen.SetColor(kConsoleText, kBlack);

  std::string old_tally;
  old_tally.resize(ReadOldTally(context, tally, old_tally));
  std::string new_tally;
  TallyMerge merge(old_tally, new_tally);
  for (int conference = 1; conference <= conferences; ++conference) {
    std::string suffix = LastReadFileSuffix(conference);
    screen.Print("!");
    try {
      // Without one last-read file there is nothing to count from, and every pointer would read
      // as 0: the step fails, as one for a missing directory does, and the tally stays.
      if (conference == 1) RequireLastReadFiles(context.files, last_read_directory, conferences);
      std::int32_t pointer = ReadLastReadPointer(context.files, last_read_directory + suffix, user);
      if (pointer > 0) {
        screen.Print(".");
        merge.Add(conference, pointer);
      }
    } catch (const Failure& failure) {
      // Logged for the operator; the tally stays as it was, to be brought up to date by the
      // user's next log-off.
      AppendErrorLog(context, user, suffix, failure.code());
      context.TellStandardError("Log-off of user " + std::to_string(user) + " not done: " +
                                failure.ReportLine() + " (in ZOTA.ERR; the tally is as it was).");
      return 0;
    }
  }
  // Without conferences there is nothing to compare with: a mistyped conference directory
  // must not wipe the tally.
  if (conferences > 0) PutNewTally(context, user, tally, new_tally);
  // The new tally's name, and ZOTA.WHO gone, reach the disk before DONE! says the work is done.
  context.files.SyncDirectory(context.caller_directory);

  screen.SetColor(kOrdinaryText, kBlack);
  screen.Print("DONE!");
  screen.NewLine();
  screen.SetColor(kConsoleText, kBlack);
  screen.ResetWindow();
  screen.ClearWindow();
  return 0;
}

}  // namespace zota
