/*
 * Converts between code page 437 bytes and UTF-16 by calling the Windows converter twice, first
 * with no buffer to learn the length and then to fill a string of that length.
 */
#include "testing/windows_wide_text.h"

#include <windows.h>

namespace zota {

namespace {

constexpr UINT kCodePage = 437;

}  // namespace

std::wstring WideText(std::string_view bytes) {
  // The converter fails on a length of zero, so empty text is answered here.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(kCodePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(kCodePage, 0, bytes.data(), size, wide.data(), n);
  return wide;
}

std::string NarrowText(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(kCodePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(kCodePage, 0, wide.data(), size, bytes.data(), n, nullptr, nullptr);
  return bytes;
}

}  // namespace zota
