// New tally files written under their working names and made durable together: one wait on the
// disk for a batch of files in place of one for each.
#ifndef ZOTA_STORE_WORKING_BATCH_H_
#define ZOTA_STORE_WORKING_BATCH_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/run_context.h"

namespace zota {

// A batch is full at this many bytes or files: what a failed run can leave on a full disk, and
// what each wait on the disk covers.
constexpr std::size_t kBatchBytes = std::size_t{32} * 1024 * 1024;
constexpr std::size_t kBatchFiles = 2048;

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
  // The names the batch holds new content for, in the order written.
  const std::vector<std::string>& names() const { return names_; }

  // Makes every working file of the batch durable (one sync of the file system).
  void MakeDurable();
  // Starts a new batch, once the files of this one are in place.
  void Clear();
  // After a failure: deletes the working files of the batch as far as it can, so that a full
  // disk gets their space back; raises nothing.
  void Abandon();

 private:
  RunContext& context_;
  std::vector<std::string> names_;
  std::size_t bytes_ = 0;
};

}  // namespace zota

#endif  // ZOTA_STORE_WORKING_BATCH_H_
