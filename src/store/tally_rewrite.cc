#include "store/tally_rewrite.h"

#include <cstddef>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "platform/ordered_pipeline.h"
#include "store/tally_file_name.h"
#include "store/tally_listing.h"
#include "store/tally_walk.h"
#include "store/working_batch.h"
#include "textio/line_scanner.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

// A line of a file in flight: where it stands in the content, and its values.
struct LineInFlight {
  std::size_t begin = 0;
  // With pointers: the length of the text kept (through the ":"); else the line's length.
  std::size_t length = 0;
  bool pointers = false;
  // The text is in the file's own copies of lines (a line with NUL bytes dropped), not in its
  // content.
  bool copied = false;
  TallyLineValues values;
};

// A tally file between its reading and its writing.
struct FileInFlight {
  std::string name;       // as listed
  std::string file;       // with the caller directory
  std::int32_t user = 0;  // as the rewrite's FileUser gives it
  std::string content;
  std::size_t size = 0;
  // Of the file as read, for the new file that replaces it: no second look at it.
  std::optional<FileAttributes> attributes;
  std::vector<LineInFlight> lines;
  std::string copied_lines;
  // A line whose values do not fit, met while taking the file apart: after the lines before it.
  std::optional<Failure> line_failure;
  std::string out;
};

// The file's lines and the values of those with pointers.
void TakeApart(const TallyRewrite& rewrite, FileInFlight& file) {
  file.lines.clear();
  file.copied_lines.clear();
  file.line_failure.reset();
  const std::string_view content(file.content.data(), file.size);
  LineScanner scanner(content);
  std::string_view line;
  try {
    while (!scanner.AtEnd()) {
      const std::string_view rest = scanner.rest();
      const char* at = rest.data();
      PlainTallyLine fields;
      std::size_t length = 0;
      if (ReadPlainTallyLine(at, rest.data() + rest.size(), fields, length)) {
        file.lines.push_back({static_cast<std::size_t>(rest.data() - content.data()),
                              fields.head,
                              true,
                              false,
                              {fields.conference, fields.start, fields.current}});
        scanner.Advance(static_cast<std::size_t>(at - rest.data()));
        continue;
      }
      scanner.Next(line);
      // The scanner hands a line with NUL bytes out of a buffer of its own, reused.
      const std::less<const char*> before;
      const bool copied = before(line.data(), content.data()) ||
                          before(content.data() + content.size(), line.data());
      std::size_t begin = static_cast<std::size_t>(line.data() - content.data());
      if (copied) {
        begin = file.copied_lines.size();
        file.copied_lines.append(line);
      }
      TallyLineParts parts = SplitTallyLine(line);
      if (parts.complete()) {
        TallyLineValues values;
        rewrite.TakeApart(parts, file.file, values);
        file.lines.push_back({begin, parts.Head().size(), true, copied, values});
      } else {
        file.lines.push_back({begin, line.size(), false, copied, {}});
      }
    }
  } catch (const Failure& failure) {
    file.line_failure = failure;
  } catch (const std::bad_alloc&) {
    file.line_failure = Failure(kOutOfMemory, file.file);
  }
}

// The file's new content from its lines and their new values.
void WriteAnew(FileInFlight& file) {
  file.out.clear();
  const std::string_view content(file.content.data(), file.size);
  try {
    for (const LineInFlight& line : file.lines) {
      const std::string_view text = (line.copied ? std::string_view(file.copied_lines) : content)
                                        .substr(line.begin, line.length);
      if (line.pointers) {
        AppendFromValues(file.out, text, line.values.start, line.values.current);
      } else {
        // Nothing to carry over but the text itself: no number is invented, nothing is lost.
        file.out.append(text);
        file.out.append("\r\n");
      }
    }
  } catch (const std::bad_alloc&) {
    throw Failure(kOutOfMemory, file.file);
  }
}

// The walk over the listed tally files: each read here, taken apart on a worker, given its new
// values here, written anew on a worker and written here, file after file in the order of the
// listing. A failure met on the way is raised in its file's turn to be written, once the rewrite
// has announced the file.
void RewriteListedFiles(RunContext& context, TallyRewrite& rewrite,
                        const std::vector<std::string>& names) {
  WorkingBatch batch(context);
  std::size_t next = 0;
  PipelineSteps<FileInFlight> steps;
  steps.fill = [&](FileInFlight& file) {
    if (next == names.size()) return false;
    file.name = names[next++];
    file.file = context.OwnFile(file.name);
    file.user = rewrite.FileUser(file.name, file.file);
    const FileRead read = context.files.ReadFileInto(file.file, Links::kRefuse, file.content);
    file.size = read.size;
    file.attributes = read.attributes;
    return true;
  };
  steps.work = [&rewrite](FileInFlight& file) { TakeApart(rewrite, file); };
  steps.between = [&rewrite](FileInFlight& file) {
    for (LineInFlight& line : file.lines) {
      if (line.pointers) rewrite.NewPointers(line.values, file.user);
    }
    if (file.line_failure) throw *file.line_failure;
  };
  steps.work_after = WriteAnew;
  // Shown as a directory search names it, whatever its spelling.
  steps.finish = [&](FileInFlight& file) {
    const std::string shown = ToUpperAscii(file.name);
    rewrite.Announce(shown);
    batch.Write(file.name, file.out, file.attributes);
    // The screen tells that the file is rewritten; only the end message tells that the whole
    // work is on the disk.
    rewrite.Finished(shown);
    if (batch.Full()) batch.PutInPlaceAsSetAside();
  };
  steps.before_failure = [&rewrite](FileInFlight& file) {
    rewrite.Announce(ToUpperAscii(file.name));
  };
  try {
    RunInOrder(context.threads, context.threads.workers(), steps);
    batch.PutInPlaceAsSetAside();
  } catch (const Failure&) {
    batch.Abandon();
    throw;
  }
}

}  // namespace

void RewriteEveryTallyFile(RunContext& context, TallyRewrite& rewrite) {
  // Listed before anything changes: a tally under two spellings stops the walk here, every
  // time, rather than half-way through with one of them taken for the other.
  TallyListing listing = ListTallyStore(context);
  RefuseCaseTwins(context, listing.tallies);
  RefuseCaseTwins(context, listing.set_aside);
  RemoveStaleWorkingFiles(context);
  // A tally an interrupted walk left set aside is rewritten like every
  // other: a second run of the same walk then gives what one whole run gives.
  PutSetAsideTalliesBack(context, listing);
  RewriteListedFiles(context, rewrite, listing.tallies);
  rewrite.Announce("");
  RenameSetAsideTalliesBack(context);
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
