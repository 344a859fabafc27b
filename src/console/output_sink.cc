/*
 * Sends a display's bytes to the string when one was given, otherwise to the chosen stream.
 */
#include "console/output_sink.h"

namespace zota {

void OutputSink::Write(std::string_view bytes) {
  if (text_ != nullptr) {
    text_->append(bytes);
  } else if (stream_ == StandardStream::kError) {
    WriteStandardError(bytes);
  } else {
    WriteStandardOutput(bytes);
  }
}

}  // namespace zota
