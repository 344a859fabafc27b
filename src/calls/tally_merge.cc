#include "calls/tally_merge.h"

#include <cmath>

#include "store/tally_line.h"
#include "textio/line_scanner.h"

namespace zota {

TallyMerge::TallyMerge(std::string_view old_tally, std::string& new_tally)
    : old_tally_(UpToEndOfFileMark(old_tally)), new_tally_(new_tally) {
  new_tally_.clear();
}

bool TallyMerge::TakeLine() {
  if (has_pending_) return true;
  if (position_ >= old_tally_.size()) return false;
  // A view, not a copy: a log-off reads every line of the old tally, the watcher every line of
  // thousands. Nearly every line is of the plain form, taken apart here in one step.
  const char* at = old_tally_.data() + position_;
  PlainTallyLine plain;
  std::size_t length = 0;
  if (ReadPlainTallyLine(at, old_tally_.data() + old_tally_.size(), plain, length)) {
    pending_ = old_tally_.substr(position_, length);
    position_ = static_cast<std::size_t>(at - old_tally_.data());
    has_pending_ = true;
    pending_conference_ = plain.conference;
    pending_has_semicolon_ = true;
    return true;
  }
  const LineSpan span = LineAt(old_tally_, position_);
  pending_ = old_tally_.substr(position_, span.length);
  position_ = span.next;
  // NUL bytes never reach a line's text (the line reader's rule).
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

void TallyMerge::KeepThrough(int first, int last) {
  // Keep(c) drops the lines below c and carries the one of c; the conferences of the lines are
  // whole numbers, so each line met at or above the next c is the one some later c carries.
  // No line is read past the one of `last`, as Keep(last) reads none.
  double next = first;
  while (next <= last && TakeLine()) {
    if (pending_conference_ < next) {
      has_pending_ = false;
      continue;
    }
    // A line past `last`, or one whose number is none (NaN), waits as the pending line.
    if (!(pending_conference_ <= last)) return;
    new_tally_.append(pending_);
    new_tally_ += "\r\n";
    has_pending_ = false;
    next = pending_conference_ + 1;
  }
}

}  // namespace zota
