/*
 * Carries out one run from arguments to a ReportResult, printing nothing itself. RunReport parses
 * the options and answers a bad command line, --help and --version before any file is touched.
 * Otherwise Report reads the configuration and then archives the period, or builds the current or
 * the history report as one string for standard output or a file. Failures below end in
 * RunReport's outer handler, which sets the exit code, drops the output and adds its lines to
 * standard error.
 */
#include "report/report_program.h"

#include <new>

#include "console/screen.h"
#include "context/run_context.h"
#include "driver/configuration.h"
#include "driver/setting_hint.h"
#include "platform/exit_status.h"
#include "platform/failure.h"
#include "platform/keyboard.h"
#include "platform/system_file_system.h"
#include "report/archive.h"
#include "report/bulletin.h"
#include "report/csv_report.h"
#include "report/explained_failure.h"
#include "report/history_bulletin.h"
#include "report/history_csv.h"
#include "report/history_figures.h"
#include "report/history_json.h"
#include "report/history_page.h"
#include "report/html_page.h"
#include "report/json_report.h"
#include "report/report_figures.h"
#include "report/report_options.h"
#include "report/report_output.h"
#include "report/sqlite_database.h"

namespace zota {

namespace {

constexpr std::string_view kVersion = "zota-report " ZOTA_VERSION "\n";

// Joins without tidying the path: "../node" from "/a/b" gives "/a/b/../node", left for the file
// system to resolve.
std::string FromDirectory(const std::string& directory, const std::string& name) {
  if (IsAbsolutePath(name)) return name;
  return directory + "/" + name;
}

std::string WriteReport(const ReportFigures& figures, const ReportOptions& options) {
  switch (options.format) {
    case ReportFormat::kAnsi:
      return WriteBulletin(figures, BulletinStyle::kAnsi);
    case ReportFormat::kAscii:
      return WriteBulletin(figures, BulletinStyle::kAscii);
    case ReportFormat::kCsv:
      // A csv report holds one list, so an unset table must become a definite choice here, while
      // json gets the optional itself and can write both.
      return WriteCsvReport(figures, options.table.value_or(ReportTable::kConferences));
    case ReportFormat::kJson:
      return WriteJsonReport(figures, options.table);
    case ReportFormat::kHtml:
      return WriteHtmlPage(figures);
  }
  // Reached only by a value outside the enumeration; every format returns above.
  return {};
}

std::string WriteHistory(const History& history, const ReportOptions& options) {
  const int top = HistoryTop(options);
  switch (options.format) {
    case ReportFormat::kAnsi:
      return WriteHistoryBulletin(history, top, BulletinStyle::kAnsi);
    case ReportFormat::kAscii:
      return WriteHistoryBulletin(history, top, BulletinStyle::kAscii);
    case ReportFormat::kCsv:
      return WriteHistoryCsv(history, top, options.table);
    case ReportFormat::kJson:
      return WriteHistoryJson(history, top, options.table);
    case ReportFormat::kHtml:
      return WriteHistoryPage(history, top);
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
  // The context holds `result` by reference through lock_notice, so it must not outlive this call.
  RunContext context{files, screen, keyboard, clock, threads, caller_directory};
  // Said when it is done, before the rest of what goes to standard error.
  context.lock_notice = [&](std::string_view line) {
    result.standard_error += ErrorMessageLine(line);
  };
  Configuration config = ReadConfiguration(context, config_file);
  // Archiving ends the run here, so format, history and output have no part in it.
  if (!options.archive.empty()) {
    result.standard_output = ArchivePeriod(
        context, config, FromDirectory(current_directory, options.archive), options.archive);
    return;
  }
  // The whole report is in memory before anything is written, so a failure while gathering leaves
  // an existing output file as it was.
  std::string report =
      options.history.empty()
          ? WriteReport(GatherReportFigures(context, config, options), options)
          : WriteHistory(GatherHistory(context, config, options,
                                       FromDirectory(current_directory, options.history)),
                         options);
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
  // A relative --dir is taken from the starting directory, and so are --output, --history and
  // --archive, not from the caller directory.
  const std::string caller_directory = options.directory.empty()
                                           ? current_directory
                                           : FromDirectory(current_directory, options.directory);
  // Declared outside the try, so that the handler can still use what Report had read when it
  // failed.
  ConfigurationFile config_file;
  try {
    // The inner try turns lack of memory into a Failure, so that it leaves through the same
    // handler as the others.
    try {
      Report(files, clock, threads, current_directory, caller_directory, options, config_file,
             result);
    } catch (const std::bad_alloc&) {
      throw Failure(kOutOfMemory);
    }
  } catch (const Failure& failure) {
    result.exit_code = kExitFailed;
    result.standard_output.clear();
    // Appended, not assigned: a lock notice may already stand there and has to come first.
    result.standard_error += ErrorMessageLine(failure.ReportLine());
    if (const auto* explained = dynamic_cast<const ExplainedFailure*>(&failure)) {
      result.standard_error += ErrorMessageLine(explained->explanation());
    }
    if (auto hint = FindSettingHint(failure, config_file, caller_directory)) {
      result.standard_error += ErrorMessageLine(hint->Line());
    }
  }
  return result;
}

}  // namespace zota
