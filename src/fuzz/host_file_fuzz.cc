// Host record files of any bytes: counts, records, pointers and length-prefixed names against
// the bytes themselves.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/host_file.h"

namespace zota {
namespace {

// Checks record reads and length-prefixed text against a second, simpler computation made on the
// raw file bytes. The entry point cuts the fuzz input into a record length, four record numbers,
// an offset, a length limit and the file's content, then builds one HostFile over that content.
// Each number is read as a record and as a pointer, and must give the expected bytes or the
// bad-number failure. Text is then taken from one record and from the whole file.
constexpr int kLayouts[] = {kWhoIsOnRecordLength, kConferenceRecordLength, kUserRecordLength,
                            kLastReadRecordLength};

// Record `number`'s bytes as the file holds them, zeros beyond its end.
std::string ExpectedRecord(const std::string& file, std::int64_t number, int length) {
  // Needs a number of 1 or more. With 10 bytes and length 4, record 3 starts at offset 8 and gets
  // two file bytes, then two zeros.
  std::string record(static_cast<std::size_t>(length), '\0');
  const auto index = static_cast<std::uint64_t>(number - 1);
  const auto n = static_cast<std::uint64_t>(length);
  // Keeps index * n from wrapping for huge numbers. An equal index must pass, since a partial last
  // record sits there.
  if (index > file.size() / n) return record;
  const std::uint64_t offset = index * n;
  if (offset < file.size()) {
    const std::size_t count = std::min<std::uint64_t>(n, file.size() - offset);
    std::copy_n(file.data() + offset, count, record.data());
  }
  return record;
}

void CheckNumber(HostFile& host, const std::string& file, std::int64_t number, int length) {
  try {
    const std::string record = host.ReadRecord(number);
    ZOTA_FUZZ_CHECK(number > 0, "record 0 or below read");
    ZOTA_FUZZ_CHECK(record == ExpectedRecord(file, number, length), "record bytes");
    // Lengths can be under 4, so the missing pointer bytes count as zeros.
    std::string first4(4, '\0');
    std::copy_n(record.data(), std::min(4, length), first4.data());
    ZOTA_FUZZ_CHECK(host.ReadInt32(number) == DecodeFixed32(first4.data()), "pointer");
  } catch (const Failure& f) {
    ZOTA_FUZZ_CHECK(number <= 0 && f.code() == kBadRecordNumber, f.ReportLine());
    ZOTA_FUZZ_CHECK(f.file() == "SFX", "failure names the file");
    try {
      host.ReadInt32(number);
      // FuzzFail aborts rather than throws, so the catch below cannot swallow it.
      FuzzFail("pointer of record 0 or below read");
    } catch (const Failure& g) {
      ZOTA_FUZZ_CHECK(g.code() == kBadRecordNumber, g.ReportLine());
    }
  }
}

void CheckName(const std::string& record, int offset, int max_length) {
  const std::string text = LengthPrefixedText(record, offset, max_length);
  if (offset < 0 || static_cast<std::size_t>(offset) >= record.size()) {
    ZOTA_FUZZ_CHECK(text.empty(), "no text outside the record");
    return;
  }
  const std::size_t at = static_cast<std::size_t>(offset);
  // Unsigned, so that a length byte of 128 or more does not turn negative.
  std::size_t n = static_cast<unsigned char>(record[at]);
  // A negative limit means no limit.
  if (max_length >= 0) n = std::min(n, static_cast<std::size_t>(max_length));
  // Cannot wrap, as the offset lies inside the record. In a 5-byte record, a length byte of 9 at
  // offset 2 leaves 2 characters.
  n = std::min(n, record.size() - at - 1);
  ZOTA_FUZZ_CHECK(text == record.substr(at + 1, n), "length-prefixed text");
}

}  // namespace
}  // namespace zota

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zota;
  FuzzedDataProvider in(data, size);
  const std::uint8_t layout = in.ConsumeIntegral<std::uint8_t>();
  // The board's four layouts, and now and then any length.
  const int length = layout < 200 ? kLayouts[layout % 4] : 1 + layout % 56;
  std::int64_t numbers[4];
  numbers[0] = in.ConsumeIntegral<std::int64_t>();
  numbers[1] = in.ConsumeIntegralInRange<std::int64_t>(-2, 70000);
  // The top 256 values, where offset arithmetic would overflow.
  numbers[2] = std::numeric_limits<std::int64_t>::max() - in.ConsumeIntegral<std::uint8_t>();
  numbers[3] = in.ConsumeIntegralInRange<std::int64_t>(1, 64);
  const int offset = in.ConsumeIntegralInRange<int>(-2, 330);
  const int max_length = in.ConsumeIntegralInRange<int>(-1, 60);
  // Must come last, as it takes all the input that is left.
  const std::string file = in.ConsumeRemainingBytesAsString();

  HostFile host(std::make_unique<MemoryRecordSource>(file), length, "SFX");
  // The division drops a partial last record from the count, though reading it still gives its
  // bytes.
  ZOTA_FUZZ_CHECK(host.RecordCount() == static_cast<std::int64_t>(file.size()) / length,
                  "record count");
  for (std::int64_t number : numbers) CheckNumber(host, file, number, length);
  // This number is at least 1, so the read needs no handler.
  CheckName(host.ReadRecord(numbers[3]), offset, max_length);
  CheckName(file, offset, max_length);
  return 0;
}
