/*
 * Builds the bulletin of one period as text lines of at most 79 columns. WriteBulletin first has
 * LayOut measure both lists, because a single set of column widths serves all rows, and then gives
 * that layout to a BulletinWriter, which appends the title, headings and rows to the buffer of its
 * BulletinText base. A line stays open until EndLine, which also resets the colour in the ANSI
 * style. Take moves the buffer out and so has to come last.
 */
#include "report/bulletin.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace zota {

namespace {

constexpr int kColumns = kBulletinColumns;
constexpr std::size_t kLongestName = 40;
constexpr int kShortestBar = 10;

constexpr char kFullBlock = '\xDB';  // CP437 full block
constexpr char kHalfBlock = '\xDD';  // CP437 left half block

constexpr std::string_view kConferenceHeading = "Conference";
constexpr std::string_view kUserHeading = "Reader";
constexpr std::string_view kReadHeading = "Msgs read";
constexpr std::string_view kReadersHeading = "Readers";

struct Layout {
  std::size_t name = 0;
  std::size_t bar = 0;
  std::size_t read = kReadHeading.size();
  std::size_t readers = kReadersHeading.size();
};

// The columns: " name bar read readers", the names and figures of both lists aligned; names cut
// where huge figures leave too little room for a bar.
Layout LayOut(const ReportFigures& figures) {
  Layout layout;
  layout.name = std::max(kConferenceHeading.size(), kUserHeading.size());
  for (const ConferenceFigure& c : figures.conferences) {
    layout.name = std::max(layout.name, c.name.size());
    layout.read = std::max(layout.read, GroupedFigure(c.messages_read).size());
    layout.readers = std::max(layout.readers, GroupedFigure(c.readers).size());
  }
  for (const UserFigure& u : figures.users) {
    layout.name = std::max(layout.name, u.name.size());
    layout.read = std::max(layout.read, GroupedFigure(u.messages_read).size());
  }
  layout.name = std::min(layout.name, kLongestName);
  // Four blanks go off the width: one before the name and one ahead of each later column. With
  // figures no wider than their headings (9 and 7), rest is 79 - 4 - 16 = 59, so a 40-byte name
  // leaves 19 cells for the bar and a 12-byte name leaves 47.
  const int rest = kColumns - 4 - static_cast<int>(layout.read + layout.readers);
  const int name = std::min(static_cast<int>(layout.name), rest - kShortestBar);
  layout.name = static_cast<std::size_t>(name);
  layout.bar = static_cast<std::size_t>(rest - name);
  return layout;
}

class BulletinWriter : public BulletinText {
 public:
  BulletinWriter(BulletinStyle style, Layout layout) : BulletinText(style), layout_(layout) {}

  void Title(const ReportFigures& figures) {
    const std::string period =
        "Message Statistics from " + figures.period.start + " to " + figures.period.end + ".";
    std::string title = ShownName(figures.board_name, style());
    // The 2 is the ": " between the board's name and the period. The name is what gets cut, so the
    // period stays whole.
    const std::size_t room = kColumns - period.size() - 2;
    if (title.size() > room) title.resize(room);
    title = title.empty() ? period : title + ": " + period;
    // The division rounds down, so an odd blank falls to the right: a title of 50 has 14 blanks
    // before it and 15 after.
    std::size_t left = (kColumns - title.size()) / 2;
    Colour(kTitleColour);
    Text(std::string(left, ' '));
    Text(title);
    // The coloured bar runs the whole width; plain text ends with its last character.
    if (style() == BulletinStyle::kAnsi) Text(std::string(kColumns - left - title.size(), ' '));
    EndLine();
  }

  void Heading(std::string_view list, bool with_readers) {
    Colour(kHeadingColour);
    Text(" ");
    // This width spans the name, a blank, the bar and another blank, which puts the next heading
    // right above its figures.
    Padded(list, layout_.name + 1 + layout_.bar + 1);
    RightAligned(kReadHeading, layout_.read);
    if (with_readers) {
      Text(" ");
      RightAligned(kReadersHeading, layout_.readers);
    }
    EndLine();
  }

  // A bar of `figure` against the list's largest: whole cells, and a half cell in colour; at
  // least the smallest piece for any figure above 0.
  void Bar(double figure, double largest, std::string_view colour) {
    const bool halves = style() == BulletinStyle::kAnsi;
    const auto cells = static_cast<double>(layout_.bar);
    const double pieces = halves ? 2.0 * cells : cells;
    // With 47 cells in ANSI there are 94 pieces: a third of the largest gives 31.3, rounded to 31,
    // drawn as 15 full blocks and a half one. In ASCII the same figure gives 15.7, so 16 marks. A
    // largest of 0 skips the division and leaves one piece.
    auto shown = static_cast<std::size_t>(
        std::max(1.0, std::round(largest > 0 ? figure / largest * pieces : 0)));
    std::string bar(halves ? shown / 2 : shown, halves ? kFullBlock : '#');
    if (halves && shown % 2 == 1) bar += kHalfBlock;
    Colour(colour);
    Padded(bar, layout_.bar);
  }

  // Leaves the line open after the messages read, so that the caller can add the readers column
  // before it calls EndLine.
  void Row(std::string_view name, double figure, double largest, std::string_view bar_colour) {
    Colour(kNameColour);
    Text(" ");
    // ShownName gives one byte for each byte of the name, so the width LayOut measured on the raw
    // name still fits.
    Padded(ShownName(name, style()), layout_.name);
    Text(" ");
    Bar(figure, largest, bar_colour);
    Text(" ");
    Colour(kFigureColour);
    RightAligned(GroupedFigure(figure), layout_.read);
  }

  const Layout& layout() const { return layout_; }

 private:
  Layout layout_;
};

}  // namespace

std::string WriteBulletin(const ReportFigures& figures, BulletinStyle style) {
  BulletinWriter writer(style, LayOut(figures));
  writer.Title(figures);
  writer.Heading(kConferenceHeading, true);
  for (const ConferenceFigure& c : figures.conferences) {
    // The first row sets the scale, so the list should come with its largest figure first; Padded
    // would cut a longer bar at the column's width. Inside the loop the list has a row, so front()
    // is valid.
    writer.Row(c.name, c.messages_read, figures.conferences.front().messages_read,
               kConferenceBarColour);
    writer.Text(" ");
    writer.Colour(kReadersColour);
    writer.RightAligned(GroupedFigure(c.readers), writer.layout().readers);
    writer.EndLine();
  }
  writer.Heading(kUserHeading, false);
  for (const UserFigure& u : figures.users) {
    writer.Row(u.name, u.messages_read, figures.users.front().messages_read, kUserBarColour);
    writer.EndLine();
  }
  return writer.Take();
}

}  // namespace zota
