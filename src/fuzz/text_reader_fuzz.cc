// Item and line reads over any bytes. The first bytes choose the sequence of reads; the rest is
// the file. Every read either returns what the item rules allow or raises 62 or 6.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "textio/text_reader.h"

namespace zota {
namespace {

constexpr int kLineRead = 5;
constexpr int kLineViewRead = 6;
constexpr int kReadKinds = 7;

void CheckItem(const Item& item, ItemKind kind, std::string_view detail) {
  switch (kind) {
    case ItemKind::kText:
      ZOTA_FUZZ_CHECK(item.text.find('\0') == std::string::npos, detail);
      break;
    case ItemKind::kInteger16:
      ZOTA_FUZZ_CHECK(item.number == std::nearbyint(item.number), detail);
      ZOTA_FUZZ_CHECK(item.number >= -32768 && item.number <= 32767, detail);
      break;
    case ItemKind::kInteger32:
      ZOTA_FUZZ_CHECK(item.number == std::nearbyint(item.number), detail);
      ZOTA_FUZZ_CHECK(item.number >= -2147483648.0 && item.number <= 2147483647.0, detail);
      break;
    case ItemKind::kSingle:
      ZOTA_FUZZ_CHECK(static_cast<double>(static_cast<float>(item.number)) == item.number, detail);
      break;
    case ItemKind::kDouble:
      ZOTA_FUZZ_CHECK(std::isfinite(item.number), detail);
      break;
  }
}

// Reads in the chosen order until the end of the file. Each successful read takes at least one
// character, so there are never more reads than characters.
void ReadInOrder(const std::vector<int>& order, std::string_view content) {
  TextReader reader{std::string(content), "F"};
  std::size_t reads = 0;
  for (std::size_t i = 0;; ++i) {
    const int what = order[i % order.size()];
    try {
      if (what == kLineRead) {
        const std::string line = reader.ReadLine();
        ZOTA_FUZZ_CHECK(line.find_first_of(std::string_view("\r\0", 2)) == std::string::npos, line);
      } else if (what == kLineViewRead) {
        const std::string_view line = reader.ReadLineView();
        ZOTA_FUZZ_CHECK(line.find('\r') == std::string_view::npos, line);
      } else {
        const auto kind = static_cast<ItemKind>(what);
        CheckItem(reader.ReadItem(kind), kind, "item");
      }
    } catch (const Failure& f) {
      ZOTA_FUZZ_CHECK(f.code() == kInputPastEndOfFile || f.code() == kOverflow, "failure code");
      ZOTA_FUZZ_CHECK(f.file() == "F", "failure names the file");
      if (f.code() == kInputPastEndOfFile) return;
      // After an overflow the reader stands where it stood; go on with a line read, which
      // always moves on.
      try {
        reader.ReadLine();
      } catch (const Failure& g) {
        ZOTA_FUZZ_CHECK(g.code() == kInputPastEndOfFile, "line read raises only 62");
        return;
      }
    }
    ZOTA_FUZZ_CHECK(++reads <= content.size() + 1, "a read took no character");
  }
}

// Lines as the rules give them: up to each CR, a LF right after it consumed, NULs dropped,
// nothing after a Ctrl-Z, a last line without a line end kept.
std::vector<std::string> ReferenceLines(std::string_view content) {
  content = content.substr(0, content.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < content.size()) {
    std::size_t cr = content.find('\r', at);
    if (cr == std::string_view::npos) cr = content.size();
    std::string line(content.substr(at, cr - at));
    std::erase(line, '\0');
    lines.push_back(line);
    at = cr + 1;
    if (at < content.size() && content[at] == '\n') ++at;
  }
  return lines;
}

void CheckLines(std::string_view content) {
  const std::vector<std::string> expected = ReferenceLines(content);
  TextReader reader{std::string(content), "F"};
  for (const std::string& line : expected) {
    ZOTA_FUZZ_CHECK(!reader.AtEndOfFile(), "end of file too early");
    ZOTA_FUZZ_CHECK(reader.ReadLine() == line, line);
  }
  ZOTA_FUZZ_CHECK(reader.AtEndOfFile(), "end of file after the last line");
  try {
    reader.ReadLine();
    FuzzFail("a line read past the end");
  } catch (const Failure& f) {
    ZOTA_FUZZ_CHECK(f.code() == kInputPastEndOfFile, "62 past the end");
  }
}

}  // namespace
}  // namespace zota

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zota;
  if (size == 0) return 0;
  // First byte: how many reads make up the sequence (1 to 8); then one byte per read.
  const std::size_t count = std::min<std::size_t>(1 + data[0] % 8, size - 1);
  std::vector<int> order;
  for (std::size_t i = 0; i < count; ++i) order.push_back(data[1 + i] % kReadKinds);
  if (order.empty()) order.push_back(0);
  const std::string_view content(reinterpret_cast<const char*>(data) + 1 + count, size - 1 - count);
  ReadInOrder(order, content);
  CheckLines(content);
  return 0;
}
