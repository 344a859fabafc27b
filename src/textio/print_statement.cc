#include "textio/print_statement.h"

#include <string>

#include "textio/printed_number.h"

namespace zota {

namespace {

// Writes an item by the line rule of targets with a width: what does not fit in the rest of
// the line begins on the next one, unless the line is still empty; longer items run on.
void WriteItem(PrintTarget& target, std::string_view text) {
  const int width = target.Width();
  if (width > 0 && target.Column() > 1) {
    const int left = width - target.Column() + 1;
    if (static_cast<int>(text.size()) > left) target.EndLine();
  }
  target.Write(text);
}

void WriteBlanks(PrintTarget& target, int count) {
  if (count > 0) target.Write(std::string(static_cast<std::size_t>(count), ' '));
}

void Tab(PrintTarget& target, int column) {
  const int width = target.Width();
  if (width > 0 && column > width) column %= width;
  if (column < 1) column = 1;
  if (target.Column() > column) target.EndLine();
  WriteBlanks(target, column - target.Column());
}

struct ItemWriter {
  PrintTarget& target;
  void operator()(std::string_view text) const { WriteItem(target, text); }
  void operator()(std::int32_t value) const { WriteItem(target, NumberToPrintedText(value)); }
  void operator()(float value) const { WriteItem(target, NumberToPrintedText(value)); }
  void operator()(double value) const { WriteItem(target, NumberToPrintedText(value)); }
  void operator()(TabTo tab) const { Tab(target, tab.column); }
  void operator()(Blanks blanks) const { WriteBlanks(target, blanks.count); }
};

}  // namespace

void PrintStatement(PrintTarget& target, std::initializer_list<PrintItem> items, LineEnd end) {
  for (const PrintItem& item : items) std::visit(ItemWriter{target}, item);
  if (end == LineEnd::kEnd) target.EndLine();
}

}  // namespace zota
