// The standard streams as byte streams: what a program writes reaches them unchanged, with no
// line-end translation, on every system.
#ifndef ZOTA_PLATFORM_STANDARD_STREAMS_H_
#define ZOTA_PLATFORM_STANDARD_STREAMS_H_

#include <string_view>

namespace zota {

enum class StandardStream { kInput, kOutput, kError };

// The first thing every main does: where the C runtime would turn "\n" into "\r\n" on the
// standard streams (text mode), they are made byte streams.
void PrepareStandardStreams();

// Write all of `bytes`; false when the stream refuses them (a full disk, a closed pipe), with
// errno saying why. On a console the bytes are UTF-8 text with the terminal display's escape
// sequences, shown as a terminal would show them.
bool WriteStandardOutput(std::string_view bytes);
bool WriteStandardError(std::string_view bytes);

}  // namespace zota

#endif  // ZOTA_PLATFORM_STANDARD_STREAMS_H_
