#include "store/working_batch.h"

#include <memory>
#include <utility>

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "store/tally_file_name.h"

namespace zota {

namespace {

void WriteWorkingFile(std::unique_ptr<WritableFile> file, std::string_view content) {
  file->Append(content);
  // The disk starts on it now, while the next files are made, so that the sync at the end of
  // the batch finds little left to wait for.
  file->StartWriteBack();
  file->Close();
}

}  // namespace

std::string WorkingName(std::string_view name) { return ToUpperAscii(WithExtension(name, ".WRK")); }

void WorkingBatch::Write(const std::string& name, std::string_view content,
                         const std::optional<FileAttributes>& attributes) {
  // Listed before it exists: a failure half-way leaves no working file that Abandon misses.
  names_.push_back(name);
  bytes_ += content.size();
  std::unique_ptr<WritableFile> file =
      context_.files.CreateNewFile(context_.OwnFile(WorkingName(name)));
  // Before the batch is synced, so that the file reaches the disk with them.
  if (attributes) file->TakeAttributes(*attributes);
  WriteWorkingFile(std::move(file), content);
}

void WorkingBatch::Append(const std::string& name, std::string_view content) {
  bytes_ += content.size();
  WriteWorkingFile(context_.files.AppendFile(context_.OwnFile(WorkingName(name)), Links::kRefuse),
                   content);
}

void WorkingBatch::PutInPlaceOfTallies(const OtherSpellings& spellings) {
  if (empty()) return;
  MakeDurable();
  for (const std::string& name : names_) {
    auto spelled = spellings.find(name);
    context_.files.Replace(context_.OwnFile(WorkingName(name)),
                           context_.OwnFile(spelled == spellings.end() ? name : spelled->second));
  }
  Clear();
}

void WorkingBatch::PutInPlaceAsSetAside() {
  if (empty()) return;
  MakeDurable();
  for (const std::string& name : names_) {
    context_.files.Replace(context_.OwnFile(WorkingName(name)),
                           context_.OwnFile(ToUpperAscii(WithExtension(name, ".TMP"))));
    context_.files.Delete(context_.OwnFile(name));
  }
  Clear();
}

void WorkingBatch::MakeDurable() { context_.files.SyncFileSystem(context_.caller_directory); }

void WorkingBatch::Clear() {
  names_.clear();
  bytes_ = 0;
}

void WorkingBatch::Abandon() {
  for (const std::string& name : names_) {
    const std::string working = context_.OwnFile(WorkingName(name));
    try {
      if (context_.files.FileExists(working, Spellings::kCommon, Links::kRefuse))
        context_.files.Delete(working);
    } catch (const Failure&) {
      // Left for the next run's removal of stale working files.
    }
  }
  Clear();
}

}  // namespace zota
