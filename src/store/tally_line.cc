/*
 * Takes tally lines apart and writes them as text. Splitting only finds the two marks; a field is
 * turned into a number when it is asked for, so the text itself stays available for writing back
 * unchanged. The writers append to the caller's string, line end included, so that a file's
 * content grows line by line in one buffer.
 */
#include "store/tally_line.h"

#include <charconv>

#include "textio/printed_number.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The conference in the general number form, without a temporary string.
void AppendGeneralNumber(std::string& out, std::int32_t value) {
  // An int32 takes at most eleven characters, sign included, so the conversion cannot run out of
  // room.
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

// Writes the printed-number form of `value` (as AppendPrintedNumber) to end just before `end`;
// returns where it begins.
char* PrintedNumberBefore(char* end, std::int32_t value) {
  char* p = end;
  *--p = ' ';
  // Negated as unsigned, since -2147483648 has no positive int32 counterpart.
  std::uint32_t magnitude =
      value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  // Two digits a division.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839404142434445"
      "46474849"
      "50515253545556575859606162636465666768697071727374757677787980818283848586878889909192939495"
      "96979899";
  // Digits come out from the right: 12345 puts down 45, then 23, and leaves 1 for the step below.
  while (magnitude >= 100) {
    const std::size_t pair = 2 * static_cast<std::size_t>(magnitude % 100);
    magnitude /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  // One digit left is written alone, so 7 does not become 07, and 0 still gets its digit.
  if (magnitude >= 10) {
    const std::size_t pair = 2 * static_cast<std::size_t>(magnitude);
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  } else {
    *--p = static_cast<char>('0' + magnitude);
  }
  *--p = value < 0 ? '-' : ' ';
  return p;
}

// Both pointers and the line end in one append: this runs for every line of every walk.
void AppendPointers(std::string& out, std::int32_t start, std::int32_t current) {
  // At most 27 bytes are used: twelve for each pointer with its sign and blank, the ";" and the
  // line end. Filling starts at the back, hence current before start.
  char buffer[40];
  char* end = buffer + sizeof buffer;
  char* p = end;
  *--p = '\n';
  *--p = '\r';
  p = PrintedNumberBefore(p, current);
  *--p = ';';
  p = PrintedNumberBefore(p, start);
  out.append(p, end);
}

}  // namespace

TallyLineParts SplitTallyLine(std::string_view line) {
  // The parts only view the line, so its text must outlive them.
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
  // Without a ";" the field runs to the end of the line: "4;10:20" gives 20.
  std::size_t length =
      semicolon == std::string_view::npos ? line.size() - begin : semicolon - begin;
  return TextToNumber(line.substr(begin, length));
}

double TallyLineParts::Current() const {
  if (semicolon == std::string_view::npos) return 0;
  // A further ";" stays in this text and ends the number: " 162 ; 170 " gives 162.
  return TextToNumber(line.substr(semicolon + 1));
}

void AppendNewTallyLine(std::string& out, std::int32_t conference, std::int32_t start,
                        std::int32_t current) {
  AppendGeneralNumber(out, conference);
  out += ':';
  AppendPointers(out, start, current);
}

void AppendWithCurrentPointer(std::string& out, std::string_view line, std::int32_t current) {
  // Cuts at the first ";" of the whole line, even one before the ":", unlike SplitTallyLine.
  out += line.substr(0, line.find(';'));
  out += ';';
  AppendPrintedNumber(out, current);
  out += kLineEnd;
}

void AppendFromValues(std::string& out, std::string_view head, std::int32_t start,
                      std::int32_t current) {
  // The head brings its own ":"; none is added here.
  out += head;
  AppendPointers(out, start, current);
}

}  // namespace zota
