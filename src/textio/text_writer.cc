/*
 * Sends printed text to a file or, without one, to a string in memory, and counts the column the
 * next character will take. Both kinds of write go through Put, which picks the destination.
 */
#include "textio/text_writer.h"

namespace zota {

TextWriter::TextWriter(std::unique_ptr<WritableFile> file) : file_(std::move(file)) {}

TextWriter TextWriter::Create(FileSystem& files, const std::string& name) {
  return TextWriter(files.CreateFile(name));
}

TextWriter TextWriter::Append(FileSystem& files, const std::string& name) {
  return TextWriter(files.AppendFile(name, Links::kFollow));
}

void TextWriter::Put(std::string_view text) {
  if (file_ == nullptr) {
    text_.append(text);
  } else {
    file_->Append(text);
  }
}

void TextWriter::Write(std::string_view text) {
  Put(text);
  // A text holding its own line end starts the count again after it.
  const std::size_t last_end = text.find_last_of("\r\n");
  if (last_end == std::string_view::npos) {
    column_ += static_cast<int>(text.size());
  } else {
    // Only what follows the last CR or LF counts: "x\r\nab" has size 5 and last_end 2, so the
    // column becomes 3.
    column_ = 1 + static_cast<int>(text.size() - last_end - 1);
  }
}

void TextWriter::EndLine() {
  Put("\r\n");
  column_ = 1;
}

void TextWriter::Sync() {
  if (file_ != nullptr) file_->Sync();
}

void TextWriter::Close() {
  if (file_ != nullptr) file_->Close();
}

}  // namespace zota
