#include "stats/tally_totals.h"

#include <cstring>
#include <limits>

#include "platform/failure.h"
#include "textio/text_to_number.h"

namespace zota {

namespace {

constexpr char kCtrlZ = 26;

std::string_view UpToCtrlZ(std::string_view content) {
  const void* end = std::memchr(content.data(), kCtrlZ, content.size());
  if (end == nullptr) return content;
  return content.substr(0, static_cast<const char*>(end) - content.data());
}

std::int32_t CheckedInt32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    throw Failure(kOverflow);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

LineScanner::LineScanner(std::string_view content)
    : rest_(UpToCtrlZ(content)),
      has_nul_(std::memchr(rest_.data(), '\0', rest_.size()) != nullptr) {}

bool LineScanner::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  const void* cr = std::memchr(rest_.data(), '\r', rest_.size());
  std::size_t length = cr == nullptr ? rest_.size() : static_cast<const char*>(cr) - rest_.data();
  line = rest_.substr(0, length);
  std::size_t skip = length;
  if (cr != nullptr) {
    ++skip;
    if (skip < rest_.size() && rest_[skip] == '\n') ++skip;
  }
  rest_.remove_prefix(skip);
  if (has_nul_ && line.find('\0') != std::string_view::npos) {
    without_nul_.clear();
    for (char c : line) {
      if (c != '\0') without_nul_ += c;
    }
    line = without_nul_;
  }
  return true;
}

std::optional<std::int32_t> MessagesRead(const TallyLineParts& parts) {
  if (!parts.complete()) return std::nullopt;
  std::int64_t start = ToInteger32(parts.Start());
  std::int64_t current = ToInteger32(parts.Current());
  return CheckedInt32(current - start);
}

std::optional<TallyReading> ReadTallyLine(const TallyLineParts& parts) {
  if (!parts.complete()) return std::nullopt;
  TallyReading reading;
  reading.conference = ToInteger16(parts.Conference());
  reading.messages_read = *MessagesRead(parts);
  return reading;
}

std::int32_t TallyFileTotal(std::string_view content) {
  LineScanner lines(content);
  std::string_view line;
  std::int32_t total = 0;
  while (lines.Next(line)) {
    if (std::optional<std::int32_t> read = MessagesRead(SplitTallyLine(line))) {
      total = CheckedInt32(std::int64_t{total} + *read);
    }
  }
  return total;
}

}  // namespace zota
