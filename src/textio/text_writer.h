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

 private:
  std::unique_ptr<WritableFile> file_;
  int column_ = 1;
};

}  // namespace zota

#endif  // ZOTA_TEXTIO_TEXT_WRITER_H_
