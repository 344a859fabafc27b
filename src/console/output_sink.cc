/*
 * Sends bytes to a string or, through repeated write calls, to a descriptor.
 */
#include "console/output_sink.h"

#include <unistd.h>

#include <cerrno>

namespace zota {

void OutputSink::Write(std::string_view bytes) {
  if (text_ != nullptr) {
    text_->append(bytes);
    return;
  }
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    // A signal came before anything was written: the same bytes go again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace zota
