// One user's new tally, merged conference by conference from the old tally and the present
// last-read pointers.
#ifndef ZOTA_CALLS_TALLY_MERGE_H_
#define ZOTA_CALLS_TALLY_MERGE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zota {

// The old tally is read forward once, by the lines of a text file (a Ctrl-Z ends it); a line
// read but not yet used waits as the pending line. The new tally gets at most one line per
// conference, in ascending order, so it stays small.
class TallyMerge {
 public:
  // `old_tally` is the old tally's content, which must outlive the merge. The new tally is made
  // in `new_tally`, emptied first: its room is kept for a caller that merges tally after tally.
  TallyMerge(std::string_view old_tally, std::string& new_tally);
  // The pending line is a view into the old tally.
  TallyMerge(const TallyMerge&) = delete;
  TallyMerge& operator=(const TallyMerge&) = delete;

  // The line of conference `conference`, whose present pointer is positive; conferences come
  // in ascending order. An old line for it keeps its text before the first ";" byte for byte
  // and takes `pointer` as its current pointer; an old line for it without a ";" gives no
  // line; without an old line a new one starts and ends at `pointer`. Old lines of lower
  // conferences are dropped. Failure 6 (kOverflow) for a conference number beyond any number.
  void Add(int conference, std::int32_t pointer);

  // The old line of conference `conference`, if there is one, carried over as it stands
  // (the line is kept, not updated); conferences come in ascending order, mixed with Add's.
  void Keep(int conference);

  // Keep(c) for every conference c from `first` to `last` in turn, in time that grows with the
  // old lines rather than with the conferences: for a range with no present pointer.
  void KeepThrough(int first, int last);

  // True when Keep(conference) would carry a line over; Keep may be left out otherwise.
  bool HasOldLine(int conference) {
    while (TakeLine() && pending_conference_ < conference) has_pending_ = false;
    return has_pending_ && pending_conference_ == conference;
  }

  // The new tally, CR LF after every line.
  const std::string& new_tally() const { return new_tally_; }

 private:
  // The pending line, else the next line of the old tally; false when none is left.
  bool TakeLine();

  std::string_view old_tally_;  // up to its Ctrl-Z
  std::size_t position_ = 0;    // where its next line starts
  bool has_pending_ = false;
  std::string_view pending_;  // into old_tally_, or into without_nuls_ for a line that had NULs
  bool pending_has_semicolon_ = false;
  std::string without_nuls_;
  double pending_conference_ = 0;
  std::string& new_tally_;
};

}  // namespace zota

#endif  // ZOTA_CALLS_TALLY_MERGE_H_
