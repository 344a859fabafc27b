// The log-off's merge of an old tally of any bytes with the present pointers, and the watcher's
// range of conferences kept at once, against the merge rule carried out step by step on the old
// tally's lines.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calls/tally_merge.h"
#include "fuzz/fuzz_support.h"
#include "textio/printed_number.h"
#include "textio/text_reader.h"
#include "textio/text_to_number.h"

namespace zota {
namespace {

// The old tally's lines as line reads return them.
std::vector<std::string> Lines(const std::string& content) {
  TextReader reader(content, "old");
  std::vector<std::string> lines;
  while (!reader.AtEndOfFile()) lines.push_back(reader.ReadLine());
  return lines;
}

double ConferenceOf(const std::string& line) {
  return std::nearbyint(TextToNumber(std::string_view(line).substr(0, line.find(':'))));
}

// The merge rule: lines of lower conferences dropped, the line of the conference carried up to
// its first ";" with the new pointer (none when it has no ";"), else a new line; a line of a
// later conference waits.
class ReferenceMerge {
 public:
  explicit ReferenceMerge(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  void Add(int conference, std::int32_t pointer) {
    while (Take() && conference_ < conference) pending_.reset();
    if (pending_ && conference_ == conference) {
      const std::size_t semicolon = pending_->find(';');
      if (semicolon != std::string::npos) {
        out_ += pending_->substr(0, semicolon) + ";" + NumberToPrintedText(pointer) + "\r\n";
      }
      pending_.reset();
      return;
    }
    out_ += std::to_string(conference) + ":" + NumberToPrintedText(pointer) + ";" +
            NumberToPrintedText(pointer) + "\r\n";
  }
  // The old line of the conference carried as it stands, lines of lower conferences dropped.
  void Keep(int conference) {
    while (Take() && conference_ < conference) pending_.reset();
    if (pending_ && conference_ == conference) {
      out_ += *pending_ + "\r\n";
      pending_.reset();
    }
  }
  const std::string& out() const { return out_; }

 private:
  bool Take() {
    if (pending_) return true;
    if (next_ == lines_.size()) return false;
    pending_ = lines_[next_++];
    conference_ = ConferenceOf(*pending_);
    return true;
  }

  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  std::optional<std::string> pending_;
  double conference_ = 0;
  std::string out_;
};

// Runs `add`; true when it raised Failure 6, the only failure a merge raises.
template <typename F>
bool Overflows(F&& add) {
  try {
    add();
    return false;
  } catch (const Failure& f) {
    ZOTA_FUZZ_CHECK(f.code() == kOverflow, f.ReportLine());
    return true;
  }
}

}  // namespace
}  // namespace zota

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zota;
  FuzzedDataProvider in(data, size);
  struct Step {
    int conference;
    std::int32_t pointer;
  };
  std::vector<Step> steps;
  int conference = 0;
  const int count = in.ConsumeIntegralInRange(0, 24);
  for (int i = 0; i < count; ++i) {
    conference += in.ConsumeIntegralInRange(1, 4);
    steps.push_back({conference, in.ConsumeIntegralInRange<std::int32_t>(1, INT32_MAX)});
  }
  // Then a range kept at once, against Keep conference by conference, and one more step.
  const int keep_first = conference + in.ConsumeIntegralInRange(1, 3);
  const int keep_last = keep_first + in.ConsumeIntegralInRange(-1, 40);
  const Step after{keep_last + in.ConsumeIntegralInRange(1, 4),
                   in.ConsumeIntegralInRange<std::int32_t>(1, INT32_MAX)};
  const std::string old = in.ConsumeRemainingBytesAsString();

  std::string merged;
  TallyMerge merge(old, merged);
  ReferenceMerge reference(Lines(old));
  for (const Step& step : steps) {
    const bool failed = Overflows([&] { merge.Add(step.conference, step.pointer); });
    const bool expected = Overflows([&] { reference.Add(step.conference, step.pointer); });
    ZOTA_FUZZ_CHECK(failed == expected, "overflow where the rule has one");
    if (failed) return 0;
  }
  const bool kept_failed = Overflows([&] { merge.KeepThrough(keep_first, keep_last); });
  const bool kept_expected = Overflows([&] {
    for (int c = keep_first; c <= keep_last; ++c) reference.Keep(c);
  });
  ZOTA_FUZZ_CHECK(kept_failed == kept_expected, "overflow where the rule has one");
  if (kept_failed) return 0;
  ZOTA_FUZZ_CHECK(merge.new_tally() == reference.out(), merge.new_tally());
  const bool failed = Overflows([&] { merge.Add(after.conference, after.pointer); });
  const bool expected = Overflows([&] { reference.Add(after.conference, after.pointer); });
  ZOTA_FUZZ_CHECK(failed == expected, "overflow where the rule has one");
  if (failed) return 0;
  ZOTA_FUZZ_CHECK(merge.new_tally() == reference.out(), merge.new_tally());
  return 0;
}
