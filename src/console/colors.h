// The colours of ZOTA's screens, named by what they are used for. Foregrounds 0-15, 16-31 the
// same blinking; backgrounds 0-7.
#ifndef ZOTA_CONSOLE_COLORS_H_
#define ZOTA_CONSOLE_COLORS_H_

namespace zota {

inline constexpr int kBlack = 0;
// What the screens print in: bright white on black.
inline constexpr int kOrdinaryText = 15;
// The title bar on row 1: yellow on blue.
inline constexpr int kTitleBarText = 14;
inline constexpr int kTitleBarBackground = 1;
// Light grey, the console's own colour: what a run leaves behind for the board's next step.
inline constexpr int kConsoleText = 7;
// The reports' column headings, and a tally marked " Updated!": light green.
inline constexpr int kHeadingText = 10;
inline constexpr int kUpdatedText = 10;
// The reports' period line: magenta.
inline constexpr int kPeriodText = 5;
// "User data not found!": red.
inline constexpr int kWarningText = 4;
// "Updating." while a log-off works: blinking light grey.
inline constexpr int kBlinkingProgressText = 23;
// Foreground and background alike: the colours in force when the program started, whatever the
// terminal had, which the log-on snapshot prints in, as the driver sets none before it. Outside
// the 32 foregrounds, so that a display shows them by sending no colour of its own.
inline constexpr int kStartColours = 32;

}  // namespace zota

#endif  // ZOTA_CONSOLE_COLORS_H_
