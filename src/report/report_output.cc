#include "report/report_output.h"

#include "platform/failure.h"

namespace zota {

std::string WorkingNameOf(const std::string& name) { return name + ".WRK"; }

void WriteReportFile(FileSystem& files, const std::string& name, std::string_view content) {
  const std::string working = WorkingNameOf(name);
  std::unique_ptr<WritableFile> file = files.CreateFile(working);
  try {
    file->Append(content);
    file->Sync();
    file->Close();
    files.Replace(working, name);
  } catch (const Failure&) {
    try {
      file->Close();
      files.Delete(working);
    } catch (const Failure&) {
      // The failure that stopped the writing is the one to report.
    }
    throw;
  }
}

}  // namespace zota
