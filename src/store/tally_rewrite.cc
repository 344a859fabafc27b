#include "store/tally_rewrite.h"

#include <memory>

#include "platform/failure.h"
#include "store/tally_file_name.h"
#include "store/tally_walk.h"
#include "store/working_batch.h"
#include "textio/line_scanner.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

void BuildNewContent(std::string_view content, TallyRewrite& rewrite, std::string& out) {
  LineScanner scanner(content);
  std::string_view line;
  while (!scanner.AtEnd()) {
    const std::string_view rest = scanner.rest();
    const char* at = rest.data();
    PlainTallyLine fields;
    std::size_t length = 0;
    if (ReadPlainTallyLine(at, rest.data() + rest.size(), fields, length)) {
      rewrite.RewritePlainLine(fields, rest.substr(0, length), out);
      scanner.Advance(static_cast<std::size_t>(at - rest.data()));
      continue;
    }
    scanner.Next(line);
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

// A batch's new tallies are made durable in one step, then each takes its .TMP name (over a
// .TMP that an interrupted run left beside its .DAT: an older tally, or this same rewrite) and
// only then is its .DAT deleted. A power cut at any point leaves each user's tally whole: the
// .DAT as it was, or the new tally under its .TMP name (beside the .DAT or alone).
void PutInPlace(RunContext& context, WorkingBatch& batch) {
  if (batch.empty()) return;
  batch.MakeDurable();
  for (const std::string& name : batch.names()) {
    const std::string tally = context.OwnFile(name);
    context.files.Replace(context.OwnFile(WithExtension(name, ".WRK")),
                          context.OwnFile(WithExtension(name, ".TMP")));
    context.files.Delete(tally);
  }
  batch.Clear();
}

}  // namespace

void RewriteEveryTallyFile(RunContext& context, TallyRewrite& rewrite) {
  RemoveStaleWorkingFiles(context);
  // A tally left under its temporary name by an interrupted walk is rewritten like every
  // other: a second run of the same walk then gives what one whole run gives.
  TakeBackLeftoverTallies(context);
  WorkingBatch batch(context);
  std::string out;      // reused: one buffer for every file
  std::string content;  // likewise for what is read
  try {
    for (const std::string& name : ListTallyFiles(context)) {
      rewrite.Announce(name);
      const std::string tally = context.OwnFile(name);
      rewrite.BeginFile(name, tally);
      const std::size_t size = context.files.ReadOwnFileInto(tally, content);
      out.clear();
      BuildNewContent(std::string_view(content.data(), size), rewrite, out);
      batch.Write(name, out);
      // The screen tells that the file is rewritten; only the end message tells that the whole
      // work is on the disk.
      rewrite.Finished(name);
      if (batch.Full()) PutInPlace(context, batch);
    }
    PutInPlace(context, batch);
  } catch (const Failure&) {
    batch.Abandon();
    throw;
  }
  rewrite.Announce("");
  RenameTemporaryNamesBack(context);
  context.files.SyncDirectory(context.caller_directory);
}

std::int32_t TallyValue(double value, const std::string& file_name) {
  try {
    return ToInteger32(value);
  } catch (const Failure& failure) {
    throw Failure(failure.code(), file_name);
  }
}

}  // namespace zota
