// An output file of zota-report, put in place whole so that a board never shows half of one.
#ifndef ZOTA_REPORT_REPORT_OUTPUT_H_
#define ZOTA_REPORT_REPORT_OUTPUT_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zota {

// The working name of an output file: its name with ".WRK" added. It ends neither in .DAT nor
// in .TMP, so no walk of the tally store takes it for a tally.
std::string WorkingNameOf(const std::string& name);

// Writes `content` under the working name (made anew, with the attributes of `name`), syncs it
// and renames it over `name` in one step. A failure removes the working file again and leaves
// `name` as it was; it is raised.
void WriteReportFile(FileSystem& files, const std::string& name, std::string_view content);

}  // namespace zota

#endif  // ZOTA_REPORT_REPORT_OUTPUT_H_
