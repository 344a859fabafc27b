#include "calls/tally_merge.h"

#include <cmath>

#include "store/tally_line.h"

namespace zota {

bool TallyMerge::TakeLine() {
  if (has_pending_) return true;
  if (old_tally_.AtEndOfFile()) return false;
  // A view, not a copy: a log-off reads every line of the old tally, the watcher every line of
  // thousands. NUL bytes never reach a line's text (the line reader's rule).
  pending_ = old_tally_.ReadLineView();
  if (pending_.find('\0') != std::string_view::npos) {
    without_nuls_.assign(pending_);
    std::erase(without_nuls_, '\0');
    pending_ = without_nuls_;
  }
  has_pending_ = true;
  TallyLineParts parts = SplitTallyLine(pending_);
  pending_conference_ = std::nearbyint(parts.Conference());
  pending_has_semicolon_ = parts.complete() || pending_.find(';') != std::string_view::npos;
  return true;
}

void TallyMerge::Add(int conference, std::int32_t pointer) {
  while (TakeLine() && pending_conference_ < conference) has_pending_ = false;
  if (has_pending_ && pending_conference_ == conference) {
    if (pending_has_semicolon_) {
      AppendWithCurrentPointer(new_tally_, pending_, pointer);
    }
    has_pending_ = false;
    return;
  }
  AppendNewTallyLine(new_tally_, conference, pointer, pointer);
}

void TallyMerge::Keep(int conference) {
  while (TakeLine() && pending_conference_ < conference) has_pending_ = false;
  if (has_pending_ && pending_conference_ == conference) {
    new_tally_.append(pending_);
    new_tally_ += "\r\n";
    has_pending_ = false;
  }
}

}  // namespace zota
