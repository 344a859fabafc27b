// Rewriting every tally file, line by line, so that a kill at any moment leaves each user's
// tally whole under one of its names and a second run finishes the job.
#ifndef ZOTA_STORE_TALLY_REWRITE_H_
#define ZOTA_STORE_TALLY_REWRITE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "context/run_context.h"
#include "store/tally_line.h"

namespace zota {

// The numbers of a line with pointers that a walk works with, as 32-bit integers: read from
// the line, then made the line's new ones.
struct TallyLineValues {
  std::int32_t conference = 0;
  std::int32_t start = 0;
  std::int32_t current = 0;
};

// What a walk does with each tally file: its screen lines and its new lines. A line with
// pointers keeps its text up to the ":" and gets its two pointers written anew from the values
// NewPointers leaves; a line without them is written back unchanged by the walk itself.
class TallyRewrite {
 public:
  virtual ~TallyRewrite() = default;
  // Before each tally file is written; once more with the empty name when none is left.
  virtual void Announce(std::string_view name) = 0;
  // On a worker, for a line that only the general reading takes apart (a line of the
  // plain form, store/tally_line.h, gives all three values at once): the values NewPointers
  // needs, as TallyValue gives them, naming `file` in a failure. Touches nothing of the
  // rewrite's own.
  virtual void TakeApart(const TallyLineParts& line, const std::string& file,
                         TallyLineValues& values) const = 0;
  // On the run's thread, in the order of the files, before a file is read: what NewPointers
  // is to know of the file, from `name` as listed (ZOTA7.DAT); `file`, as formed with the
  // caller directory, is for failures.
  virtual std::int32_t FileUser(const std::string& /*name*/, const std::string& /*file*/) const {
    return 0;
  }
  // On the run's thread, line by line in the order of the files: makes `values` the new start
  // and current pointers of a line of the tally of `user` (as FileUser gave it).
  virtual void NewPointers(TallyLineValues& values, std::int32_t user) = 0;
  // After the new content of a file is written.
  virtual void Finished(const std::string& name) = 0;
};

// For a run that holds the run lock exclusive. Lists ZOTA*.DAT and ZOTA*.TMP once and refuses
// two spellings of one name (RefuseCaseTwins) before anything changes; removes working files a
// killed run left, takes back the tallies it left set aside, and rewrites each
// ZOTA*.DAT in the order listed, whatever its spelling; the new tally takes the name in capitals.
// Files are read a few ahead and taken apart and written anew on the run's workers
// (platform/ordered_pipeline.h), and a failure met ahead is raised in its file's turn. The new
// content is built in memory and written with one write under ZOTAn.WRK, and a batch of them is
// set aside by the tally file protocol (store/tally_file_name.h;
// WorkingBatch::PutInPlaceAsSetAside). Ends by giving every ZOTA*.TMP its .DAT name back and making
// the caller directory durable. Failures of file steps are raised; a second run after one, or
// after a power cut, finishes the job.
void RewriteEveryTallyFile(RunContext& context, TallyRewrite& rewrite);

// A pointer (or conference number) read from a tally line as a 32-bit integer: Failure 6
// (kOverflow) naming the tally file when the value does not fit.
std::int32_t TallyValue(double value, const std::string& file_name);

}  // namespace zota

#endif  // ZOTA_STORE_TALLY_REWRITE_H_
