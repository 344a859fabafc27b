// What the standard streams' writer and the console seam share on Windows: one lock over every
// write to the standard streams (an ending interrupt comes on a thread of its own and takes it
// for good, so no screen bytes follow the console's restoring), and how standard output shows
// the terminal display's escape sequences.
#ifndef ZOTA_PLATFORM_WINDOWS_CONSOLE_OUTPUT_H_
#define ZOTA_PLATFORM_WINDOWS_CONSOLE_OUTPUT_H_

#include <string_view>

#include "platform/standard_streams.h"

namespace zota::windows {

enum class ScreenOutput {
  kText,             // no screen: text as it comes
  kVirtualTerminal,  // the console reads the escape sequences itself
  kClassic,          // they become calls of the classic console API
};

void LockStandardStreams();
void UnlockStandardStreams();
// With the lock held.
void SetScreenOutput(ScreenOutput output);
bool WriteStreamLocked(StandardStream stream, std::string_view bytes);

}  // namespace zota::windows

#endif  // ZOTA_PLATFORM_WINDOWS_CONSOLE_OUTPUT_H_
