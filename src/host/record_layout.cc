/*
 * Builds last-read file names and turns integers and text into the bytes of the board's records.
 * PutFixed16, PutFixed32 and PutLengthPrefixed write over bytes the string already holds;
 * AppendFixed32 grows its string by four bytes first and then has PutFixed32 fill them.
 */
#include "host/record_layout.h"

#include <algorithm>
#include <charconv>

namespace zota {

std::string LastReadFileBaseName(int conference) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, conference);
  std::string_view number(digits, static_cast<std::size_t>(end - digits));
  std::string name = "SFMSG";
  if (number.size() < 2) name += '0';
  name += number;
  name += ".LMR";
  return name;
}

std::int16_t DecodeFixed16(const char* bytes) {
  // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended where char
  // is signed: fe ff gives 0xfffe, which is -2.
  unsigned low = static_cast<unsigned char>(bytes[0]);
  unsigned high = static_cast<unsigned char>(bytes[1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

void PutFixed16(std::string& out, std::size_t offset, std::int16_t value) {
  auto bits = static_cast<std::uint16_t>(value);
  out[offset] = static_cast<char>(bits & 0xff);
  out[offset + 1] = static_cast<char>(bits >> 8);
}

void PutFixed32(std::string& out, std::size_t offset, std::int32_t value) {
  auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
}

void AppendFixed32(std::string& out, std::int32_t value) {
  out.append(4, '\0');
  PutFixed32(out, out.size() - 4, value);
}

void PutLengthPrefixed(std::string& record, std::size_t offset, std::size_t width,
                       std::string_view text, std::size_t length_byte) {
  std::string_view kept = text.substr(0, std::min(text.size(), width));
  record[offset] = static_cast<char>(length_byte);
  // The whole field is blanked before the copy, so a shorter text leaves no tail of a longer one.
  std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(offset) + 1, width, ' ');
  std::copy(kept.begin(), kept.end(), record.begin() + static_cast<std::ptrdiff_t>(offset) + 1);
}

}  // namespace zota
