/*
 * Feeds small in-memory texts to TextReader and ReadAnswerItem and compares the lines, items and
 * failures that come back. A reader carries its position from call to call, so the order of reads
 * within a test is part of what is checked. The table tests read as many entries as a row expects,
 * then ask for the end of the file, which shows that the last separator was consumed too. One test
 * goes through a real file system, to cover Open and its two failures.
 */
#include "textio/text_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/system_file_system.h"
#include "testing/failure_matchers.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

using namespace std::string_literals;

// Leaves the reader at its end, so a caller can go on to check that one more read fails.
std::vector<std::string> AllLines(TextReader& reader) {
  std::vector<std::string> lines;
  while (!reader.AtEndOfFile()) lines.push_back(reader.ReadLine());
  return lines;
}

TEST(TextReaderTest, ReadsLinesUpToEachCr) {
  static const struct {
    // Rows with an embedded NUL need the s suffix, as a plain literal would be cut at the first
    // NUL. The literals holding \x1a are split because a hex escape would also take in a following
    // "c" or "a" as a digit.
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {" x, \"y\" \r\n\r\nlast", {" x, \"y\" ", "", "last"}},
      {"a\rb\n\r\nc", {"a", "b\n", "c"}},
      {"a\0b\r\n\0\r\n"s, {"ab", ""}},
      {"a\r\nb\x1a"
       "c\r\n",
       {"a", "b"}},
      {"\x1a"
       "a\r\n",
       {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    TextReader reader(c.content, "T");
    EXPECT_EQ(AllLines(reader), c.lines) << c.content;
    // Holds for the empty content and for one that starts with Ctrl-Z as well: neither yields even
    // an empty line.
    EXPECT_THAT([&] { reader.ReadLine(); }, ThrowsFailure(kInputPastEndOfFile)) << c.content;
  }
}

TEST(TextReaderTest, LineViewsPointIntoTheContent) {
  TextReader reader("3: 150 ; 162 \r\n4: 1 ; 2 \r\n", "T");
  EXPECT_EQ(reader.ReadLineView(), "3: 150 ; 162 ");
  EXPECT_EQ(reader.ReadLineView(), "4: 1 ; 2 ");
  // The CR and LF after the second line were consumed with it, so they do not count as a third,
  // empty line.
  EXPECT_TRUE(reader.AtEndOfFile());
  EXPECT_THAT([&] { reader.ReadLineView(); }, ThrowsFailure(kInputPastEndOfFile));
}

// A comma is not required between items: after the closing quote in "quoted" rest,x the separator
// step skips the blank, finds "r" and consumes nothing more, so "rest" becomes the next item.
// Leading tabs are dropped but trailing ones stay, since only blanks are trimmed from the end.
TEST(TextReaderTest, TextItems) {
  static const struct {
    std::string content;
    std::vector<std::string> items;
  } cases[] = {
      {"abc,def\r\n", {"abc", "def"}},
      {"  abc  ,\t def \r\nghi", {"abc", "def", "ghi"}},
      {"\"a, b\r\n c\",d", {"a, b\r\n c", "d"}},
      {"\"quoted\"  ,next", {"quoted", "next"}},
      {"\"quoted\" rest,x", {"quoted", "rest", "x"}},
      {"\"open to the end", {"open to the end"}},
      {"C:\\BBS\\NODE1,C:\\a b\r\n", {"C:\\BBS\\NODE1", "C:\\a b"}},
      {"a\nb\r\n", {"ab"}},
      {"\r\nx\r\n", {"", "x"}},
      {",x", {"", "x"}},
      {"a\0b\0,\0\"c\0\"\0"s, {"ab", "c"}},
      {"a\tb\t ,c", {"a\tb\t", "c"}},
      {"one\r\ntwo\x1a,three", {"one", "two"}},
  };
  for (const auto& c : cases) {
    TextReader reader(c.content, "T");
    std::vector<std::string> items;
    for (std::size_t i = 0; i < c.items.size(); ++i) {
      items.push_back(reader.ReadItem(ItemKind::kText).text);
    }
    EXPECT_EQ(items, c.items) << c.content;
    EXPECT_TRUE(reader.AtEndOfFile()) << c.content;
    EXPECT_THAT([&] { reader.ReadItem(ItemKind::kText); }, ThrowsFailure(kInputPastEndOfFile))
        << c.content;
  }
}

// A blank ends a number, so " 1 2" holds two items. Text without a number reads as 0, and halves
// go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The 0.1 row expects the single-precision
// value widened back to double, which differs from the double 0.1.
TEST(TextReaderTest, NumberItems) {
  static const struct {
    std::string content;
    ItemKind kind;
    std::vector<double> numbers;
  } cases[] = {
      {" 12 \r\n", ItemKind::kInteger16, {12}},
      {"1,2,3", ItemKind::kInteger32, {1, 2, 3}},
      {" 1 2", ItemKind::kDouble, {1, 2}},
      {"abc,7", ItemKind::kInteger16, {0, 7}},
      {"2.5\r\n3.5", ItemKind::kInteger16, {2, 4}},
      {"-2.5", ItemKind::kInteger32, {-2}},
      {"12abc 5", ItemKind::kDouble, {12, 5}},
      {"1\0"
       "2,3"s,
       ItemKind::kDouble,
       {12, 3}},
      {"&HFF", ItemKind::kInteger16, {255}},
      {" 35054.5452199074 \r\n", ItemKind::kDouble, {35054.5452199074}},
      {"0.1", ItemKind::kSingle, {static_cast<double>(0.1f)}},
      {"\r\n\r\n", ItemKind::kDouble, {0, 0}},
  };
  for (const auto& c : cases) {
    TextReader reader(c.content, "T");
    std::vector<double> numbers;
    for (std::size_t i = 0; i < c.numbers.size(); ++i) {
      numbers.push_back(reader.ReadItem(c.kind).number);
    }
    EXPECT_EQ(numbers, c.numbers) << c.content;
    EXPECT_TRUE(reader.AtEndOfFile()) << c.content;
  }
}

// The conversion raises its failure without knowing the file; ReadItem catches it and throws it
// again with the name.
TEST(TextReaderTest, NumberOutsideItsKindIsOverflowNamingTheFile) {
  TextReader reader("40000\r\n", "C:\\BBS\\ZOTA.WHO");
  EXPECT_THAT([&] { reader.ReadItem(ItemKind::kInteger16); },
              ThrowsFailure(kOverflow, "C:\\BBS\\ZOTA.WHO"));
  // 1E39 fits a double, so the text parses and it is the conversion to single that overflows.
  TextReader huge("1E39", "T");
  EXPECT_THAT([&] { huge.ReadItem(ItemKind::kSingle); }, ThrowsFailure(kOverflow));
}

// The unquoted item runs through the two trailing blanks before trimming them, which leaves the
// reader at the end.
TEST(TextReaderTest, EndOfFileBeforeAnItemNamesTheFile) {
  TextReader reader("only one  ", "C:\\BBS\\ZOTA.CFG");
  EXPECT_EQ(reader.ReadItem(ItemKind::kText).text, "only one");
  try {
    reader.ReadItem(ItemKind::kText);
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), kInputPastEndOfFile);
    EXPECT_EQ(failure.ReportLine(), "Input past end of file: C:\\BBS\\ZOTA.CFG");
  }
}

TEST(TextReaderTest, SixConfigurationItemsOnOneLineOrOnSix) {
  const std::vector<ItemKind> kinds = {ItemKind::kText, ItemKind::kDouble, ItemKind::kText,
                                       ItemKind::kText, ItemKind::kText,   ItemKind::kText};
  const std::vector<std::string> expected_texts = {
      "MY BBS", "3", "C:\\ZOTA\\REPORT.TXT", "C:\\BBS", "C:\\BBS\\MSGS", "C:\\BBS, USERS"};
  for (const std::string& content :
       {"MY BBS, 3 ,C:\\ZOTA\\REPORT.TXT,C:\\BBS,C:\\BBS\\MSGS,\"C:\\BBS, USERS\"\r\n"s,
        "MY BBS\r\n3\r\nC:\\ZOTA\\REPORT.TXT\r\nC:\\BBS\r\nC:\\BBS\\MSGS\r\n\"C:\\BBS, USERS\"\r\n"
        "ignored\r\n"s}) {
    TextReader reader(content, "ZOTA.CFG");
    // ReadItems takes an initializer list, which cannot be made from a vector, so the kinds are
    // spelled out.
    auto items = reader.ReadItems({kinds[0], kinds[1], kinds[2], kinds[3], kinds[4], kinds[5]});
    ASSERT_EQ(items.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(items[i].text, expected_texts[i]) << i;
    EXPECT_EQ(items[1].number, 3);
  }
  // Five items only: the CR and LF after the fifth are consumed with it, and the sixth read starts
  // at the end.
  TextReader short_file("MY BBS\r\n3\r\nC:\\R.TXT\r\nC:\\BBS\r\nC:\\MSGS\r\n", "ZOTA.CFG");
  EXPECT_THAT(
      [&] {
        short_file.ReadItems({kinds[0], kinds[1], kinds[2], kinds[3], kinds[4], kinds[5]});
      },
      ThrowsFailure(kInputPastEndOfFile));
}

TEST(TextReaderTest, OpenReadsTheWholeFile) {
  TempDir temp;
  Threads threads(0);
  std::unique_ptr<FileSystem> system_files = OpenSystemFileSystem(threads);
  FileSystem& files = *system_files;
  const std::string name = temp.path() + "/ZOTADATE";
  // The text after Ctrl-Z lies beyond the reader's end, so one item is enough to reach it.
  WriteNativeFile(name, " 35054.5 \r\n\x1a junk");
  TextReader reader = TextReader::Open(files, name);
  EXPECT_EQ(reader.name(), name);
  EXPECT_EQ(reader.ReadItem(ItemKind::kDouble).number, 35054.5);
  EXPECT_TRUE(reader.AtEndOfFile());
  EXPECT_THAT([&] { TextReader::Open(files, temp.path() + "/MISSING"); },
              ThrowsFailure(kFileNotFound));
  EXPECT_THAT([&] { TextReader::Open(files, temp.path() + "/NODIR/ZOTA.CFG"); },
              ThrowsFailure(kPathNotFound));
}

// An empty or blank line is a valid answer with empty text, not a misfit. A comma is refused even
// with nothing after it, because it announces a further item.
TEST(AnswerItemTest, TextAnswers) {
  static const struct {
    const char* line;
    std::optional<std::string> text;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"y", "y"},
      {"  Y  ", "Y"},
      {"yes", "yes"},
      {"\"a, b\"", "a, b"},
      {" \"q\"  ", "q"},
      {"a,b", std::nullopt},
      {"a,", std::nullopt},
      {",", std::nullopt},
      {"\"q\" x", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<Item> item = ReadAnswerItem(c.line, ItemKind::kText);
    ASSERT_EQ(item.has_value(), c.text.has_value()) << '"' << c.line << '"';
    if (item) {
      EXPECT_EQ(item->text, *c.text) << '"' << c.line << '"';
    }
  }
}

// "1E" scans as 1 with length 1, and the leftover "E" makes it a misfit. "2 abc" fails later: the
// item is just "2", but "abc" remains after the separator. Quotes have no meaning for numbers, so
// a quoted 2 has no digits where the scan stops.
TEST(AnswerItemTest, NumberAnswers) {
  static const struct {
    const char* line;
    std::optional<double> number;
  } cases[] = {
      {"", 0},
      {"  ", 0},
      {"2", 2},
      {" 3 ", 3},
      {"2.5", 2},
      {"-1", -1},
      {"1E1", 10},
      {"&H2", 2},
      {"abc", std::nullopt},
      {"2abc", std::nullopt},
      {"2 abc", std::nullopt},
      {"1E", std::nullopt},
      {"-", std::nullopt},
      {"2,3", std::nullopt},
      {"2,", std::nullopt},
      {"\"2\"", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<Item> item = ReadAnswerItem(c.line, ItemKind::kInteger16);
    ASSERT_EQ(item.has_value(), c.number.has_value()) << '"' << c.line << '"';
    if (item) {
      EXPECT_EQ(item->number, *c.number) << '"' << c.line << '"';
    }
  }
  // A number outside its kind throws rather than giving nullopt, since the conversion runs before
  // the check of the fit.
  EXPECT_THAT([] { ReadAnswerItem("40000", ItemKind::kInteger16); }, ThrowsFailure(kOverflow));
}

}  // namespace
}  // namespace zota
