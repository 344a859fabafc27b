// What the bulletins for callers share: the two styles, the colours of the ANSI one, and names
// as a caller's terminal may show them.
#ifndef ZOTA_REPORT_BULLETIN_STYLE_H_
#define ZOTA_REPORT_BULLETIN_STYLE_H_

#include <string>
#include <string_view>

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

}  // namespace zota

#endif  // ZOTA_REPORT_BULLETIN_STYLE_H_
