// zota-report: the command line read, the figures gathered, the report written.
#ifndef ZOTA_REPORT_REPORT_PROGRAM_H_
#define ZOTA_REPORT_REPORT_PROGRAM_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/threads.h"

namespace zota {

// What a run leaves for the process to write, once it is over.
struct ReportResult {
  int exit_code = 0;
  std::string standard_output;
  std::string standard_error;
};

// A line for standard error: the program's name first, so that a log gathering the output of
// several programs tells whose line it is.
std::string ErrorMessageLine(std::string_view message);

// One whole run with the arguments after the program's name, started in `current_directory`
// (an absolute path; relative names of --dir and --output are taken from it). Exit code 0; 2
// for a bad command line (what is wrong and the usage on standard error); 255 for a failure,
// whose report line is on standard error after the program's name (with the line naming the
// setting of ZOTA.CFG its name came from, where it did), with no output written.
ReportResult RunReport(FileSystem& files, Clock& clock, Threads& threads,
                       const std::string& current_directory,
                       const std::vector<std::string>& arguments);

}  // namespace zota

#endif  // ZOTA_REPORT_REPORT_PROGRAM_H_
