// Where a display's bytes go: a file descriptor (the real stdout) or a string (tests).
#ifndef ZOTA_CONSOLE_OUTPUT_SINK_H_
#define ZOTA_CONSOLE_OUTPUT_SINK_H_

#include <string>
#include <string_view>

namespace zota {

class OutputSink {
 public:
  explicit OutputSink(int fd) : fd_(fd) {}
  explicit OutputSink(std::string& text) : text_(&text) {}

  // Writes all of `bytes`. A failing descriptor (a closed pipe) loses them: the screen model
  // stays the truth and the run goes on.
  void Write(std::string_view bytes);

 private:
  int fd_ = -1;
  std::string* text_ = nullptr;
};

}  // namespace zota

#endif  // ZOTA_CONSOLE_OUTPUT_SINK_H_
