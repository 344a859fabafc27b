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

// What a walk does with each tally file: its screen lines and its new lines.
class TallyRewrite {
 public:
  virtual ~TallyRewrite() = default;
  // Before each tally file; once more with the empty name when none is left.
  virtual void Announce(std::string_view name) = 0;
  // Before the lines of a file are rewritten: `name` as listed (ZOTA7.DAT), `file` as formed
  // with the caller directory (for failures).
  virtual void BeginFile(const std::string& /*name*/, const std::string& /*file*/) {}
  // Appends the new text of a line that carries pointers (a ":" followed by a ";"), CR LF
  // included. Lines without pointers are written back unchanged by the walk itself.
  virtual void RewriteLine(const TallyLineParts& line, std::string& out) = 0;
  // As RewriteLine for a line of the plain form (store/tally_line.h), already taken apart:
  // `text` is the line without its line end. The walks override it to skip the general reading.
  virtual void RewritePlainLine(const PlainTallyLine& /*fields*/, std::string_view text,
                                std::string& out) {
    RewriteLine(SplitTallyLine(text), out);
  }
  // After the new content of a file is in place.
  virtual void Finished(const std::string& name) = 0;
};

// For a run that holds the run lock exclusive. Removes working files a killed run left, takes
// back tallies it left under their temporary names, lists ZOTA*.DAT once and rewrites each in that
// order: the new content is built in memory and written with one write under ZOTAn.WRK (no walk
// matches it); a batch of them is made durable at once (store/working_batch.h), then each is
// renamed over ZOTAn.TMP, and only then is its ZOTAn.DAT deleted. Ends by giving every ZOTA*.TMP
// its .DAT name back and making the caller directory durable. Failures of file steps are
// raised; a second run after one, or after a power cut, finishes the job.
void RewriteEveryTallyFile(RunContext& context, TallyRewrite& rewrite);

// A pointer (or conference number) read from a tally line as a 32-bit integer: Failure 6
// (kOverflow) naming the tally file when the value does not fit.
std::int32_t TallyValue(double value, const std::string& file_name);

}  // namespace zota

#endif  // ZOTA_STORE_TALLY_REWRITE_H_
