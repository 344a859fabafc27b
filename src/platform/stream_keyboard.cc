/*
 * Passes bytes on as keys, giving one carriage return for CR, LF or the pair CR LF.
 */
#include "platform/stream_keyboard.h"

namespace zota {

std::optional<char> StreamKeyboard::ReadKey() {
  std::optional<unsigned char> byte = read_byte_();
  if (byte && *byte == '\n' && after_cr_) byte = read_byte_();
  after_cr_ = byte && *byte == '\r';
  if (!byte) return std::nullopt;
  if (*byte == '\n') return '\r';
  return static_cast<char>(*byte);
}

}  // namespace zota
