#include "watch/watcher.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "driver/configuration.h"
#include "driver/setting_hint.h"
#include "host/host_file.h"
#include "platform/exit_status.h"
#include "platform/failure.h"
#include "platform/watch_signals.h"
#include "store/own_files.h"
#include "watch/catch_up.h"
#include "watch/directory_watch.h"

namespace zota {

namespace {

using SteadyClock = std::chrono::steady_clock;

std::string TimeStamp(Clock& clock) {
  LocalTime t = clock.Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// %g drops needless zeros: 5.0 gives "5" and 0.25 gives "0.25".
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

// "replaced 2 tallies: users 4 17"
std::string ReplacedLine(const CatchUpResult& result) {
  bool one = result.replaced.size() == 1;
  std::string line = "replaced " + std::to_string(result.replaced.size()) +
                     (one ? " tally: user" : " tallies: users");
  for (std::int32_t user : result.replaced) line += " " + std::to_string(user);
  return line;
}

// RunCatchUp asks for a message only when the state differs from the last one reported, so kReady
// here means the board has come back from one of the other states.
std::string StateMessage(BoardState state, const CatchUp& catch_up) {
  switch (state) {
    case BoardState::kConferenceDirectoryMissing:
      return "the conference directory " + catch_up.conference_directory() +
             " is not there; waiting for it";
    case BoardState::kNoConferences:
      return HostFileName(catch_up.conference_directory(), kConferenceFile) +
             " lists no conference; waiting for one";
    case BoardState::kNoLastReadFile:
      return "no last-read file (SFMSGnn.LMR) in " + catch_up.last_read_directory() +
             "; waiting for one";
    case BoardState::kLastReadDirectoryMissing:
      return "the last-read directory " + catch_up.last_read_directory() +
             " is not there; waiting for it";
    case BoardState::kReady:
      break;
  }
  return "the board's files are there again; counting goes on";
}

// The failure's line, then the hint naming the setting its name came from, where there is one.
void TellFailure(std::ostream& err, const Failure& failure, const ConfigurationFile& config_file,
                 std::string_view caller_directory, std::string_view after = "") {
  err << "zota-watch: " << failure.ReportLine() << after << '\n';
  if (auto hint = FindSettingHint(failure, config_file, caller_directory)) {
    err << "zota-watch: " << hint->Line() << '\n';
  }
  err.flush();
}

// Setup has to have made the tallies: without ZOTADATE a watcher would make them one by one.
void CheckSetUp(RunContext& context) {
  std::string date = context.OwnFile(kResetDateFile);
  if (!context.files.FileExists(date, Spellings::kAll, Links::kRefuse))
    throw Failure(kFileNotFound, date);
}

class Watcher {
 public:
  Watcher(RunContext& context, const WatchOptions& options, Configuration config,
          ConfigurationFile config_file, std::ostream& out, std::ostream& err,
          const WatchCalls* calls)
      : context_(context),
        settle_(std::chrono::duration_cast<SteadyClock::duration>(
            std::chrono::duration<double>(options.settle_seconds))),
        settle_seconds_(options.settle_seconds),
        config_(std::move(config)),
        config_file_(std::move(config_file)),
        out_(out),
        err_(err),
        catch_up_(
            std::make_unique<CatchUp>(config_.conference_directory, config_.last_read_directory)),
        watch_(calls) {}

  int Run();

 private:
  void Say(const std::string& message) { err_ << "zota-watch: " << message << std::endl; }
  void SayFailure(const Failure& failure) {
    TellFailure(err_, failure, config_file_, context_.caller_directory);
  }
  // A directory of the board not there: a setting's hint when it tells a likely cause (a DOS
  // drive, items moved by one), which a directory merely unmounted for a while does not have.
  void SayDirectoryCause(const std::string& directory);
  void SayWatching();
  // One catch-up, with its line and messages. False when it failed as a whole.
  bool RunCatchUp();
  // A catch-up; what it could not finish is tried again after the settle time.
  void CatchUpOrRetry();
  // Tries again to watch what is not watched, and says what came of it.
  void Rewatch(SteadyClock::time_point now);
  // A refusal of the system's is said once, however often the tries meet it, and so is its end.
  void SayRefusal();
  void Reload();
  void TakeEvents(const DirectoryEvents& events);
  int WaitTimeout() const;

  RunContext& context_;
  SteadyClock::duration settle_;
  double settle_seconds_;
  Configuration config_;
  ConfigurationFile config_file_;
  std::ostream& out_;
  std::ostream& err_;
  std::unique_ptr<CatchUp> catch_up_;
  DirectoryWatch watch_;
  WatchSignals signals_;
  std::optional<SteadyClock::time_point> settle_end_;
  std::optional<SteadyClock::time_point> rewatch_at_;
  BoardState reported_state_ = BoardState::kReady;
  std::string reported_failure_;
  std::set<std::string> reported_user_failures_;
  std::string reported_refusal_;
};

void Watcher::SayWatching() {
  std::string what = config_.last_read_directory == config_.conference_directory
                         ? config_.last_read_directory + " for SFMSGnn.LMR and SFMCONF.DAT"
                         : config_.last_read_directory + " for SFMSGnn.LMR and " +
                               config_.conference_directory + " for SFMCONF.DAT";
  out_ << TimeStamp(context_.clock) << " watching " << what << ", settle time "
       << Seconds(settle_seconds_) << " s" << std::endl;
}

void Watcher::SayDirectoryCause(const std::string& directory) {
  auto hint =
      FindSettingHint(Failure(kPathNotFound, directory), config_file_, context_.caller_directory);
  if (hint && !hint->cause.empty()) Say(hint->Line());
}

bool Watcher::RunCatchUp() {
  CatchUpResult result;
  try {
    result = catch_up_->Run(context_);
  } catch (const Failure& failure) {
    // Said once, however often the retries meet it.
    if (failure.ReportLine() != reported_failure_) SayFailure(failure);
    reported_failure_ = failure.ReportLine();
    return false;
  }
  reported_failure_.clear();
  if (result.state != reported_state_) {
    Say(StateMessage(result.state, *catch_up_));
    if (result.state == BoardState::kConferenceDirectoryMissing) {
      SayDirectoryCause(catch_up_->conference_directory());
    } else if (result.state == BoardState::kLastReadDirectoryMissing) {
      SayDirectoryCause(catch_up_->last_read_directory());
    }
  }
  reported_state_ = result.state;
  // A user whose tally failed is tried again after each settle time: said once while it fails.
  std::set<std::string> user_failures;
  for (const Failure& failure : result.failures) {
    if (reported_user_failures_.count(failure.ReportLine()) == 0) SayFailure(failure);
    user_failures.insert(failure.ReportLine());
  }
  reported_user_failures_ = std::move(user_failures);
  if (!result.replaced.empty()) {
    out_ << TimeStamp(context_.clock) << " " << ReplacedLine(result) << std::endl;
  }
  return true;
}

void Watcher::CatchUpOrRetry() {
  // A board that is not all there is waited for by the watch, not by polling it.
  if (!RunCatchUp() || (reported_state_ == BoardState::kReady && catch_up_->pending())) {
    settle_end_ = SteadyClock::now() + settle_;
  }
}

void Watcher::SayRefusal() {
  const WatchRefused* refusal = watch_.refusal();
  // A directory that is only missing now is said by the catch-up; the end is said when watched.
  if (refusal == nullptr && !watch_.complete()) return;
  const std::string line = refusal != nullptr ? refusal->line() : "";
  if (line == reported_refusal_) return;
  if (refusal != nullptr) {
    Say(line + "; trying again, less often each time, up to once a minute");
  } else {
    Say("the board's directories are watched now");
  }
  reported_refusal_ = line;
}

void Watcher::Rewatch(SteadyClock::time_point now) {
  rewatch_at_.reset();
  bool had_missing = !watch_.complete();
  if (watch_.Rewatch() && had_missing) {
    // Back: whatever happened meanwhile is found by reading everything again.
    catch_up_->EverythingChanged();
    settle_end_ = now + settle_;
  }
  SayRefusal();
}

void Watcher::Reload() {
  Configuration config;
  ConfigurationFile config_file;
  try {
    config = ReadConfiguration(context_, config_file);
  } catch (const Failure& failure) {
    TellFailure(err_, failure, config_file, context_.caller_directory, "; going on as before");
    return;
  }
  bool moved = config.last_read_directory != config_.last_read_directory ||
               config.conference_directory != config_.conference_directory;
  config_ = std::move(config);
  config_file_ = std::move(config_file);
  if (!moved) return;
  // Another board, or the same one by another way: everything is read again.
  catch_up_ = std::make_unique<CatchUp>(config_.conference_directory, config_.last_read_directory);
  watch_.Watch(config_.last_read_directory, config_.conference_directory);
  settle_end_ = SteadyClock::now() + settle_;
  SayWatching();
  SayRefusal();
}

void Watcher::TakeEvents(const DirectoryEvents& events) {
  // A directory gone is looked at by a catch-up too, which says what it found.
  if (events.lost || events.gone) catch_up_->EverythingChanged();
  if (events.conference_file) catch_up_->ConferenceFileChanged();
  for (int conference : events.last_read_conferences) catch_up_->LastReadFileChanged(conference);
  // Each new change starts the wait afresh: with 5 seconds, changes at 0 and 3 lead to one
  // catch-up at 8.
  if (events.any()) settle_end_ = SteadyClock::now() + settle_;
}

int Watcher::WaitTimeout() const {
  std::optional<SteadyClock::time_point> next = settle_end_;
  if (rewatch_at_ && (!next || *rewatch_at_ < *next)) next = rewatch_at_;
  if (!next) return -1;
  auto left = std::chrono::duration_cast<std::chrono::duration<double, std::milli>>(
      *next - SteadyClock::now());
  return static_cast<int>(std::max(0.0, std::ceil(left.count())));
}

int Watcher::Run() {
  // Watched before the first catch-up, so that a change during it is not missed. A directory
  // missing is waited for, but one the system refuses now would be refused until the sysop acts:
  // a watcher that says it watches must be able to.
  watch_.Watch(config_.last_read_directory, config_.conference_directory);
  if (watch_.refusal() != nullptr) throw *watch_.refusal();
  CatchUpOrRetry();
  SayWatching();
  while (true) {
    if (!watch_.complete() && !rewatch_at_) {
      rewatch_at_ = SteadyClock::now() + std::chrono::seconds(watch_.retry_seconds());
    }
    watch_.Wait(signals_, WaitTimeout());

    SignalsSeen seen = signals_.Read();
    TakeEvents(watch_.Read());
    if (seen.reload) Reload();
    if (seen.stop) {
      if (settle_end_) RunCatchUp();
      return kExitDone;
    }
    const SteadyClock::time_point now = SteadyClock::now();
    if (rewatch_at_ && now >= *rewatch_at_) Rewatch(now);
    if (settle_end_ && now >= *settle_end_) {
      settle_end_.reset();
      CatchUpOrRetry();
    }
  }
}

int RunOnce(RunContext& context, const Configuration& config, const ConfigurationFile& config_file,
            std::ostream& out, std::ostream& err) {
  CatchUp catch_up(config.conference_directory, config.last_read_directory);
  CatchUpResult result = catch_up.Run(context);
  // As /ALL: a board without one last-read file is a failure, not a board of zeros.
  std::string first = LastReadFileName(config.last_read_directory, 1);
  if (result.state == BoardState::kNoLastReadFile) throw Failure(kFileNotFound, first);
  if (result.state == BoardState::kLastReadDirectoryMissing) throw Failure(kPathNotFound, first);
  if (result.state == BoardState::kConferenceDirectoryMissing) {
    throw Failure(kPathNotFound, HostFileName(config.conference_directory, kConferenceFile));
  }
  for (const Failure& failure : result.failures) {
    TellFailure(err, failure, config_file, context.caller_directory);
  }
  if (!result.replaced.empty()) {
    out << TimeStamp(context.clock) << " " << ReplacedLine(result) << std::endl;
  }
  return result.failures.empty() ? kExitDone : kExitFailed;
}

}  // namespace

int RunWatcher(RunContext& context, const WatchOptions& options, std::ostream& out,
               std::ostream& err, const WatchCalls* calls) {
  // The watcher's screen is never shown: a catch-up that waits for another run says so where
  // the watcher's other messages go.
  context.lock_notice = [&err](std::string_view line) {
    err << "zota-watch: " << line << std::endl;
  };
  ConfigurationFile config_file;
  try {
    Configuration config = ReadConfiguration(context, config_file);
    try {
      CheckSetUp(context);
    } catch (const Failure& failure) {
      err << "zota-watch: " << failure.ReportLine() << "\nzota-watch: the tallies are not set up "
          << "in " << context.caller_directory << "; run 'zota /S' there first" << std::endl;
      return kExitFailed;
    }
    if (options.once) return RunOnce(context, config, config_file, out, err);
    Watcher watcher(context, options, std::move(config), std::move(config_file), out, err, calls);
    return watcher.Run();
  } catch (const WatchRefused& refusal) {
    err << "zota-watch: " << refusal.line() << std::endl;
    return kExitFailed;
  } catch (const Failure& failure) {
    TellFailure(err, failure, config_file, context.caller_directory);
    return kExitFailed;
  } catch (const std::bad_alloc&) {
    err << "zota-watch: " << Failure(kOutOfMemory).ReportLine() << std::endl;
    return kExitFailed;
  }
}

}  // namespace zota
