/*
 * Writes straight to the standard descriptors with no buffer of its own, going on after short
 * writes and interrupted calls until the view is empty.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/standard_streams.h"

namespace zota {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // Zero counts as refusal too, so the loop cannot spin.
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

void PrepareStandardStreams() {}

bool WriteStandardOutput(std::string_view bytes) { return WriteAll(STDOUT_FILENO, bytes); }

bool WriteStandardError(std::string_view bytes) { return WriteAll(STDERR_FILENO, bytes); }

}  // namespace zota
