#include "platform/dos_names.h"

#include <cstddef>

namespace zota {
namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Glob matching of one part (name or extension). A "?" also matches nothing once the name part
// is used up, as DOS pads names with blanks: "ZOTA?.DAT" matches ZOTA.DAT.
bool MatchesPart(std::string_view name, std::string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  std::size_t star = std::string_view::npos;  // pattern position after the last "*"
  std::size_t star_name = 0;                  // where that "*" started matching in `name`
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      star_name = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
  return p == pattern.size();
}

// Splits at the last "." into name and extension; no "." means no extension.
void SplitExtension(std::string_view full, std::string_view& name, std::string_view& extension) {
  std::size_t dot = full.rfind('.');
  if (dot == std::string_view::npos) {
    name = full;
    extension = {};
  } else {
    name = full.substr(0, dot);
    extension = full.substr(dot + 1);
  }
}

// Compares two names by their natural order alone: -1, 0 or 1. Names that differ only in case
// or in leading zeros compare equal here.
int CompareNatural(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      std::size_t a_end = i;
      std::size_t b_end = j;
      while (a_end < a.size() && IsDigit(a[a_end])) ++a_end;
      while (b_end < b.size() && IsDigit(b[b_end])) ++b_end;
      // Without leading zeros, the longer run is the larger number; equal lengths compare by
      // their digits. Runs of any length work, with no overflow.
      if (a_end - i != b_end - j) return a_end - i < b_end - j ? -1 : 1;
      int digits = a.substr(i, a_end - i).compare(b.substr(j, b_end - j));
      if (digits != 0) return digits < 0 ? -1 : 1;
      i = a_end;
      j = b_end;
      continue;
    }
    char x = UpperAscii(a[i]);
    char y = UpperAscii(b[j]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  std::string_view name_part, name_extension, pattern_part, pattern_extension;
  SplitExtension(name, name_part, name_extension);
  SplitExtension(pattern, pattern_part, pattern_extension);
  return MatchesPart(name_part, pattern_part) && MatchesPart(name_extension, pattern_extension);
}

bool NaturalLess(std::string_view a, std::string_view b) {
  int natural = CompareNatural(a, b);
  if (natural != 0) return natural < 0;
  // Names equal in natural order still need one fixed order (ZOTA007 and ZOTA7, zota7 and
  // ZOTA7), so that every listing of the same directory comes out the same.
  std::string upper_a = ToUpperAscii(a);
  std::string upper_b = ToUpperAscii(b);
  if (upper_a != upper_b) return upper_a < upper_b;
  return a < b;
}

std::string ToUpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

}  // namespace zota
