/*
 * Draws the history as a bulletin: one trend line per leading conference and reader, then the
 * all-time leaders in two halves side by side. WriteHistoryBulletin trims a copy of the history to
 * the newest periods, gets the trend rows from TopOverThePeriods, and has LayOut fix the widths
 * before a line is written. The free functions then append to one HistoryBulletinWriter in the
 * order the lines appear, and Take ends the job by moving the text out.
 */
#include "report/history_bulletin.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "report/report_figures.h"

namespace zota {

namespace {

// At 48 marks, with three blanks and a read column of 9, 79 - 3 - 48 - 9 = 19 columns remain for
// names.
constexpr std::size_t kMostPeriods = 48;
constexpr std::size_t kLongestName = 30;

constexpr std::string_view kConferenceHeading = "Conference";
constexpr std::string_view kUserHeading = "Reader";
constexpr std::string_view kTrendHeading = "Trend";
constexpr std::string_view kReadHeading = "Msgs read";

// The marks from the least to the most; a period without messages read shows a blank.
constexpr std::string_view kAsciiMarks = ".:-=+*#";
constexpr std::string_view kAnsiMarks = "\xB0\xB1\xB2\xDB";  // CP437 shades and full block

// The dates of the periods' span: "YYYY-MM-DD".
std::string Day(const std::string& period_time) { return period_time.substr(0, 10); }

class HistoryBulletinWriter : public BulletinText {
 public:
  explicit HistoryBulletinWriter(BulletinStyle style) : BulletinText(style) {}

  std::string Name(std::string_view name) const { return ShownName(name, style()); }
  std::string_view Marks() const {
    return style() == BulletinStyle::kAnsi ? kAnsiMarks : kAsciiMarks;
  }

  void Title(const History& history) {
    const std::string span = history.periods.empty()
                                 ? "Message history: no period archived yet."
                                 : "Message history from " + Day(history.periods.front().start) +
                                       " to " + Day(history.periods.back().end) + ".";
    std::string title = Name(history.board_name);
    // A span with two dates takes 46 columns, so with the ": " a board name can keep 31 before it
    // is cut. The full title then fills all 79 columns and left is 0.
    const std::size_t room = kBulletinColumns - span.size() - 2;
    if (title.size() > room) title.resize(room);
    title = title.empty() ? span : title + ": " + span;
    const std::size_t left = (kBulletinColumns - title.size()) / 2;
    Colour(kTitleColour);
    Text(std::string(left, ' '));
    Text(title);
    if (style() == BulletinStyle::kAnsi) {
      Text(std::string(kBulletinColumns - left - title.size(), ' '));
    }
    EndLine();
  }

  // The caller passes true when the last period shown is still running; GatherHistory puts that
  // period at the end.
  void Legend(bool running) {
    Colour(kNameColour);
    Text(" One mark per period, oldest first");
    if (running) Text(", the last running");
    Text("; none to most: ");
    Colour(kConferenceBarColour);
    Text(Marks());
    EndLine();
  }

  // A mark per period: its figure against the row's largest, the smallest mark for any figure
  // above 0.
  std::string Trend(const std::vector<double>& figures) const {
    // The row must hold at least one figure, since max_element on an empty vector has nothing to
    // point to. TopOverThePeriods ensures this: a row comes from some period, and its figures have
    // a place for each period.
    const double largest = *std::max_element(figures.begin(), figures.end());
    const std::string_view marks = Marks();
    std::string trend;
    for (double figure : figures) {
      // The blank holds the period's place, so the marks of all rows stay in step. The test on
      // largest also keeps the division below from dividing by 0.
      if (!(figure > 0) || !(largest > 0)) {
        trend += ' ';
        continue;
      }
      const auto levels = static_cast<double>(marks.size());
      // Rounding up spreads the figures over the marks. For 30 against a largest of 100, ASCII has
      // 7 marks: 2.1 becomes 3, the third mark, '-'. ANSI has 4: 1.2 becomes 2, the second shade.
      // The largest figure itself reaches the last mark, and the clamp keeps the index within the
      // marks.
      const double level = std::ceil(figure / largest * levels);
      const auto index = static_cast<std::size_t>(std::clamp(level, 1.0, levels));
      trend += marks[index - 1];
    }
    return trend;
  }
};

struct Columns {
  std::size_t name = 0;
  std::size_t trend = 0;
  std::size_t read = kReadHeading.size();
};

// Both lists share one set of widths, so their columns line up under each other. The trend column
// is as wide as the number of periods, but never narrower than its heading.
Columns LayOut(const std::vector<TrendRow>& conferences, const std::vector<TrendRow>& users,
               std::size_t periods) {
  Columns columns;
  columns.trend = std::max(periods, kTrendHeading.size());
  columns.name = std::max(kConferenceHeading.size(), kUserHeading.size());
  for (const auto* rows : {&conferences, &users}) {
    for (const TrendRow& row : *rows) {
      columns.name = std::max(columns.name, row.name.size());
      columns.read = std::max(columns.read, GroupedFigure(row.total).size());
    }
  }
  // The 3 counts the blank before the name and those on either side of the trend. With 12 periods
  // and a read column of 9, room is 55 and kLongestName decides; with 48 periods room is 19 and
  // long names are cut further.
  const std::size_t room = kBulletinColumns - 3 - columns.trend - columns.read;
  columns.name = std::min({columns.name, kLongestName, room});
  return columns;
}

void WriteTrends(HistoryBulletinWriter& writer, const Columns& columns, std::string_view heading,
                 const std::vector<TrendRow>& rows, std::string_view colour) {
  writer.Colour(kHeadingColour);
  writer.Text(" ");
  // The extra column here and in the next call is the blank that the rows below write separately.
  writer.Padded(heading, columns.name + 1);
  writer.Padded(kTrendHeading, columns.trend + 1);
  writer.RightAligned(kReadHeading, columns.read);
  writer.EndLine();
  for (const TrendRow& row : rows) {
    writer.Colour(kNameColour);
    writer.Text(" ");
    writer.Padded(writer.Name(row.name), columns.name);
    writer.Text(" ");
    writer.Colour(colour);
    writer.Padded(writer.Trend(row.figures), columns.trend);
    writer.Text(" ");
    writer.Colour(kFigureColour);
    writer.RightAligned(GroupedFigure(row.total), columns.read);
    writer.EndLine();
  }
}

// Two lists side by side, each in half the width less a blank between them.
constexpr std::size_t kHalf = (kBulletinColumns - 1) / 2;
constexpr std::size_t kHalfFigure = 11;
// Of the 39 columns in a half, 2 are the blanks before the name and before the figure and 11 the
// figure, which leaves 26 for the name. Two halves and the blank between them make 79.
constexpr std::size_t kHalfName = kHalf - 2 - kHalfFigure;

// Writes one entry of the two-column list without ending the line, as the other half may follow.
void WriteHalf(HistoryBulletinWriter& writer, const HistoryRow* row) {
  if (row == nullptr) return;
  writer.Colour(kNameColour);
  writer.Text(" ");
  writer.Padded(writer.Name(row->name), kHalfName);
  writer.Text(" ");
  writer.Colour(kFigureColour);
  writer.RightAligned(GroupedFigure(row->messages_read), kHalfFigure);
}

void WriteAllTime(HistoryBulletinWriter& writer, const History& history, int top) {
  writer.Colour(kHeadingColour);
  writer.Text(" All-time leaders");
  if (history.all_time_periods > 0) {
    writer.Text(", " + std::to_string(history.all_time_periods) +
                (history.all_time_periods == 1 ? " period" : " periods") + " since " +
                Day(history.all_time_start));
  }
  writer.EndLine();
  writer.Colour(kHeadingColour);
  for (std::string_view heading : {kConferenceHeading, kUserHeading}) {
    writer.Text(" ");
    writer.Padded(heading, kHalfName + 1);
    writer.RightAligned(kReadHeading, kHalfFigure);
    // The blank between the halves follows the first heading alone.
    if (heading == kConferenceHeading) writer.Text(" ");
  }
  writer.EndLine();
  const std::vector<HistoryRow> conferences = FirstRows(history.all_time_conferences, top);
  const std::vector<HistoryRow> users = FirstRows(history.all_time_users, top);
  // Runs to the end of the longer list, so the two may differ in length.
  for (std::size_t i = 0; i < std::max(conferences.size(), users.size()); ++i) {
    if (i < conferences.size()) {
      WriteHalf(writer, &conferences[i]);
    } else {
      // Blanks stand in for a missing conference, or the reader would slide into the left half. A
      // missing reader needs none, as the line just ends early.
      writer.Text(std::string(kHalf, ' '));
    }
    if (i < users.size()) {
      writer.Text(" ");
      WriteHalf(writer, &users[i]);
    }
    writer.EndLine();
  }
}

}  // namespace

std::string WriteHistoryBulletin(const History& history, int top, BulletinStyle style) {
  // The trends of the last periods that fit beside the names.
  History shown = history;
  // Trimming comes before the rows are gathered, so the ranking and totals cover just the periods
  // on display. Of 60 periods the oldest 12 go. The all-time sums were made earlier by
  // GatherHistory and still count them.
  if (shown.periods.size() > kMostPeriods) {
    shown.periods.erase(shown.periods.begin(), shown.periods.end() - kMostPeriods);
  }
  const std::vector<TrendRow> conferences =
      TopOverThePeriods(shown, ReportTable::kConferences, top);
  const std::vector<TrendRow> users = TopOverThePeriods(shown, ReportTable::kUsers, top);
  const Columns columns = LayOut(conferences, users, shown.periods.size());

  HistoryBulletinWriter writer(style);
  writer.Title(shown);
  writer.Legend(!shown.periods.empty() && shown.periods.back().running);
  WriteTrends(writer, columns, kConferenceHeading, conferences, kConferenceBarColour);
  WriteTrends(writer, columns, kUserHeading, users, kUserBarColour);
  WriteAllTime(writer, history, top);
  return writer.Take();
}

}  // namespace zota
