#include "store/tally_line.h"

#include <charconv>

#include "textio/printed_number.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The conference in the general number form, without a temporary string.
void AppendGeneralNumber(std::string& out, std::int32_t value) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

void AppendPointers(std::string& out, std::int32_t start, std::int32_t current) {
  AppendPrintedNumber(out, start);
  out += ';';
  AppendPrintedNumber(out, current);
  out += kLineEnd;
}

}  // namespace

TallyLineParts SplitTallyLine(std::string_view line) {
  TallyLineParts parts;
  parts.line = line;
  parts.colon = line.find(':');
  if (parts.colon != std::string_view::npos) parts.semicolon = line.find(';', parts.colon + 1);
  return parts;
}

std::string_view TallyLineParts::Head() const {
  return colon == std::string_view::npos ? line : line.substr(0, colon + 1);
}

double TallyLineParts::Conference() const { return TextToNumber(line.substr(0, colon)); }

double TallyLineParts::Start() const {
  if (colon == std::string_view::npos) return 0;
  std::size_t begin = colon + 1;
  std::size_t length =
      semicolon == std::string_view::npos ? line.size() - begin : semicolon - begin;
  return TextToNumber(line.substr(begin, length));
}

double TallyLineParts::Current() const {
  if (semicolon == std::string_view::npos) return 0;
  return TextToNumber(line.substr(semicolon + 1));
}

void AppendNewTallyLine(std::string& out, std::int32_t conference, std::int32_t start,
                        std::int32_t current) {
  AppendGeneralNumber(out, conference);
  out += ':';
  AppendPointers(out, start, current);
}

void AppendWithCurrentPointer(std::string& out, std::string_view line, std::int32_t current) {
  out += line.substr(0, line.find(';'));
  out += ';';
  AppendPrintedNumber(out, current);
  out += kLineEnd;
}

void AppendFromValues(std::string& out, std::string_view head, std::int32_t start,
                      std::int32_t current) {
  out += head;
  AppendPointers(out, start, current);
}

}  // namespace zota
