// Reading text files: whole lines, comma-separated items, and the end of the file.
#ifndef ZOTA_TEXTIO_TEXT_READER_H_
#define ZOTA_TEXTIO_TEXT_READER_H_

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace zota {

enum class ItemKind { kText, kInteger16, kInteger32, kSingle, kDouble };

// One item read: its number, already converted to the item's kind, and its text: a text item's
// text, or the text a number was read from (empty when the item was).
struct Item {
  std::string text;
  double number = 0;
};

// A text file read from memory. A Ctrl-Z ends the file: nothing after it is read.
class TextReader {
 public:
  // `name` is the file's name as formed, for failures.
  TextReader(std::string content, std::string name);
  // Reads the whole file: Failure 53 (kFileNotFound) when it is missing, 76 (kPathNotFound) when
  // its directory is.
  static TextReader Open(FileSystem& files, const std::string& name);

  // The characters up to the next CR, NUL bytes dropped; the CR and a LF after it are consumed.
  // Failure 62 (kInputPastEndOfFile) at the end of the file.
  std::string ReadLine();
  // As ReadLine, without copying: the view is valid while the reader lives. `has_nul` lines
  // (rare) are returned with their NULs; use ReadLine where that matters.
  std::string_view ReadLineView();
  bool AtEndOfFile() const { return position_ >= end_; }

  // Reads one item per kind by the item rules (separators, quotes, blanks, NULs). Failure 62
  // (kInputPastEndOfFile) at the end of the file, Failure 6 (kOverflow) for a number outside its
  // kind.
  std::vector<Item> ReadItems(std::initializer_list<ItemKind> kinds);
  Item ReadItem(ItemKind kind);

  const std::string& name() const { return name_; }

 private:
  std::string content_;
  std::string name_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
};

// Reads a typed line as exactly one item of `kind` (the keyboard question's rule); nullopt when
// the line does not fit: letters after or instead of a number, or a further item after a comma.
// Raises Failure 6 (kOverflow) for a number outside its kind.
std::optional<Item> ReadAnswerItem(std::string_view line, ItemKind kind);

}  // namespace zota

#endif  // ZOTA_TEXTIO_TEXT_READER_H_
