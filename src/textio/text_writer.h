// Writing text files: a print target over a file, tracking the print position for TabTo.
#ifndef ZOTA_TEXTIO_TEXT_WRITER_H_
#define ZOTA_TEXTIO_TEXT_WRITER_H_

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "textio/print_statement.h"

namespace zota {

class TextWriter : public PrintTarget {
 public:
  // Collects the text in memory (text()), for a file that is to get it in one write.
  TextWriter() = default;
  explicit TextWriter(std::unique_ptr<WritableFile> file);
  // Creates the file, or empties it.
  static TextWriter Create(FileSystem& files, const std::string& name);
  // Opens for appending (created when missing; the Ctrl-Z rule).
  static TextWriter Append(FileSystem& files, const std::string& name);

  int Column() const override { return column_; }
  int Width() const override { return 0; }
  void Write(std::string_view text) override;
  void EndLine() override;  // CR LF

  void Sync();
  void Close();

  // What was written to a writer without a file.
  const std::string& text() const { return text_; }

 private:
  void Put(std::string_view text);

  std::unique_ptr<WritableFile> file_;
  std::string text_;
  int column_ = 1;
};

}  // namespace zota

#endif  // ZOTA_TEXTIO_TEXT_WRITER_H_
