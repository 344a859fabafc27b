#include "stats/tally_totals.h"

#include <limits>

#include "platform/failure.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

std::int32_t CheckedInt32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw Failure(kOverflow);
  }
  return static_cast<std::int32_t>(value);
}

// What PlainWholeNumber gives for a field of any other form.
constexpr std::int64_t kNotPlain = std::numeric_limits<std::int64_t>::min();

// The number of a field written in the printed-number form of a whole number (blanks, an
// optional "-", up to nine digits, blanks): the general reading gives the same value for it,
// and nearly every field of a tally store is one. kNotPlain for any other text. A plain
// integer comes back in a register; an optional of one went through memory on every call,
// and this runs three times per tally line.
std::int64_t PlainWholeNumber(std::string_view field) {
  std::size_t at = 0;
  const std::size_t size = field.size();
  while (at < size && field[at] == ' ') ++at;
  const bool negative = at < size && field[at] == '-';
  if (negative) ++at;
  const std::size_t first_digit = at;
  std::int32_t value = 0;
  while (at < size && field[at] >= '0' && field[at] <= '9') {
    if (at - first_digit == 9) return kNotPlain;
    value = value * 10 + (field[at] - '0');
    ++at;
  }
  if (at == first_digit) return kNotPlain;
  while (at < size && field[at] == ' ') ++at;
  if (at != size) return kNotPlain;
  return negative ? -value : value;
}

std::int32_t PointerOf(std::string_view field) {
  std::int64_t plain = PlainWholeNumber(field);
  if (plain != kNotPlain) return static_cast<std::int32_t>(plain);
  return ToInteger32(TextToNumber(field));
}

std::int16_t ConferenceOf(std::string_view field) {
  std::int64_t plain = PlainWholeNumber(field);
  // A whole number in range needs none of the rounding of the general conversion.
  if (plain >= std::numeric_limits<std::int16_t>::min() &&
      plain <= std::numeric_limits<std::int16_t>::max()) {
    return static_cast<std::int16_t>(plain);
  }
  return ToInteger16(plain != kNotPlain ? static_cast<double>(plain) : TextToNumber(field));
}

}  // namespace

std::int32_t MessagesReadOfCompleteLine(const TallyLineParts& parts) {
  std::string_view line = parts.line;
  std::int64_t start = PointerOf(line.substr(parts.colon + 1, parts.semicolon - parts.colon - 1));
  std::int64_t current = PointerOf(line.substr(parts.semicolon + 1));
  return CheckedInt32(current - start);
}

std::int16_t ConferenceOfCompleteLine(const TallyLineParts& parts) {
  return ConferenceOf(parts.line.substr(0, parts.colon));
}

std::int32_t AddToTotal(std::int32_t total, std::int32_t messages_read) {
  return CheckedInt32(std::int64_t{total} + messages_read);
}

std::int32_t TallyFileTotal(std::string_view content) {
  LineScanner lines(content);
  std::string_view line;
  std::int32_t total = 0;
  while (!lines.AtEnd()) {
    // The conference of a line is not read here: only its messages count.
    const std::string_view rest = lines.rest();
    const char* at = rest.data();
    TallyReading reading;
    if (ReadPlainTallyLine(at, rest.data() + rest.size(), reading)) {
      lines.Advance(static_cast<std::size_t>(at - rest.data()));
      total = AddToTotal(total, reading.messages_read);
      continue;
    }
    lines.Next(line);
    TallyLineParts parts = SplitTallyLine(line);
    if (parts.complete()) {
      total = AddToTotal(total, MessagesReadOfCompleteLine(parts));
    }
  }
  return total;
}

}  // namespace zota
