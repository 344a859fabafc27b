#include "report/report_output.h"

#include "platform/failure.h"

namespace zota {

std::string WorkingNameOf(const std::string& name) { return name + ".WRK"; }

void WriteReportFile(FileSystem& files, const std::string& name, std::string_view content) {
  const std::string working = WorkingNameOf(name);
  std::unique_ptr<WritableFile> file;
  try {
    // Made anew, never emptied in place, so that nothing is written through another name of a
    // file found there; with the mode and owner of the file it replaces, which a web server
    // may be reading.
    file = files.CreateReplacement(working, name);
    file->Append(content);
    file->Sync();
    file->Close();
    files.Replace(working, name);
  } catch (const Failure&) {
    try {
      if (file != nullptr) {
        file->Close();
        files.Delete(working);
      }
    } catch (const Failure&) {
      // The failure that stopped the writing is the one to report.
    }
    throw;
  }
}

}  // namespace zota
