// What the bulletins for callers share: the two styles, the colours of the ANSI one, and names
// as a caller's terminal may show them.
#ifndef ZOTA_REPORT_BULLETIN_STYLE_H_
#define ZOTA_REPORT_BULLETIN_STYLE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace zota {

enum class BulletinStyle { kAnsi, kAscii };

// The widest line: a board's 80-column screen without its last column, where a terminal would
// wrap.
inline constexpr int kBulletinColumns = 79;

inline constexpr std::string_view kPlain = "\x1b[0m";
inline constexpr std::string_view kTitleColour = "\x1b[1;37;44m";
inline constexpr std::string_view kHeadingColour = "\x1b[1;36m";
inline constexpr std::string_view kNameColour = "\x1b[0;37m";
inline constexpr std::string_view kConferenceBarColour = "\x1b[1;32m";
inline constexpr std::string_view kUserBarColour = "\x1b[1;33m";
inline constexpr std::string_view kFigureColour = "\x1b[1;37m";
inline constexpr std::string_view kReadersColour = "\x1b[0;36m";

// A CP437 name's bytes as the bulletin may show them: control codes would act on the caller's
// terminal, so they show as "?"; in ASCII the accented letters lose their accents.
std::string ShownName(std::string_view name, BulletinStyle style);

// A bulletin's text as it is made: colours in the ANSI style only, fields cut or padded to
// their width, CR LF line ends.
class BulletinText {
 public:
  explicit BulletinText(BulletinStyle style) : style_(style) {}

  void Colour(std::string_view code) {
    if (style_ == BulletinStyle::kAnsi) out_ += code;
  }
  void Text(std::string_view text) { out_ += text; }
  void Padded(std::string_view text, std::size_t width) {
    text = text.substr(0, width);
    out_ += text;
    out_.append(width - text.size(), ' ');
  }
  void RightAligned(std::string_view text, std::size_t width) {
    if (text.size() < width) out_.append(width - text.size(), ' ');
    out_ += text;
  }
  void EndLine() {
    Colour(kPlain);
    out_ += "\r\n";
  }
  std::string Take() { return std::move(out_); }
  BulletinStyle style() const { return style_; }

 private:
  BulletinStyle style_;
  std::string out_;
};

}  // namespace zota

#endif  // ZOTA_REPORT_BULLETIN_STYLE_H_
