#include "report/bulletin_style.h"

namespace zota {

namespace {

// CP437 128 to 165 in ASCII: the accented letters as the plain letter under the accent.
constexpr std::string_view kPlainLetters = "CueaaaaceeeiiiAAEaAooouuyOU?????aiounN";
static_assert(kPlainLetters.size() == 165 - 128 + 1);

}  // namespace

std::string ShownName(std::string_view name, BulletinStyle style) {
  std::string shown;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      shown += '?';
    } else if (byte >= 128 && style == BulletinStyle::kAscii) {
      const std::size_t letter = byte - 128;
      shown += letter < kPlainLetters.size() ? kPlainLetters[letter] : '?';
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace zota
