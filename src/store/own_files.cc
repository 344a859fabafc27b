#include "store/own_files.h"

#include "textio/date_number.h"
#include "textio/printed_number.h"
#include "textio/text_reader.h"

namespace zota {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

void WriteResetDate(RunContext& context) {
  std::string content = NumberToPrintedText(CurrentDateNumber(context.clock));
  content += kLineEnd;
  const std::string working = context.OwnFile(kResetDateWorkingFile);
  const std::string name = context.OwnFile(kResetDateFile);
  auto file = context.files.CreateReplacement(working, name);
  file->Append(content);
  file->Sync();
  file->Close();
  context.files.Replace(working, name);
  context.files.SyncDirectory(context.caller_directory);
}

bool ResetDateExists(RunContext& context) {
  return context.files.FileExists(context.OwnFile(kResetDateFile), Spellings::kAll, Links::kRefuse);
}

double ReadResetDate(RunContext& context) {
  const std::string name = context.OwnFile(kResetDateFile);
  TextReader reader(context.files.ReadFile(name, Links::kRefuse), name);
  return reader.ReadItem(ItemKind::kDouble).number;
}

void AppendErrorLog(RunContext& context, std::int32_t user, std::string_view last_read_suffix,
                    int failure_code) {
  std::string lines = "Date:";
  lines += FormatDate(CurrentDateNumber(context.clock), "mmm dd,yy");
  lines += kLineEnd;
  lines += "User number:";
  AppendPrintedNumber(lines, user);
  lines += kLineEnd;
  lines += "LMR File: ";
  lines += last_read_suffix;
  lines += kLineEnd;
  lines += "Error number:";
  AppendPrintedNumber(lines, failure_code);
  lines += kLineEnd;
  // One write of all four lines, so that runs on other nodes never interleave within them, made
  // durable; one that fails or is cut off leaves the entries before it as they were.
  context.files.AppendWhole(context.OwnFile(kErrorLogFile), lines, Links::kRefuse);
}

}  // namespace zota
