// Where a display's bytes go: a standard stream (the real stdout) or a string (tests).
#ifndef ZOTA_CONSOLE_OUTPUT_SINK_H_
#define ZOTA_CONSOLE_OUTPUT_SINK_H_

#include <string>
#include <string_view>

#include "platform/standard_streams.h"

namespace zota {

class OutputSink {
 public:
  explicit OutputSink(StandardStream stream) : stream_(stream) {}
  explicit OutputSink(std::string& text) : text_(&text) {}

  // Writes all of `bytes`. A stream that fails (a closed pipe) loses them: the screen model
  // stays the truth and the run goes on.
  void Write(std::string_view bytes);

 private:
  StandardStream stream_ = StandardStream::kOutput;
  std::string* text_ = nullptr;
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_OUTPUT_SINK_H_
