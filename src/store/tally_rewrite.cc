#include "store/tally_rewrite.h"

#include <memory>

#include "platform/failure.h"
#include "store/tally_file_name.h"
#include "store/tally_walk.h"
#include "textio/text_reader.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

// NUL bytes never reach a line's text (the line reader's rule).
std::string_view WithoutNuls(std::string_view line, std::string& scratch) {
  if (line.find('\0') == std::string_view::npos) return line;
  scratch.clear();
  for (char c : line) {
    if (c != '\0') scratch += c;
  }
  return scratch;
}

void BuildNewContent(TextReader& reader, TallyRewrite& rewrite, std::string& out) {
  std::string scratch;
  while (!reader.AtEndOfFile()) {
    std::string_view line = WithoutNuls(reader.ReadLineView(), scratch);
    TallyLineParts parts = SplitTallyLine(line);
    if (parts.complete()) {
      rewrite.RewriteLine(parts, out);
    } else {
      // Nothing to carry over but the text itself: no number is invented, nothing is lost.
      out.append(line);
      out.append("\r\n");
    }
  }
}

}  // namespace

void RewriteEveryTallyFile(RunContext& context, TallyRewrite& rewrite) {
  FileSystem& files = context.files;
  RemoveStaleWorkingFiles(context);
  // A tally left under its temporary name by a killed walk is rewritten like every other: a
  // second run of the same walk then gives what one whole run gives.
  TakeBackLeftoverTallies(context);
  std::string out;  // reused: one buffer for every file
  for (const std::string& name : ListTallyFiles(context)) {
    rewrite.Announce(name);
    const std::string tally = context.OwnFile(name);
    rewrite.BeginFile(name, tally);
    const std::string working = context.OwnFile(WithExtension(name, ".WRK"));
    const std::string temporary = context.OwnFile(WithExtension(name, ".TMP"));
    TextReader reader(files.ReadOwnFile(tally), tally);
    out.clear();
    BuildNewContent(reader, rewrite, out);
    std::unique_ptr<WritableFile> file = files.CreateNewFile(working);
    file->Append(out);
    file->Close();
    // A ZOTAn.TMP beside ZOTAn.DAT was left by a killed run: this same rewrite of the .DAT, or an
    // older tally a log-off had taken up and not yet removed. Rewriting the .DAT is right either
    // way, so the new content takes the .TMP name over in one step.
    files.Replace(working, temporary);
    files.Delete(tally);
    rewrite.Finished(name);
  }
  rewrite.Announce("");
  RenameTemporaryNamesBack(context);
}

std::int32_t TallyValue(double value, const std::string& file_name) {
  try {
    return ToInteger32(value);
  } catch (const Failure& failure) {
    throw Failure(failure.code(), file_name);
  }
}

}  // namespace zota
