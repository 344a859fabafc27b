#include "maint/reset.h"

#include <memory>
#include <string>
#include <string_view>

#include "store/own_files.h"
#include "store/run_lock.h"
#include "store/tally_line.h"
#include "store/tally_rewrite.h"

namespace zota {

namespace {

// Every line's start pointer becomes its current pointer; one screen line per file.
class ResetRewrite : public TallyRewrite {
 public:
  explicit ResetRewrite(Screen& screen) : screen_(screen) {}

  void Announce(std::string_view name) override {
    screen_.Print("Resetting ");
    screen_.Print(name);
    screen_.Print(".");
  }
  void TakeApart(const TallyLineParts& line, const std::string& file,
                 TallyLineValues& values) const override {
    values.current = TallyValue(line.Current(), file);
  }
  void NewPointers(TallyLineValues& values, std::int32_t) override {
    values.start = values.current;
  }
  void Finished(const std::string&) override {
    screen_.Print("DONE!");
    screen_.NewLine();
  }

 private:
  Screen& screen_;
};

}  // namespace

int ResetTallyFiles(RunContext& context) {
  std::unique_ptr<FileLock> lock = TakeRunLock(context, LockMode::kExclusive);
  // Asked first for what it refuses: a link in ZOTADATE's place, found only once every tally
  // was reset, would leave the new period without its date.
  ResetDateExists(context);
  ResetRewrite rewrite(context.screen);
  RewriteEveryTallyFile(context, rewrite);
  WriteResetDate(context);
  Screen& screen = context.screen;
  screen.Print("Completed!");
  screen.NewLine();
  screen.ResetWindow();
  screen.ClearWindow();
  return 0;
}

}  // namespace zota
