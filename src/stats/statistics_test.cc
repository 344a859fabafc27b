/*
 * Checks how the display level is found and which reports it leads to, running the operation with
 * different switches and typed answers. The final screen is cleared, so what was shown is looked
 * up in the screens the keyboard kept at each key request.
 */
#include "stats/statistics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/title_line.h"
#include "testing/stats_fixture.h"

namespace zota {
namespace {

// Without the blank that follows it on the screen, since trimmed rows lose it.
constexpr char kQuestion[] = "What display level would you like? (1, 2, or 3)?";
constexpr char kContinue[] = "-= Press the Space Bar or any key to Continue =-";

class StatisticsTest : public StatsFixture {
 protected:
  // Whether a screen kept from key `first` on shows the text.
  bool AnyRowHolds(std::string_view text, std::size_t first) const {
    for (std::size_t key = first; key < keys_.screens().size(); ++key) {
      const Screen& screen = keys_.screens()[key];
      for (int row = 1; row <= Screen::kRows; ++row) {
        if (screen.TrimmedRow(row).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
};

TEST_F(StatisticsTest, DisplayLevelChoosesTheReports) {
  // `tail` is the switch and `keys` what the operator types; the flags say whether the question, a
  // screen report and the text report are expected.
  static const struct {
    const char* tail;
    const char* keys;
    bool asked, screen, text;
  } cases[] = {
      {"/C1", "", false, true, false},   {"/C2", "", false, true, true},
      {"/c 2", "", false, true, true},   {"/C3", "", false, false, true},
      {"/C4", "", false, false, false},  {"/C2.5", "", false, false, false},
      {"/CX", "3\r", true, false, true}, {"/C", "3\r", true, false, true},
      {"/C", "0\r", true, false, false}, {"/C", "4\r", true, false, false},
      {"/C", "\r", true, false, false},  {"/C0", "x\r1\r", true, true, false},
      {"/C", "", true, false, false},  // the end of input answers with an empty line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tail) + " answered " + c.keys);
    // The report of the case before would otherwise pass for one written by this case.
    std::remove(report_path_.c_str());
    screen_ = Screen();
    // The kept screens pile up from case to case, so the search starts at this case's first.
    std::size_t first_key = keys_.screens().size();
    keys_.Type(c.keys);
    std::vector<bool> report_written_at_key;
    // Notes at each key request whether the text report already has content.
    keys_.on_key = [&] { report_written_at_key.push_back(!Report().empty()); };

    EXPECT_EQ(RunStats(c.tail), 0);

    EXPECT_EQ(AnyRowHolds(kQuestion, first_key), c.asked);
    EXPECT_EQ(AnyRowHolds(kContinue, first_key), c.screen);
    // Nothing typed may be left over: a case that asked for too few keys would fail here.
    EXPECT_EQ(keys_.Remaining(), "");
    EXPECT_EQ(!Report().empty(), c.text);
    // The screen reports come first; the text report follows the last key wait.
    for (bool written : report_written_at_key) EXPECT_FALSE(written);
    for (int row = 1; row <= Screen::kRows; ++row) EXPECT_EQ(Row(row), "") << row;
    EXPECT_EQ(screen_.window_top(), 1);
    EXPECT_EQ(screen_.window_bottom(), 25);
  }
}

TEST_F(StatisticsTest, AsksBelowTheCollectionAndAgainAfterALineThatDoesNotFit) {
  keys_.Type("x\r1\r");
  EXPECT_EQ(RunStats("/C"), 0);
  const std::string question = std::string(kQuestion) + " ";
  EXPECT_EQ(ScreenRows(At(0), 1, 5),
            (std::vector<std::string>{PadTo("", 22) + std::string(kTitleLine), "",
                                      "Working...  Please Stand-by.", kQuestion, ""}));
  EXPECT_EQ(At(0).row(), 4);
  EXPECT_EQ(At(0).column(), static_cast<int>(question.size()) + 1);
  // The keys are x, Enter, 1, so request 2 comes just after the refused line, with the question
  // repeated two rows below the first.
  EXPECT_EQ(ScreenRows(At(2), 3, 7),
            (std::vector<std::string>{"Working...  Please Stand-by.", question + "x",
                                      "Redo from start", kQuestion, ""}));
}

}  // namespace
}  // namespace zota
