#include "calls/tally_merge.h"

#include <cmath>

#include "store/tally_line.h"

namespace zota {

bool TallyMerge::TakeLine() {
  if (pending_) return true;
  if (old_tally_.AtEndOfFile()) return false;
  pending_ = old_tally_.ReadLine();
  pending_conference_ = std::nearbyint(SplitTallyLine(*pending_).Conference());
  return true;
}

void TallyMerge::Add(int conference, std::int32_t pointer) {
  while (TakeLine() && pending_conference_ < conference) pending_.reset();
  if (pending_ && pending_conference_ == conference) {
    if (pending_->find(';') != std::string::npos) {
      AppendWithCurrentPointer(new_tally_, *pending_, pointer);
    }
    pending_.reset();
    return;
  }
  AppendNewTallyLine(new_tally_, conference, pointer, pointer);
}

void TallyMerge::Keep(int conference) {
  while (TakeLine() && pending_conference_ < conference) pending_.reset();
  if (pending_ && pending_conference_ == conference) {
    new_tally_ += *pending_;
    new_tally_ += "\r\n";
    pending_.reset();
  }
}

}  // namespace zota
