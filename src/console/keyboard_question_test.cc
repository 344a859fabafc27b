/*
 * Feeds scripted keys through the question loop into a screen model that has no display, then
 * compares the returned item and the rows left behind. The cursor and unread keys carry over
 * between questions of one test, so expected rows depend on call order.
 */
#include "console/keyboard_question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/scripted_keyboard.h"

namespace zota {
namespace {

constexpr std::string_view kLevelQuestion = "What display level would you like? (1, 2, or 3)";

class KeyboardQuestionTest : public ::testing::Test {
 protected:
  // Leaves the cursor on row 3, column 1, so a test's first prompt stands in row 3.
  KeyboardQuestionTest() { screen_.SetWindow(3, 21); }

  Item AskLevel() {
    return AskQuestion(screen_, keyboard_, kLevelQuestion, QuestionMark::kWith,
                       ItemKind::kInteger16);
  }
  std::vector<std::string> Rows(int from, int to) const {
    std::vector<std::string> rows;
    for (int r = from; r <= to; ++r) rows.push_back(screen_.TrimmedRow(r));
    return rows;
  }

  Screen screen_;
  ScriptedKeyboard keyboard_;
};

TEST_F(KeyboardQuestionTest, EchoesTheAnswerAndEndsTheLine) {
  keyboard_.Type("2\r");
  EXPECT_EQ(AskLevel().number, 2);
  EXPECT_EQ(Rows(3, 4), (std::vector<std::string>{std::string(kLevelQuestion) + "? 2", ""}));
  EXPECT_EQ(screen_.row(), 4);
  EXPECT_EQ(screen_.column(), 1);
}

TEST_F(KeyboardQuestionTest, BackspaceTakesBackACharacter) {
  // Codes 8 and 127 each take back one character, "31" to "3" to nothing. The literal is split
  // because \x7f2 would be read as a single escape.
  keyboard_.Type(
      "31\b\x7f"
      "2\n");
  EXPECT_EQ(AskLevel().number, 2);
  EXPECT_EQ(screen_.TrimmedRow(3), std::string(kLevelQuestion) + "? 2");

  // Nothing to take back: the prompt stays.
  keyboard_.Type("\b\bx\r");
  EXPECT_EQ(AskQuestion(screen_, keyboard_, "Name", QuestionMark::kWithout, ItemKind::kText).text,
            "x");
  EXPECT_EQ(screen_.TrimmedRow(4), "Namex");
}

TEST_F(KeyboardQuestionTest, ALineThatDoesNotFitIsAskedAgain) {
  // Each refused line takes two rows, its own and the message's, so the third prompt stands in row
  // 7.
  keyboard_.Type("1,2\rx\r3\r");
  EXPECT_EQ(AskLevel().number, 3);
  const std::string prompt = std::string(kLevelQuestion) + "? ";
  EXPECT_EQ(Rows(3, 8), (std::vector<std::string>{prompt + "1,2", "Redo from start", prompt + "x",
                                                  "Redo from start", prompt + "3", ""}));
}

TEST_F(KeyboardQuestionTest, ANumberTooLargeForItsKindIsAskedAgain) {
  // 40000 is above the 16-bit maximum of 32767; the kOverflow failure is turned into a refusal
  // inside the question.
  keyboard_.Type("40000\r1\r");
  EXPECT_EQ(AskLevel().number, 1);
  const std::string prompt = std::string(kLevelQuestion) + "? ";
  EXPECT_EQ(Rows(3, 5),
            (std::vector<std::string>{prompt + "40000", "Redo from start", prompt + "1"}));
}

TEST_F(KeyboardQuestionTest, EndOfInputGivesAnEmptyAnswer) {
  EXPECT_EQ(AskLevel().number, 0);
  EXPECT_EQ(screen_.TrimmedRow(3), std::string(kLevelQuestion) + "?");

  // A refused line at the end of input is not asked again.
  keyboard_.Type("abc");
  // The keys ran out before Enter, so an empty answer gives 0 and row 5 stays blank.
  EXPECT_EQ(AskLevel().number, 0);
  EXPECT_EQ(Rows(4, 5), (std::vector<std::string>{std::string(kLevelQuestion) + "? abc", ""}));

  keyboard_.Type("ab");
  // Text typed before the end of input is returned even without Enter.
  EXPECT_EQ(ReadLineWithEcho(screen_, keyboard_), "ab");
}

TEST_F(KeyboardQuestionTest, WaitForKeyTakesOneKey) {
  keyboard_.Type("xy");
  WaitForKey(screen_, keyboard_);
  EXPECT_EQ(keyboard_.Remaining(), "y");
  WaitForKey(screen_, keyboard_);
  WaitForKey(screen_, keyboard_);  // at the end of input it returns
  EXPECT_EQ(keyboard_.Remaining(), "");
}

}  // namespace
}  // namespace zota
