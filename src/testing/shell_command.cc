/*
 * Builds one sh word; an inner quote closes, escapes and reopens: it's becomes 'it'\''s'.
 */
#include "testing/shell_command.h"

namespace zota {

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

}  // namespace zota
