#include "textio/text_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/failure.h"
#include "textio/line_scanner.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

bool IsNumberKind(ItemKind kind) { return kind != ItemKind::kText; }

double ToKind(double value, ItemKind kind) {
  switch (kind) {
    case ItemKind::kInteger16:
      return ToInteger16(value);
    case ItemKind::kInteger32:
      return ToInteger32(value);
    case ItemKind::kSingle:
      return ToSingle(value);
    case ItemKind::kText:
    case ItemKind::kDouble:
      break;
  }
  return value;
}

// Walks the bytes of a text by the item rules. It knows nothing of files; the reader raises
// the failures.
class ItemScanner {
 public:
  ItemScanner(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  std::size_t at() const { return at_; }
  bool AtEnd() const { return at_ >= text_.size(); }

  // Blanks and NULs before an item.
  void SkipBlanks() {
    while (!AtEnd() && (text_[at_] == ' ' || text_[at_] == '\0')) ++at_;
  }

  std::string QuotedText() {
    ++at_;  // the opening quote
    std::string text;
    while (!AtEnd() && text_[at_] != '"') {
      if (text_[at_] != '\0') text += text_[at_];
      ++at_;
    }
    if (!AtEnd()) ++at_;  // the closing quote
    return text;
  }

  // Runs to a comma or CR, which stay for the separator.
  std::string UnquotedText() {
    std::string text;
    while (!AtEnd() && text_[at_] != ',' && text_[at_] != kCr) {
      const char c = text_[at_++];
      if (c == '\0' || c == kLf) continue;
      if (text.empty() && (c == ' ' || c == '\t')) continue;
      text += c;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  // Runs to a blank, comma or CR; the blank is left for the separator's skip.
  std::string NumberText() {
    std::string text;
    while (!AtEnd() && text_[at_] != ' ' && text_[at_] != ',' && text_[at_] != kCr) {
      if (text_[at_] != '\0') text += text_[at_];
      ++at_;
    }
    return text;
  }

  // Blanks, then one comma or one CR with a LF right after it. Returns the separator consumed
  // (0 for none).
  char Separator() {
    SkipBlanks();
    if (AtEnd()) return 0;
    const char c = text_[at_];
    if (c == ',') {
      ++at_;
      return c;
    }
    if (c == kCr) {
      ++at_;
      while (!AtEnd() && text_[at_] == '\0') ++at_;
      if (!AtEnd() && text_[at_] == kLf) ++at_;
      return c;
    }
    return 0;
  }

 private:
  std::string_view text_;
  std::size_t at_;
};

// One item from the scanner's position, its separator not yet consumed. The scanner must not
// stand at the end.
Item ScanItem(ItemScanner& in, std::string_view text, ItemKind kind) {
  Item item;
  if (!IsNumberKind(kind)) {
    item.text = text[in.at()] == '"' ? in.QuotedText() : in.UnquotedText();
  } else {
    item.text = in.NumberText();
    item.number = ToKind(TextToNumber(item.text), kind);
  }
  return item;
}

}  // namespace

TextReader::TextReader(std::string content, std::string name)
    : content_(std::move(content)), name_(std::move(name)) {
  end_ = UpToEndOfFileMark(content_).size();
}

TextReader TextReader::Open(FileSystem& files, const std::string& name) {
  return TextReader(files.ReadFile(name, Links::kFollow), name);
}

std::string_view TextReader::ReadLineView() {
  if (AtEndOfFile()) throw Failure(kInputPastEndOfFile, name_);
  const LineSpan span = LineAt(std::string_view(content_.data(), end_), position_);
  const std::string_view line(content_.data() + position_, span.length);
  position_ = span.next;
  return line;
}

std::string TextReader::ReadLine() {
  std::string line(ReadLineView());
  if (line.find('\0') != std::string::npos) std::erase(line, '\0');
  return line;
}

Item TextReader::ReadItem(ItemKind kind) {
  const std::string_view text(content_.data(), end_);
  ItemScanner in(text, position_);
  in.SkipBlanks();
  if (in.AtEnd()) {
    position_ = in.at();
    throw Failure(kInputPastEndOfFile, name_);
  }
  Item item;
  try {
    item = ScanItem(in, text, kind);
  } catch (const Failure& failure) {
    throw Failure(failure.code(), name_);
  }
  in.Separator();
  position_ = in.at();
  return item;
}

std::vector<Item> TextReader::ReadItems(std::initializer_list<ItemKind> kinds) {
  std::vector<Item> items;
  items.reserve(kinds.size());
  for (ItemKind kind : kinds) items.push_back(ReadItem(kind));
  return items;
}

std::optional<Item> ReadAnswerItem(std::string_view line, ItemKind kind) {
  ItemScanner in(line, 0);
  in.SkipBlanks();
  if (in.AtEnd()) return Item{};
  Item item = ScanItem(in, line, kind);
  if (IsNumberKind(kind) && !item.text.empty()) {
    // The whole item must be the number: letters after it or in its place do not fit.
    const NumberScan scan = ScanNumber(item.text);
    const std::string_view rest = std::string_view(item.text).substr(scan.length);
    const bool only_blanks = std::all_of(rest.begin(), rest.end(), [](char c) {
      return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    });
    if (!scan.has_digits || !only_blanks) return std::nullopt;
  }
  // A further item (as a comma makes) or anything left after the item does not fit.
  if (in.Separator() == ',') return std::nullopt;
  in.SkipBlanks();
  if (!in.AtEnd()) return std::nullopt;
  return item;
}

}  // namespace zota
