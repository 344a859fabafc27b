// Tally files of any bytes, read line by line as the operations read them: every line splits at
// its first ":" and the first ";" after it, its numbers read or raise 6, and what the writers
// make of it reads back with the same values.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "store/tally_line.h"
#include "textio/text_reader.h"
#include "textio/text_to_number.h"

namespace zota {
namespace {

// A value, or nothing when reading it overflows.
template <typename F>
bool Read(F&& f, double& value) {
  try {
    value = f();
    return true;
  } catch (const Failure& failure) {
    ZOTA_FUZZ_CHECK(failure.code() == kOverflow, "only overflow");
    return false;
  }
}

bool Pointer(double value, std::int32_t& pointer) {
  try {
    pointer = ToInteger32(value);
    return true;
  } catch (const Failure& failure) {
    ZOTA_FUZZ_CHECK(failure.code() == kOverflow, "only overflow");
    return false;
  }
}

TallyLineParts SplitWritten(const std::string& written) {
  ZOTA_FUZZ_CHECK(written.size() >= 2 && written.ends_with("\r\n"), written);
  return SplitTallyLine(std::string_view(written).substr(0, written.size() - 2));
}

void CheckLine(std::string_view line) {
  const TallyLineParts parts = SplitTallyLine(line);
  ZOTA_FUZZ_CHECK(parts.colon == line.find(':'), line);
  if (parts.colon != std::string_view::npos) {
    ZOTA_FUZZ_CHECK(parts.semicolon == line.find(';', parts.colon), line);
    ZOTA_FUZZ_CHECK(parts.Head() == line.substr(0, parts.colon + 1), line);
  } else {
    ZOTA_FUZZ_CHECK(!parts.complete() && parts.Head() == line, line);
  }
  double conference = 0, start = 0, current = 0;
  const bool has_conference = Read([&] { return parts.Conference(); }, conference);
  const bool has_start = Read([&] { return parts.Start(); }, start);
  const bool has_current = Read([&] { return parts.Current(); }, current);
  if (!parts.complete()) {
    ZOTA_FUZZ_CHECK(!has_current || current == 0, "no current pointer without a \";\"");
    return;
  }
  std::int32_t start32 = 0, current32 = 0;
  if (!has_start || !has_current || !Pointer(start, start32) || !Pointer(current, current32)) {
    return;
  }
  // The all-callers tally and reset: the head unchanged, the pointers from their values.
  std::string again;
  AppendFromValues(again, parts.Head(), start32, current32);
  const TallyLineParts reread = SplitWritten(again);
  ZOTA_FUZZ_CHECK(reread.complete() && reread.Start() == start32, again);
  ZOTA_FUZZ_CHECK(reread.Current() == current32, again);
  if (has_conference) ZOTA_FUZZ_CHECK(reread.Conference() == conference, again);

  // The log-off tally: the text before the first ";" kept byte for byte. When that ";" comes
  // after the ":" the line keeps its conference and start pointer.
  std::string updated;
  AppendWithCurrentPointer(updated, line, current32 / 2);
  ZOTA_FUZZ_CHECK(updated.starts_with(line.substr(0, line.find(';') + 1)), updated);
  if (line.find(';') == parts.semicolon) {
    const TallyLineParts merged = SplitWritten(updated);
    ZOTA_FUZZ_CHECK(merged.Head() == parts.Head(), updated);
    ZOTA_FUZZ_CHECK(merged.Start() == start && merged.Current() == current32 / 2, updated);
  }
}

}  // namespace
}  // namespace zota

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zota;
  TextReader reader{std::string(reinterpret_cast<const char*>(data), size), "ZOTA1.DAT"};
  // The writers read lines as views, the readers that care about NULs as copies; take turns.
  for (bool view = true; !reader.AtEndOfFile(); view = !view) {
    if (view) {
      CheckLine(reader.ReadLineView());
    } else {
      CheckLine(reader.ReadLine());
    }
  }
  return 0;
}
