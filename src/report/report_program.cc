#include "report/report_program.h"

#include <new>

#include "console/screen.h"
#include "context/run_context.h"
#include "driver/configuration.h"
#include "driver/setting_hint.h"
#include "platform/exit_status.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "report/bulletin.h"
#include "report/csv_report.h"
#include "report/html_page.h"
#include "report/json_report.h"
#include "report/report_figures.h"
#include "report/report_options.h"
#include "report/report_output.h"

namespace zota {

namespace {

constexpr std::string_view kVersion = "zota-report " ZOTA_VERSION "\n";

std::string FromDirectory(const std::string& directory, const std::string& name) {
  if (name.starts_with('/')) return name;
  return directory + "/" + name;
}

std::string WriteReport(const ReportFigures& figures, const ReportOptions& options) {
  switch (options.format) {
    case ReportFormat::kAnsi:
      return WriteBulletin(figures, BulletinStyle::kAnsi);
    case ReportFormat::kAscii:
      return WriteBulletin(figures, BulletinStyle::kAscii);
    case ReportFormat::kCsv:
      return WriteCsvReport(figures, options.table.value_or(ReportTable::kConferences));
    case ReportFormat::kJson:
      return WriteJsonReport(figures, options.table);
    case ReportFormat::kHtml:
      return WriteHtmlPage(figures);
  }
  return {};
}

// `config_file` keeps what was read of ZOTA.CFG, for the hint after a failure.
void Report(FileSystem& files, Clock& clock, Threads& threads, const std::string& current_directory,
            const std::string& caller_directory, const ReportOptions& options,
            ConfigurationFile& config_file, ReportResult& result) {
  // The report shows nothing on a screen and asks nothing; the shared steps take a run context.
  Screen screen;
  NoKeyboard keyboard;
  RunContext context{files, screen, keyboard, clock, threads, caller_directory};
  Configuration config = ReadConfiguration(context, config_file);
  std::string report = WriteReport(GatherReportFigures(context, config, options), options);
  if (options.output.empty()) {
    result.standard_output = std::move(report);
  } else {
    WriteReportFile(files, FromDirectory(current_directory, options.output), report);
  }
}

}  // namespace

std::string ErrorMessageLine(std::string_view message) {
  return "zota-report: " + std::string(message) + "\n";
}

ReportResult RunReport(FileSystem& files, Clock& clock, Threads& threads,
                       const std::string& current_directory,
                       const std::vector<std::string>& arguments) {
  ReportResult result;
  ReportOptions options;
  try {
    options = ParseReportOptions(arguments);
  } catch (const UsageError& error) {
    result.exit_code = kExitBadCommandLine;
    result.standard_error = ErrorMessageLine(error.what());
    result.standard_error += kReportUsage;
    return result;
  }
  if (options.help) {
    result.standard_output = std::string(kReportUsage) + std::string(kReportHelp);
    return result;
  }
  if (options.version) {
    result.standard_output = kVersion;
    return result;
  }
  const std::string caller_directory = options.directory.empty()
                                           ? current_directory
                                           : FromDirectory(current_directory, options.directory);
  ConfigurationFile config_file;
  try {
    try {
      Report(files, clock, threads, current_directory, caller_directory, options, config_file,
             result);
    } catch (const std::bad_alloc&) {
      throw Failure(kOutOfMemory);
    }
  } catch (const Failure& failure) {
    result.exit_code = kExitFailed;
    result.standard_output.clear();
    result.standard_error = ErrorMessageLine(failure.ReportLine());
    if (auto hint = FindSettingHint(failure, config_file, caller_directory)) {
      result.standard_error += ErrorMessageLine(hint->Line());
    }
  }
  return result;
}

}  // namespace zota
