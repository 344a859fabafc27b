#include "store/tally_rewrite.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "platform/worker_pool.h"
#include "platform/worker_threads.h"
#include "store/tally_file_name.h"
#include "store/tally_listing.h"
#include "store/tally_walk.h"
#include "store/working_batch.h"
#include "textio/line_scanner.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

// Files read and not yet written: what a walk holds at once beside the file it writes.
constexpr std::size_t kFilesAhead = 16;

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
  enum Stage { kTakingApart, kTakenApart, kWritingAnew, kReady };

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
  // Raised in the file's turn, in place of writing it.
  std::optional<Failure> failure;
  std::string out;
  std::atomic<Stage> stage{kReady};
};

// On a worker: the file's lines and the values of those with pointers.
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

// On a worker: the file's new content from its lines and their new values.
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
    file.failure = Failure(kOutOfMemory, file.file);
  }
}

// The walk over the listed tally files: a few read ahead and taken apart on the workers, each
// given its new values here in turn, written anew on the workers, and written here in turn.
class RewriteWalk {
 public:
  RewriteWalk(RunContext& context, TallyRewrite& rewrite, const std::vector<std::string>& names)
      : context_(context),
        rewrite_(rewrite),
        names_(names),
        batch_(context),
        pool_(WorkerThreads()) {}

  void Run() {
    try {
      while (written_ < names_.size()) {
        while (failing_ == kNone && read_ < names_.size() && read_ - written_ < kFilesAhead) {
          ReadNext();
        }
        FileInFlight& oldest = Slot(written_);
        if (Ready(oldest)) {
          Write(oldest);
          ++written_;
        } else if (CanGiveValues()) {
          GiveValues(given_values_++);
        } else {
          pool_.WaitUntil([&] { return Ready(oldest) || CanGiveValues(); });
        }
      }
      batch_.PutInPlaceAsSetAside();
    } catch (const Failure&) {
      batch_.Abandon();
      throw;
    }
  }

 private:
  FileInFlight& Slot(std::size_t index) { return files_[index % kFilesAhead]; }
  static bool Ready(const FileInFlight& file) {
    return file.stage.load(std::memory_order_acquire) == FileInFlight::kReady;
  }
  bool CanGiveValues() {
    if (given_values_ == read_ || (failing_ != kNone && given_values_ > failing_)) return false;
    const FileInFlight::Stage stage = Slot(given_values_).stage.load(std::memory_order_acquire);
    return stage == FileInFlight::kTakenApart || stage == FileInFlight::kReady;
  }

  // A failure met ahead waits for its file's turn; nothing after that file is read or given
  // values, as nothing after it would be without the reading ahead.
  void FailInTurn(std::size_t index, const Failure& failure) {
    FileInFlight& file = Slot(index);
    file.failure = failure;
    file.stage.store(FileInFlight::kReady, std::memory_order_relaxed);
    failing_ = index;
  }

  void ReadNext() {
    FileInFlight& file = Slot(read_++);
    file.name = names_[read_ - 1];
    file.file = context_.OwnFile(file.name);
    file.failure.reset();
    try {
      file.user = rewrite_.FileUser(file.name, file.file);
      const FileRead read = context_.files.ReadFileInto(file.file, Links::kRefuse, file.content);
      file.size = read.size;
      file.attributes = read.attributes;
    } catch (const Failure& failure) {
      FailInTurn(read_ - 1, failure);
      return;
    }
    file.stage.store(FileInFlight::kTakingApart, std::memory_order_relaxed);
    pool_.Add([this, &file] {
      TakeApart(rewrite_, file);
      file.stage.store(FileInFlight::kTakenApart, std::memory_order_release);
    });
  }

  void GiveValues(std::size_t index) {
    FileInFlight& file = Slot(index);
    if (file.failure) return;
    try {
      for (LineInFlight& line : file.lines) {
        if (line.pointers) rewrite_.NewPointers(line.values, file.user);
      }
      if (file.line_failure) throw *file.line_failure;
    } catch (const Failure& failure) {
      FailInTurn(index, failure);
      return;
    }
    file.stage.store(FileInFlight::kWritingAnew, std::memory_order_relaxed);
    pool_.Add([&file] {
      WriteAnew(file);
      file.stage.store(FileInFlight::kReady, std::memory_order_release);
    });
  }

  void Write(FileInFlight& file) {
    // Shown as a directory search names it, whatever its spelling.
    const std::string shown = ToUpperAscii(file.name);
    rewrite_.Announce(shown);
    if (file.failure) throw *file.failure;
    batch_.Write(file.name, file.out, file.attributes);
    // The screen tells that the file is rewritten; only the end message tells that the whole
    // work is on the disk.
    rewrite_.Finished(shown);
    if (batch_.Full()) batch_.PutInPlaceAsSetAside();
  }

  RunContext& context_;
  TallyRewrite& rewrite_;
  const std::vector<std::string>& names_;
  WorkingBatch batch_;
  std::array<FileInFlight, kFilesAhead> files_;
  std::size_t read_ = 0;          // files read, or met a failure on reading
  std::size_t given_values_ = 0;  // files given their new values, or met a failure there
  std::size_t written_ = 0;
  // The file whose failure waits for its turn, if any.
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t failing_ = kNone;
  // Last: its threads end before the files they work on go.
  WorkerPool pool_;
};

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
  RewriteWalk(context, rewrite, listing.tallies).Run();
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
