// New tally files written under their working names, made durable together (one wait on the
// disk for a batch of files in place of one for each) and put in place, in either of the two
// ways of the tally file protocol (store/tally_file_name.h).
#ifndef ZOTA_STORE_WORKING_BATCH_H_
#define ZOTA_STORE_WORKING_BATCH_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "context/run_context.h"

namespace zota {

// A batch is full at this many bytes or files: what a failed run can leave on a full disk, and
// what each wait on the disk covers.
constexpr std::size_t kBatchBytes = std::size_t{32} * 1024 * 1024;
constexpr std::size_t kBatchFiles = 2048;

// Old tallies whose names are spelled otherwise than ZOTA spells them (Zota7.Dat), by the name
// in capitals. Mostly empty.
using OtherSpellings = std::unordered_map<std::string, std::string>;

// The working name of the new content of `name` (ZOTA7.DAT, or Zota7.Dat as a directory spells
// it): ZOTA7.WRK, in capitals as every name ZOTA makes for itself.
std::string WorkingName(std::string_view name);

class WorkingBatch {
 public:
  explicit WorkingBatch(RunContext& context) : context_(context) {}

  // Writes `content` as the new content of `name` (ZOTA7.DAT) under its working name
  // (WorkingName), created afresh (with `attributes`, those of the file it replaces, when
  // given), and starts writing it to the disk.
  void Write(const std::string& name, std::string_view content,
             const std::optional<FileAttributes>& attributes = std::nullopt);
  // Appends to the working file that Write made for `name`.
  void Append(const std::string& name, std::string_view content);

  bool empty() const { return names_.empty(); }
  bool Full() const { return bytes_ >= kBatchBytes || names_.size() >= kBatchFiles; }

  // The two ways the batch's new tallies take their place, each once the whole batch is durable
  // (one sync of the file system), and each leaving the batch empty for the next files.
  //
  // Setup's: each new tally replaces the user's old one, if any, in one rename, under the name
  // the old one has (`spellings`, else the new tally's own), so that each user has one tally
  // file, the old or the new, at any moment.
  void PutInPlaceOfTallies(const OtherSpellings& spellings);
  // The walks': each new tally takes its set-aside name ZOTAn.TMP, in capitals (over a .TMP that
  // a stopped walk left beside its .DAT: an older tally, or this same rewrite), and only then is
  // its .DAT deleted, as it stands. The walk gives the set-aside tallies their .DAT names back at
  // its end.
  void PutInPlaceAsSetAside();
  // After a failure: deletes the working files of the batch as far as it can, so that a full
  // disk gets their space back; raises nothing.
  void Abandon();

 private:
  // Makes every working file of the batch durable.
  void MakeDurable();
  // Starts a new batch, once the files of this one are in place.
  void Clear();

  RunContext& context_;
  std::vector<std::string> names_;
  std::size_t bytes_ = 0;
};

}  // namespace zota

#endif  // ZOTA_STORE_WORKING_BATCH_H_
