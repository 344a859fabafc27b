// The statistics' reading of tally files of any bytes: their lines, each line's conference and
// messages read, and a file's total, against the general reading rule in 64 bits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "stats/tally_totals.h"
#include "store/tally_line.h"
#include "textio/text_reader.h"
#include "textio/text_to_number.h"

namespace zota {
namespace {

// A value of the general rule, or nothing where it raises Failure 6.
template <typename F>
std::optional<std::int64_t> Value(F&& f) {
  try {
    return f();
  } catch (const Failure& failure) {
    ZOTA_FUZZ_CHECK(failure.code() == kOverflow, failure.ReportLine());
    return std::nullopt;
  }
}

// Messages read by the rule: current minus start, each rounded to 32 bits, the difference too;
// nullopt for an overflow.
std::optional<std::int64_t> ExpectedMessagesRead(const TallyLineParts& parts) {
  auto start = Value([&] { return std::int64_t{ToInteger32(parts.Start())}; });
  auto current = Value([&] { return std::int64_t{ToInteger32(parts.Current())}; });
  if (!start || !current) return std::nullopt;
  const std::int64_t difference = *current - *start;
  if (difference < INT32_MIN || difference > INT32_MAX) return std::nullopt;
  return difference;
}

}  // namespace
}  // namespace zota

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zota;
  const std::string content(reinterpret_cast<const char*>(data), size);
  TextReader reader(content, "ZOTA1.DAT");
  LineScanner scanner(content);
  std::string_view line;
  std::optional<std::int64_t> total = 0;
  while (scanner.Next(line)) {
    ZOTA_FUZZ_CHECK(!reader.AtEndOfFile(), "more lines than line reads give");
    const std::string expected_line = reader.ReadLine();
    ZOTA_FUZZ_CHECK(line == expected_line, line);
    const TallyLineParts parts = SplitTallyLine(line);
    // No messages read without ":" and ";".
    if (!parts.complete()) continue;
    std::optional<std::int32_t> read;
    const bool failed = !Value([&] {
      read = MessagesReadOfCompleteLine(parts);
      return 0;
    });
    const std::optional<std::int64_t> expected = ExpectedMessagesRead(parts);
    ZOTA_FUZZ_CHECK(failed == !expected, line);
    if (failed) {
      total.reset();
      break;
    }
    ZOTA_FUZZ_CHECK(*read == *expected, line);
    std::optional<TallyReading> reading;
    const bool conference_failed = !Value([&] {
      reading = ReadTallyLine(parts);
      return 0;
    });
    const auto conference = Value([&] { return std::int64_t{ToInteger16(parts.Conference())}; });
    ZOTA_FUZZ_CHECK(conference_failed == !conference, line);
    if (reading) ZOTA_FUZZ_CHECK(reading->conference == *conference, line);
    if (total) {
      *total += *read;
      if (*total < INT32_MIN || *total > INT32_MAX) total.reset();
    }
  }
  if (total) ZOTA_FUZZ_CHECK(reader.AtEndOfFile(), "fewer lines than line reads give");
  const auto file_total = Value([&] { return std::int64_t{TallyFileTotal(content)}; });
  ZOTA_FUZZ_CHECK(file_total == total, "file total");

  // The collection's reading (plain lines taken apart in one pass) gives the readings of the
  // general rule, line by line, and fails where it fails.
  std::vector<TallyReading> general;
  std::optional<int> general_failure;
  try {
    LineScanner lines(content);
    while (lines.Next(line)) {
      if (std::optional<TallyReading> reading = ReadTallyLine(SplitTallyLine(line))) {
        general.push_back(*reading);
      }
    }
  } catch (const Failure& failure) {
    general_failure = failure.code();
  }
  std::vector<TallyReading> fast;
  std::optional<int> fast_failure;
  std::size_t line_count = 0;
  try {
    ForEachTallyReading(content, line_count,
                        [&](const TallyReading& reading) { fast.push_back(reading); });
  } catch (const Failure& failure) {
    fast_failure = failure.code();
  }
  ZOTA_FUZZ_CHECK(fast_failure == general_failure, "failure of the collection's reading");
  ZOTA_FUZZ_CHECK(fast.size() == general.size(), "readings of the collection's reading");
  for (std::size_t i = 0; i < fast.size(); ++i) {
    ZOTA_FUZZ_CHECK(fast[i].conference == general[i].conference &&
                        fast[i].messages_read == general[i].messages_read,
                    "reading of the collection's reading");
  }
  return 0;
}
