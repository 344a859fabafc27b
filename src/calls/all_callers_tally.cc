#include "calls/all_callers_tally.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/colors.h"
#include "host/host_file.h"
#include "platform/failure.h"
#include "store/run_lock.h"
#include "store/tally_file_name.h"
#include "store/tally_line.h"
#include "store/tally_rewrite.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

// Conferences below this number keep their last-read file open for the whole run; a line
// naming another (only a damaged file has one) opens its file for that line alone.
constexpr std::int32_t kCachedConferences = 65536;

// The last-read files, each opened once, by conference number.
class LastReadFiles {
 public:
  LastReadFiles(FileSystem& files, const std::string& directory)
      : files_(files), directory_(directory) {}

  std::int32_t Pointer(std::int32_t conference, std::int64_t user) {
    if (conference < 0 || conference >= kCachedConferences) return Open(conference).ReadInt32(user);
    if (static_cast<std::size_t>(conference) >= open_.size()) open_.resize(conference + 1);
    std::unique_ptr<HostFile>& file = open_[conference];
    if (file == nullptr) file = std::make_unique<HostFile>(Open(conference));
    return file->ReadInt32(user);
  }

 private:
  HostFile Open(std::int32_t conference) {
    return OpenLastReadFile(files_, LastReadFileName(directory_, conference));
  }

  FileSystem& files_;
  const std::string& directory_;
  std::vector<std::unique_ptr<HostFile>> open_;
};

// Each line's current pointer becomes the user's present pointer in its conference; the start
// pointer is written again from its value.
class AllCallersRewrite : public TallyRewrite {
 public:
  AllCallersRewrite(Screen& screen, FileSystem& files, const std::string& last_read_directory)
      : screen_(screen), last_read_(files, last_read_directory) {}

  void Announce(std::string_view name) override {
    screen_.Print("Reading ");
    screen_.Print(name);
  }
  void TakeApart(const TallyLineParts& line, const std::string& file,
                 TallyLineValues& values) const override {
    values.conference = TallyValue(line.Conference(), file);
    values.start = TallyValue(line.Start(), file);
  }
  std::int32_t FileUser(const std::string& name, const std::string& file) const override {
    try {
      return ToInteger16(UserNumberOfTallyFile(name));
    } catch (const Failure& failure) {
      throw Failure(failure.code(), file);
    }
  }
  void NewPointers(TallyLineValues& values, std::int32_t user) override {
    values.current = last_read_.Pointer(values.conference, user);
  }
  void Finished(const std::string&) override {
    int background = screen_.background();
    screen_.SetColor(kUpdatedText, background);
    screen_.Locate(screen_.row(), 25);
    screen_.Print(" Updated!");
    screen_.NewLine();
    screen_.SetColor(kOrdinaryText, background);
  }

 private:
  Screen& screen_;
  LastReadFiles last_read_;
};

}  // namespace

int RunAllCallersTally(RunContext& context, const std::string& conference_directory,
                       const std::string& last_read_directory) {
  std::unique_ptr<FileLock> lock = TakeRunLock(context, LockMode::kExclusive);
  // A last-read directory without the board's last-read files would set every current pointer
  // to 0: the run stops before it changes anything.
  std::int64_t conferences = ConferenceCount(context.files, conference_directory);
  if (conferences > 0) RequireLastReadFiles(context.files, last_read_directory, conferences);
  AllCallersRewrite rewrite(context.screen, context.files, last_read_directory);
  RewriteEveryTallyFile(context, rewrite);
  lock.reset();  // not held through the pause
  Screen& screen = context.screen;
  screen.Print("ALL DONE!");
  screen.NewLine();
  screen.Flush();
  context.keyboard.Pause(2);
  screen.ResetWindow();
  screen.ClearWindow();
  return 0;
}

}  // namespace zota
