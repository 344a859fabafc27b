#include "textio/print_statement.h"

#include <gtest/gtest.h>

#include <string>

namespace zota {
namespace {

using namespace std::literals;

// Collects what is printed, with "|" for each line end; a width makes it wrap like a screen.
class StringTarget : public PrintTarget {
 public:
  explicit StringTarget(int width) : width_(width) {}
  int Column() const override { return column_; }
  int Width() const override { return width_; }
  void Write(std::string_view text) override {
    for (char c : text) {
      out_ += c;
      ++column_;
      if (width_ > 0 && column_ > width_) EndLine();
    }
  }
  void EndLine() override {
    out_ += '|';
    column_ = 1;
  }
  const std::string& out() const { return out_; }

 private:
  int width_;
  int column_ = 1;
  std::string out_;
};

TEST(PrintStatementTest, ItemsFollowEachOtherThenALineEnd) {
  StringTarget file(0);
  PrintStatement(file, {"3"sv, ":"sv, std::int32_t{150}, ";"sv, std::int32_t{162}});
  PrintStatement(file, {"a"sv, 2.5f, 0.5, Blanks{2}, Blanks{0}, Blanks{-3}, "b"sv},
                 LineEnd::kJoined);
  PrintStatement(file, {"c"sv});
  EXPECT_EQ(file.out(), "3: 150 ; 162 |a 2.5  .5   bc|");
}

TEST(PrintStatementTest, NumbersUseTheFormOfTheirKind) {
  StringTarget file(0);
  PrintStatement(file, {12345678.0f, 12345678.0, -1e16, std::int32_t{-7}});
  EXPECT_EQ(file.out(), " 1.234568E+07  12345678 -1D+16 -7 |");
}

TEST(PrintStatementTest, TabTo) {
  static const struct {
    int width;
    std::string before;
    int column;
    std::string printed;
  } cases[] = {
      {0, "ab", 5, "ab  x|"},
      {0, "abcd", 5, "abcdx|"},
      {0, "abcde", 5, "abcde|    x|"},
      {0, "", 0, "x|"},
      {0, "", -4, "x|"},
      {0, "ab", 1, "ab|x|"},
      // No width: a far column is taken as it stands.
      {0, "", 90, std::string(89, ' ') + "x|"},
      // With a width, beyond it counts modulo the width.
      {10, "", 13, "  x|"},
      {10, "abcd", 13, "abcd|  x|"},
      {10, "", 10, "         x||"},
      {10, "", 20, "x|"},
  };
  for (const auto& c : cases) {
    StringTarget target(c.width);
    PrintStatement(target, {std::string_view(c.before), TabTo{c.column}, "x"sv});
    EXPECT_EQ(target.out(), c.printed) << c.width << " '" << c.before << "' " << c.column;
  }
}

TEST(PrintStatementTest, OnAWidthAnItemThatDoesNotFitBeginsOnTheNextLine) {
  StringTarget screen(10);
  PrintStatement(screen, {"abcdef"sv, "ghij"sv, "klmno"sv, "p"sv}, LineEnd::kJoined);
  // "ghij" fits exactly; "klmno" starts a line already begun by the wrap; "p" fits after it.
  EXPECT_EQ(screen.out(), "abcdefghij|klmnop");

  StringTarget numbers(10);
  PrintStatement(numbers, {"abcdefg"sv, std::int32_t{123}, std::int32_t{45}});
  EXPECT_EQ(numbers.out(), "abcdefg| 123  45 |");

  StringTarget long_item(10);
  PrintStatement(long_item, {"a"sv, "0123456789abcde"sv, "z"sv});
  EXPECT_EQ(long_item.out(), "a|0123456789|abcdez|");

  // A file has no width: nothing is moved.
  StringTarget file(0);
  PrintStatement(file, {std::string_view(std::string(100, 'x')), "y"sv});
  EXPECT_EQ(file.out(), std::string(100, 'x') + "y|");
}

}  // namespace
}  // namespace zota
