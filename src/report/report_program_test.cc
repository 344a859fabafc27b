/*
 * Drives whole runs of RunReport over a board made of real files and compares the exit code,
 * standard output and standard error with expected text. StatsFixture supplies the board, the
 * clock and the caller directory; SmallBoard fills them with the tallies from which many of the
 * expected figures follow, so a change there moves the numbers in each test that calls it. Some
 * tests also run the statistics with /C3 over the same files and hold the report to their result:
 * ReadTextReport reads the figures back from the text report, and AsReportSaysIt turns the
 * recorded failure lines into this program's form.
 */
#include "report/report_program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "console/error_stream.h"
#include "platform/threads.h"
#include "testing/stats_fixture.h"
#include "testing/test_workers.h"
#include "textio/printed_number.h"

namespace zota {
namespace {

using Json = nlohmann::json;

// Pads on the left to `width`. The text must not be longer than that, because the difference is
// unsigned and would wrap round to a huge count.
std::string Right(const std::string& text, std::size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

// The last line gets its line end too, as in the reports, and an empty list gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class ReportTest : public StatsFixture {
 protected:
  // Starts the run in the caller directory itself, so no --dir is needed and a relative --output
  // lands beside the tallies.
  ReportResult RunReportWith(const std::vector<std::string>& arguments) {
    return RunReport(files_, clock_, threads_, caller_dir_, arguments);
  }

  // Chat 100 read by 2, General 25 by 3 (one of them the stray ZOTA.DAT), Files 25 by 2 (a tie,
  // General first by number), Quiet 0; Alice 1254 (1155 of it in conference 6, which the board
  // no longer has), Bob and Dave 25 each, Carol 0.
  void SmallBoard() {
    // The blanks around Chat are there on purpose: every format is expected to show the name
    // without them.
    board_.SetConferences({"General", "  Chat  ", "Quiet", "Files"});
    board_.SetUsers({"Alice", "Bob", "Carol", "Dave"});
    // Each entry is a conference, the pointer at the start of the period and the pointer now; the
    // messages read are the difference. Alice has 120 - 100 = 20 in General, 79 in Chat and 1155
    // in conference 6, together 1254.
    WriteTally("ZOTA1.DAT", {{1, 100, 120}, {2, 0, 79}, {6, 0, 1155}});
    WriteTally("ZOTA2.DAT", {{1, 0, 4}, {3, 9, 9}, {4, 10, 31}});
    // Equal pointers mean nothing read, so Carol counts neither as a reader of General nor as a
    // row among the users.
    WriteTally("ZOTA3.DAT", {{1, 5, 5}});
    // Dave's 21 in Chat and Alice's 79 make its 100; his 4 in Files and Bob's 21 make its 25. His
    // lines are out of conference order, which must not matter.
    WriteTally("ZOTA4.DAT", {{4, 0, 4}, {2, 0, 21}});
    // A tally without a user number adds one message and one reader to General but gives no row in
    // the list of users.
    WriteTally("ZOTA.DAT", {{1, 0, 1}});
  }
};

TEST_F(ReportTest, WritesEachFormatOfASmallBoard) {
  SmallBoard();
  const std::string title = "My Board: Message Statistics from 07 Dec 95 to 21 Dec 95.";
  // The longest bar in a list fills 49 cells and the others are scaled to it. In the conferences
  // 25 of 100 gives 12.25 cells, shown as 12; among the readers 25 of 1,254 gives 0.98, shown as
  // 1.
  const std::string bar_chat(49, '#'), bar_small(12, '#'), bar_one(1, '#');
  // A name column of 13 and a bar of 49 end at column 62; one blank and a figure 9 wide follow,
  // which is why the headings are padded to 63.
  const std::string ascii = Lines({
      std::string(11, ' ') + title,
      PadTo(" Conference", 63) + "Msgs read Readers",
      PadTo(" Chat", 13) + bar_chat + " " + Right("100", 9) + " " + Right("2", 7),
      PadTo(PadTo(" General", 13) + bar_small, 62) + " " + Right("25", 9) + " " + Right("3", 7),
      PadTo(PadTo(" Files", 13) + bar_small, 62) + " " + Right("25", 9) + " " + Right("2", 7),
      PadTo(" Reader", 63) + "Msgs read",
      PadTo(" Alice", 13) + std::string(49, '#') + " " + Right("1,254", 9),
      PadTo(PadTo(" Bob", 13) + bar_one, 62) + " " + Right("25", 9),
      PadTo(PadTo(" Dave", 13) + bar_one, 62) + " " + Right("25", 9),
  });

  // The same rows in colour, the bars in CP437 blocks with half cells: General's 25 of 100 is
  // 24.5 half cells, shown as 12 and a half.
  const std::string full(1, '\xDB'), half(1, '\xDD');
  auto blocks = [&](int n) {
    std::string bar;
    for (int i = 0; i < n; ++i) bar += full;
    return bar;
  };
  // The blanks that fill the bar's 49 cells stand inside its colour, before the next escape.
  // `bar_cells` counts a half block as a whole cell: General's 12 full blocks and one half take
  // 13, leaving 36 blanks.
  auto conference_row = [&](const std::string& name, const std::string& bar, int bar_cells,
                            const std::string& read, const std::string& readers) {
    return "\x1b[0;37m " + PadTo(name, 11) + " \x1b[1;32m" + bar +
           std::string(49 - bar_cells, ' ') + " \x1b[1;37m" + Right(read, 9) + " \x1b[0;36m" +
           Right(readers, 7) + "\x1b[0m";
  };
  // As for a conference, but with another bar colour and no readers column, so the reset follows
  // the figure directly.
  auto user_row = [&](const std::string& name, const std::string& bar, int bar_cells,
                      const std::string& read) {
    return "\x1b[0;37m " + PadTo(name, 11) + " \x1b[1;33m" + bar +
           std::string(49 - bar_cells, ' ') + " \x1b[1;37m" + Right(read, 9) + "\x1b[0m";
  };
  // The title is 57 characters long; 11 blanks on either side carry the coloured background over
  // 79 columns.
  const std::string ansi = Lines({
      "\x1b[1;37;44m" + std::string(11, ' ') + title + std::string(11, ' ') + "\x1b[0m",
      "\x1b[1;36m" + PadTo(" Conference", 63) + "Msgs read Readers\x1b[0m",
      conference_row("Chat", blocks(49), 49, "100", "2"),
      conference_row("General", blocks(12) + half, 13, "25", "3"),
      conference_row("Files", blocks(12) + half, 13, "25", "2"),
      "\x1b[1;36m" + PadTo(" Reader", 63) + "Msgs read\x1b[0m",
      user_row("Alice", blocks(49), 49, "1,254"),
      user_row("Bob", blocks(1), 1, "25"),
      user_row("Dave", blocks(1), 1, "25"),
  });

  const std::string conferences_csv = Lines(
      {"conference,name,messages read,readers", "2,Chat,100,2", "1,General,25,3", "4,Files,25,2"});
  const std::string users_csv =
      Lines({"user,name,messages read", "1,Alice,1254", "2,Bob,25", "4,Dave,25"});

  // Plain csv and csv with --table conferences must give the same bytes. The last case uses the
  // "=" form and puts --table before --format, so the order of the options must not matter.
  static const struct {
    std::vector<std::string> arguments;
    const std::string& expected;
  } cases[] = {{{"--format", "ascii"}, ascii},
               {{"--format", "ansi"}, ansi},
               {{"--format", "csv"}, conferences_csv},
               {{"--format", "csv", "--table", "conferences"}, conferences_csv},
               {{"--table=users", "--format=csv"}, users_csv}};
  for (const auto& c : cases) {
    ReportResult result = RunReportWith(c.arguments);
    EXPECT_EQ(result.exit_code, 0) << c.arguments.back();
    EXPECT_EQ(result.standard_error, "") << c.arguments.back();
    EXPECT_EQ(result.standard_output, c.expected) << c.arguments.back();
  }
  EXPECT_EQ(RunReportWith({}).standard_output, ascii) << "ascii is the default";

  ReportResult json = RunReportWith({"--format=json"});
  ReportResult result;
  EXPECT_EQ(json.exit_code, 0);
  // Parsed before comparing, so neither spacing nor the order of keys counts here. The total of
  // 150 is the sum of the three conference rows: Alice's 1155 in conference 6 is in her own figure
  // only. The 3 readers are Alice, Bob and Dave, without the stray tally.
  EXPECT_EQ(Json::parse(json.standard_output), Json::parse(R"({
    "board": "My Board",
    "period": {"start": "1995-12-07", "end": "1995-12-21"},
    "conferences": [
      {"number": 2, "name": "Chat", "messages_read": 100, "readers": 2},
      {"number": 1, "name": "General", "messages_read": 25, "readers": 3},
      {"number": 4, "name": "Files", "messages_read": 25, "readers": 2}],
    "users": [
      {"number": 1, "name": "Alice", "messages_read": 1254},
      {"number": 2, "name": "Bob", "messages_read": 25},
      {"number": 4, "name": "Dave", "messages_read": 25}],
    "totals": {"messages_read": 150, "readers": 3}})"));
  // Parsing hides the layout, so the indentation and the leading key are checked on the text
  // itself.
  EXPECT_TRUE(json.standard_output.starts_with("{\n  \"board\": \"My Board\",\n"));

  // One list alone leaves the other's key out, and keeps the totals.
  const Json whole = Json::parse(json.standard_output);
  for (const char* table : {"conferences", "users"}) {
    // The expected document is the whole one with a single key erased, so the board, the period
    // and the totals must come out unchanged.
    Json expected = whole;
    expected.erase(std::string(table) == "users" ? "conferences" : "users");
    result = RunReportWith({"--format", "json", "--table", table});
    EXPECT_EQ(result.exit_code, 0) << table;
    EXPECT_EQ(Json::parse(result.standard_output), expected) << table;
  }
}

// The page's period and its lists, chart and table, as bytes: the numbers under the bars and in
// the first column are the conferences' and users', each figure above its bar.
TEST_F(ReportTest, WritesThePagesPeriodChartsAndTablesOfASmallBoard) {
  SmallBoard();
  ReportResult result = RunReportWith({"--format", "html"});
  ASSERT_EQ(result.exit_code, 0) << result.standard_error;
  const std::string& page = result.standard_output;
  // Only the part from the period to the footer is compared; what the page holds before and after
  // it may change without breaking this test.
  const std::size_t from = page.find("<p>Message statistics");
  const std::size_t to = page.find("<footer>");
  // Both marks must be found before the substring is taken, since a start of npos would make
  // substr throw.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // The chart is 400 wide, so three bars get slots of 133.33 and start at 20, 153.33 and 286.67.
  // The tallest is 160.80 high and stands on the axis at 180.80; a figure of 25 beside 100 gives
  // 40.20, hence a top of 140.60. Bob's 25 beside 1,254 gives 3.21. Each figure is set 5.75 above
  // its bar.
  EXPECT_EQ(
      page.substr(from, to - from),
      R"(<p>Message statistics from <time datetime="1995-12-07">07 Dec 1995</time> to <time datetime="1995-12-21">21 Dec 1995</time></p>
<p><strong>150</strong> messages read by <strong>3</strong> readers</p>
</header>
<section id="conferences">
<h2>Most read conferences</h2>
<svg class="chart" viewBox="0 0 400.00 200.00" role="img" aria-label="Most read conferences">
<line class="axis" x1="0" y1="180.80" x2="400.00" y2="180.80"/>
<rect class="bar" x="20.00" y="20.00" width="93.33" height="160.80"><title>Chat: 100</title></rect>
<rect class="bar" x="153.33" y="140.60" width="93.33" height="40.20"><title>General: 25</title></rect>
<rect class="bar" x="286.67" y="140.60" width="93.33" height="40.20"><title>Files: 25</title></rect>
<text class="figure" x="66.67" y="14.25">100</text>
<text class="figure" x="200.00" y="134.85">25</text>
<text class="figure" x="333.33" y="134.85">25</text>
<text class="number" x="66.67" y="194.25">2</text>
<text class="number" x="200.00" y="194.25">1</text>
<text class="number" x="333.33" y="194.25">4</text>
</svg>
<table>
<thead><tr><th class="num">#</th><th>Conference</th><th class="num">Messages read</th><th class="num">Readers</th></tr></thead>
<tbody>
<tr><td class="num">2</td><td class="name">Chat</td><td class="num">100</td><td class="num">2</td></tr>
<tr><td class="num">1</td><td class="name">General</td><td class="num">25</td><td class="num">3</td></tr>
<tr><td class="num">4</td><td class="name">Files</td><td class="num">25</td><td class="num">2</td></tr>
</tbody>
</table>
</section>
<section id="users">
<h2>Top readers</h2>
<svg class="chart" viewBox="0 0 400.00 200.00" role="img" aria-label="Top readers">
<line class="axis" x1="0" y1="180.80" x2="400.00" y2="180.80"/>
<rect class="bar" x="20.00" y="20.00" width="93.33" height="160.80"><title>Alice: 1,254</title></rect>
<rect class="bar" x="153.33" y="177.59" width="93.33" height="3.21"><title>Bob: 25</title></rect>
<rect class="bar" x="286.67" y="177.59" width="93.33" height="3.21"><title>Dave: 25</title></rect>
<text class="figure" x="66.67" y="14.25">1,254</text>
<text class="figure" x="200.00" y="171.84">25</text>
<text class="figure" x="333.33" y="171.84">25</text>
<text class="number" x="66.67" y="194.25">1</text>
<text class="number" x="200.00" y="194.25">2</text>
<text class="number" x="333.33" y="194.25">4</text>
</svg>
<table>
<thead><tr><th class="num">#</th><th>Reader</th><th class="num">Messages read</th></tr></thead>
<tbody>
<tr><td class="num">1</td><td class="name">Alice</td><td class="num">1,254</td></tr>
<tr><td class="num">2</td><td class="name">Bob</td><td class="num">25</td></tr>
<tr><td class="num">4</td><td class="name">Dave</td><td class="num">25</td></tr>
</tbody>
</table>
</section>
)");
}

TEST_F(ReportTest, KeepsTheTopRowsAndLeavesExcludedUsersAndConferencesOutOfEveryFigure) {
  SmallBoard();
  // Without Alice's tally and conference 2: General 4 + 1 by Bob and the stray file, Files 25
  // by Bob and Dave; Bob 4 + 21, Dave 4.
  static const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> conferences;
    std::vector<std::string> users;
  } cases[] = {
      {{"--exclude-user", "1", "--exclude-conference=2"},
       {"4,Files,25,2", "1,General,5,2"},
       {"2,Bob,25", "4,Dave,4"}},
      {{"--exclude-user", "3,1,1", "--exclude-conference", "2,9"},
       {"4,Files,25,2", "1,General,5,2"},
       {"2,Bob,25", "4,Dave,4"}},
      {{"--top", "1"}, {"2,Chat,100,2"}, {"1,Alice,1254"}},
      {{"--top", "0", "--exclude-user", "1,2,4"}, {"1,General,1,1"}, {}},
  };
  for (const auto& c : cases) {
    for (const char* table : {"conferences", "users"}) {
      // Copied, because each case runs once per list and the options added here must not pile up.
      std::vector<std::string> arguments = c.arguments;
      arguments.insert(arguments.end(), {"--format=csv", "--table", table});
      std::vector<std::string> lines = std::string(table) == "users" ? c.users : c.conferences;
      // The heading is expected even where no row is left, as for the users of the last case.
      lines.insert(lines.begin(), std::string(table) == "users"
                                      ? "user,name,messages read"
                                      : "conference,name,messages read,readers");
      ReportResult result = RunReportWith(arguments);
      EXPECT_EQ(result.exit_code, 0) << arguments[1] << " " << table;
      EXPECT_EQ(result.standard_output, Lines(lines)) << arguments[1] << " " << table;
    }
  }
  // The totals count every listed row, not only those kept.
  Json top = Json::parse(RunReportWith({"--format", "json", "--top", "1"}).standard_output);
  EXPECT_EQ(top["totals"], Json::parse(R"({"messages_read": 150, "readers": 3})"));
  // General's 5 and Files' 25 make 30. The 2 readers are Bob and Dave: the stray tally's message
  // is in the sum, but it is not counted as a reader.
  Json excluded = Json::parse(
      RunReportWith({"--format", "json", "--exclude-user", "1", "--exclude-conference", "2"})
          .standard_output);
  EXPECT_EQ(excluded["totals"], Json::parse(R"({"messages_read": 30, "readers": 2})"));
}

TEST_F(ReportTest, ListsEveryRowInCsvAndJsonUnlessTopIsGiven) {
  // Twelve conferences and twelve readers: user u reads u messages in conference u.
  std::vector<std::string> conferences, users;
  // Twelve is above the usual limit of 10, so a row limit shows in the counts. Each user and each
  // conference has a figure above zero, so none is missing for want of reading.
  for (int n = 1; n <= 12; ++n) {
    conferences.push_back("Area " + std::to_string(n));
    users.push_back("User " + std::to_string(n));
    WriteTally("ZOTA" + std::to_string(n) + ".DAT", {{n, 0, n}});
  }
  board_.SetConferences(conferences);
  board_.SetUsers(users);
  // Counts the places where `what` occurs, going on one character after each find.
  auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  // Every csv line ends in a line end, the heading too, so twelve rows give 13 and one is taken
  // off.
  auto csv_rows = [&](const std::string& out) { return count(out, "\r\n") - 1; };
  auto json_rows = [](const std::string& out) {
    Json json = Json::parse(out);
    return json["conferences"].size() + json["users"].size();
  };
  // The blanks around the words keep the headings, which say Conference and Reader, from being
  // counted as rows.
  auto bulletin_rows = [&](const std::string& out) {
    return count(out, " Area ") + count(out, " User ");
  };
  // One bar is drawn for each row of either chart, so ten conferences and ten readers give 20.
  auto page_rows = [&](const std::string& out) { return count(out, "<rect class=\"bar\""); };
  // csv expects 12 where json expects 24, since csv writes one list and json both. --top applies
  // to each list by itself: 3 gives 6 rows in json.
  const struct {
    std::vector<std::string> arguments;
    std::function<std::size_t(const std::string&)> rows;
    std::size_t expected;
  } cases[] = {
      {{"--format", "csv"}, csv_rows, 12},
      {{"--format", "csv", "--table", "users"}, csv_rows, 12},
      {{"--format", "csv", "--top", "10"}, csv_rows, 10},
      {{"--format", "json"}, json_rows, 24},
      {{"--format", "json", "--top", "3"}, json_rows, 6},
      {{"--format", "ascii"}, bulletin_rows, 20},
      {{"--format", "ascii", "--top", "0"}, bulletin_rows, 24},
      {{"--format", "ansi"}, bulletin_rows, 20},
      {{"--format", "html"}, page_rows, 20},
  };
  for (const auto& c : cases) {
    ReportResult result = RunReportWith(c.arguments);
    ASSERT_EQ(result.exit_code, 0) << result.standard_error;
    EXPECT_EQ(c.rows(result.standard_output), c.expected)
        << c.arguments[1] << " " << c.arguments.back();
  }
}

// The figures of `zota /C3`'s report file: conference number to messages read and readers, user
// name to total, each as the file shows it.
struct TextReportFigures {
  // Figures are kept as printed text, not as numbers, so a difference in rounding or in form shows
  // as well.
  std::map<int, std::pair<std::string, std::string>> conferences;
  std::map<std::string, std::string> users;
};

// Cuts the end first. For a text of blanks alone, find_last_not_of gives npos, and npos + 1 is 0,
// so all of it goes and the second step has nothing left to do.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// Reads by fixed columns, so it depends on the layout of the text report: a shift of one column
// there breaks this reader, not the figures.
TextReportFigures ReadTextReport(const std::string& report) {
  std::vector<std::string> lines;
  // The report must end in a line end: the step goes two characters past the next one found, and
  // without one it would wrap round to the beginning.
  for (std::size_t at = 0; at < report.size(); at = report.find("\r\n", at) + 2) {
    lines.push_back(report.substr(at, report.find("\r\n", at) - at));
  }
  TextReportFigures figures;
  // The conferences come first in the report; the heading of the users switches the reading over
  // for the rest of the lines.
  bool users = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find("Users Name") != std::string::npos) users = true;
    if (!users && line.starts_with("  #")) {
      // A figure in exponent form runs past column 65: the readers go to the next line.
      std::string read = Trimmed(line.substr(53));
      std::string readers;
      // A blank inside the trimmed text separates the two figures of a row. With "25   3" the
      // first becomes 25 and the readers 3.
      if (std::size_t blank = read.find(' '); blank != std::string::npos) {
        readers = Trimmed(read.substr(blank));
        read.resize(blank);
      } else {
        // Moves `i` on, so that the loop does not look at the line of readers again; at() throws
        // if the report stops short.
        readers = Trimmed(lines.at(++i));
      }
      figures.conferences[std::stoi(line.substr(3, 8))] = {read, readers};
    } else if (users && line.size() > 52 && std::isdigit(static_cast<unsigned char>(line[52]))) {
      figures.users[Trimmed(line.substr(18, 34))] = line.substr(52);
    }
  }
  return figures;
}

// Holds the json figures to the text report for the same tallies, then repeats a run with other
// numbers of workers. The text report is written first, and both read the same files.
TEST_F(ReportTest, EveryFigureEqualsWhatTheTextReportWrites) {
  // Random tallies: negative reading, conferences the board no longer has, a stray ZOTA.DAT,
  // and one conference whose total is beyond single precision's whole numbers.
  std::mt19937 random(7);
  std::vector<std::string> conference_names, user_names;
  for (int c = 1; c <= 30; ++c) conference_names.push_back("Area " + std::to_string(c));
  for (int u = 1; u <= 60; ++u) user_names.push_back("User " + std::to_string(u));
  board_.SetConferences(conference_names);
  board_.SetUsers(user_names);
  // The generator has a fixed seed, so each run of the test draws the same tallies.
  for (int u = 1; u <= 60; ++u) {
    std::vector<Line> lines;
    // Goes two past the board's 30 conferences, so that some users have reading in numbers without
    // a name. About one line in three is kept.
    for (int c = 1; c <= 32; ++c) {
      if (random() % 3 != 0) continue;
      const std::int32_t start = static_cast<std::int32_t>(random() % 5000);
      // The difference runs from -50 to 349, so some lines count backwards.
      lines.push_back({c, start, start + static_cast<std::int32_t>(random() % 400) - 50});
    }
    // Sixty users with at least 30,000,000 each bring conference 30 to 1.8 billion, far beyond
    // 16,777,216, up to which single precision holds every whole number, yet below the
    // 2,147,483,647 of a signed 32-bit total. It also keeps every user's total positive and at
    // eight digits. A user may have a second line for conference 30 from the loop above.
    lines.push_back({30, 0, 30'000'000 + static_cast<std::int32_t>(random() % 1000)});
    WriteTally("ZOTA" + std::to_string(u) + ".DAT", lines);
  }
  WriteTally("ZOTA.DAT", {{3, 0, 17}});

  ASSERT_EQ(RunStats("/C3"), 0);
  TextReportFigures text = ReadTextReport(Report());
  // Guards against a reader that finds next to nothing, which would make the comparisons below say
  // little.
  ASSERT_GT(text.conferences.size(), 25u);
  // Makes sure that the data does reach the exponent form, and with it the branch of
  // ReadTextReport that takes the readers from the next line.
  ASSERT_TRUE(text.conferences.at(30).first.ends_with("E+09")) << text.conferences.at(30).first;
  ASSERT_GT(text.users.size(), 50u);

  ReportResult result = RunReportWith({"--format", "json", "--top", "0"});
  ASSERT_EQ(result.exit_code, 0) << result.standard_error;
  Json json = Json::parse(result.standard_output);
  std::map<int, std::pair<std::string, std::string>> conferences;
  for (const Json& c : json["conferences"]) {
    // The text report prints the single-precision figure: so must the figure here be one.
    auto figure = [](const Json& value) {
      // Printed from a float and trimmed like the text that was read back, so that the two sides
      // compare as strings.
      std::string printed = NumberToPrintedText(static_cast<float>(value.get<double>()));
      EXPECT_EQ(static_cast<float>(value.get<double>()), value.get<double>());
      return Trimmed(printed);
    };
    // Keyed by number, so the order of the rows is not compared; what must agree is the set of
    // conferences and both figures of each.
    conferences[c["number"].get<int>()] = {figure(c["messages_read"]), figure(c["readers"])};
  }
  EXPECT_EQ(conferences, text.conferences);
  std::map<std::string, std::string> users;
  for (const Json& u : json["users"]) {
    // The users' totals appear in the text report with separators, so the json number gets the
    // same picture before it is compared.
    users[u["name"].get<std::string>()] =
        FormatNumber(u["messages_read"].get<double>(), "##,###,###");
  }
  EXPECT_EQ(users, text.users);

  // The same figures whoever added them up, also with a user and a conference left out.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--format", "json", "--top", "0"},
        std::vector<std::string>{"--format", "csv", "--exclude-user", "7", "--exclude-conference",
                                 "3"}}) {
    // The run with the fixture's own threads sets the expected bytes, so here the order of the
    // rows counts too.
    const ReportResult expected = RunReportWith(arguments);
    ASSERT_EQ(expected.exit_code, 0) << expected.standard_error;
    for (int workers : kWorkerCounts) {
      Threads threads(workers);
      // Calls RunReport directly, because RunReportWith uses the fixture's threads and the number
      // of workers has to vary here.
      const ReportResult same = RunReport(files_, clock_, threads, caller_dir_, arguments);
      EXPECT_EQ(same.standard_output, expected.standard_output) << workers << " workers";
    }
  }
}

TEST_F(ReportTest, ShowsNamesWithControlBytesAndQuotesSafely) {
  board_.SetConferences({"<b>Fish & \"Chips\"</b>", "a,b"});
  // Sixteen bytes, among them an escape, a byte 1 and the CP437 codes 0x82 and 0xE1, which stand
  // for é and ß.
  board_.SetUsers({std::string("Eve \x1b[2J \"Q\"\x01\x82t\xE1", 16), "O'Brien, Pat"});
  WriteTally("ZOTA1.DAT", {{1, 0, 5}, {2, 0, 1}});
  WriteTally("ZOTA2.DAT", {{2, 0, 3}});

  // A field with a comma or a quote is put in quotes, and a quote inside it is doubled. The second
  // conference adds 1 and 3 to 4 messages by 2 readers.
  EXPECT_EQ(RunReportWith({"--format", "csv"}).standard_output,
            Lines({"conference,name,messages read,readers", "1,\"<b>Fish & \"\"Chips\"\"</b>\",5,1",
                   "2,\"a,b\",4,2"}));
  // In csv the control bytes come out as the characters CP437 shows for them, ← and ☺, so no raw
  // escape is left in the name.
  EXPECT_EQ(
      RunReportWith({"--format", "csv", "--table", "users"}).standard_output,
      Lines({"user,name,messages read", "1,\"Eve ←[2J \"\"Q\"\"☺étß\",6", "2,\"O'Brien, Pat\",3"}));

  Json json = Json::parse(RunReportWith({"--format", "json"}).standard_output);
  EXPECT_EQ(json["conferences"][0]["name"], "<b>Fish & \"Chips\"</b>");
  EXPECT_EQ(json["users"][0]["name"], "Eve ←[2J \"Q\"☺étß");

  // No byte below 32 reaches a caller's terminal but the escapes of the colours.
  std::string ansi = RunReportWith({"--format", "ansi"}).standard_output;
  // The coloured bulletin stays in CP437: the two control bytes become question marks, while 0x82
  // and 0xE1 pass unchanged.
  EXPECT_NE(ansi.find(" Eve ?[2J \"Q\"?\x82t\xE1"), std::string::npos);
  std::string ascii = RunReportWith({"--format", "ascii"}).standard_output;
  EXPECT_NE(ascii.find(" Eve ?[2J \"Q\"?et? "), std::string::npos);
  for (char c : ascii) {
    // Covers the whole bulletin, not just the name. The cast makes a failure print the byte's
    // number instead of an unprintable character.
    EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 32 && c < 127)) << static_cast<int>(c);
  }

  std::string html = RunReportWith({"--format", "html"}).standard_output;
  EXPECT_NE(html.find("&lt;b&gt;Fish &amp; &quot;Chips&quot;&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(html.find("Eve ←[2J &quot;Q&quot;☺étß"), std::string::npos);
  EXPECT_NE(html.find("O&#39;Brien, Pat"), std::string::npos);
  // No tag from a name may survive anywhere in the page, be it in a table cell or in the title of
  // a bar.
  EXPECT_EQ(html.find("<b>"), std::string::npos);
}

TEST_F(ReportTest, WritesTheOutputFileWholeAndReadsTheStoreOnly) {
  SmallBoard();
  WriteTally("ZOTA7.TMP", {{1, 0, 9}});  // left by a stopped run: not a tally to count
  // Taken after the set-aside tally is written and before the run, so the comparison below would
  // show any file added, renamed or removed.
  const std::vector<std::string> before = OwnFileNames();
  const std::string bulletin = temp_.path() + "/BULLETIN.ANS";
  // An older bulletin is there first, so the run has to replace a file and not merely make one. It
  // lies outside the caller directory and so does not disturb the list of names.
  WriteNativeFile(bulletin, "last month's\r\n");

  ReportResult result = RunReportWith({"--format", "csv", "--output", bulletin});
  EXPECT_EQ(result.exit_code, 0) << result.standard_error;
  EXPECT_EQ(result.standard_output, "");
  // The new text must start at the first byte, with nothing of the old line before it.
  EXPECT_TRUE(ReadNativeFile(bulletin).starts_with("conference,name,messages read,readers\r\n2,"));
  EXPECT_FALSE(NativeFileExists(bulletin + ".WRK"));
  // No rename, no lock: the caller directory is as it was, the set-aside .TMP included.
  EXPECT_EQ(OwnFileNames(), before);
  EXPECT_FALSE(OwnExists("ZOTA.LCK"));

  // A name relative to the directory the run started in.
  result = RunReportWith({"--output", "relative.txt", "--top", "1"});
  EXPECT_EQ(result.exit_code, 0) << result.standard_error;
  // The title of the default ascii bulletin is indented by 11 blanks, which is enough to tell that
  // the report went to this file.
  EXPECT_EQ(ReadOwn("relative.txt").substr(0, 11), std::string(11, ' '));
}

TEST_F(ReportTest, TakesTheCallerDirectoryFromDir) {
  SmallBoard();
  // A sibling of the caller directory, so "../node" leads there only if it is taken from the
  // directory the run started in.
  const std::string elsewhere = temp_.MakeDirectory("elsewhere");
  ReportResult result = RunReport(files_, clock_, threads_, elsewhere,
                                  {"--dir", "../node", "--format", "csv", "--top", "1"});
  EXPECT_EQ(result.exit_code, 0) << result.standard_error;
  EXPECT_EQ(result.standard_output,
            Lines({"conference,name,messages read,readers", "2,Chat,100,2"}));
  // Without --dir the starting directory is the caller directory, and this one holds no ZOTA.CFG.
  // The message keeps the directory as given and joins the file's name with a backslash.
  result = RunReport(files_, clock_, threads_, elsewhere, {"--format", "csv"});
  EXPECT_EQ(result.exit_code, 255);
  EXPECT_EQ(result.standard_error, "zota-report: File not found: " + elsewhere + "\\ZOTA.CFG\n");
}

// The failure line of a `zota /C3` run: the row above "Press any key to return to system".
std::string FailureLineOf(const SnapshotKeyboard& keys) {
  const Screen& screen = keys.screens().back();
  // Starts at row 2 because the wanted line is the one above the prompt. An empty string means
  // that the last screen held no such prompt.
  for (int row = 2; row <= Screen::kRows; ++row) {
    if (screen.TrimmedRow(row) == "Press any key to return to system") {
      return screen.TrimmedRow(row - 1);
    }
  }
  return "";
}

// What a `zota /C3` run that failed says on standard error, as zota-report says it: the failure
// line, then the setting's hint, if any, each after the program's name.
std::string AsReportSaysIt(const std::vector<std::string>& zota_lines) {
  std::string text;
  for (std::size_t i = 0; i < zota_lines.size(); ++i) {
    // Each line gets the program's name, not just the first, since ErrorMessageLine is applied to
    // the failure and to its hint separately.
    text += "zota-report: " + zota_lines[i] + "\n";
  }
  return text;
}

TEST_F(ReportTest, BadInputFailsAsInTheStatisticsAndWritesNothing) {
  // Each entry spoils one thing on a fresh small board. Where the fault is a limit, the value lies
  // beyond it: 1001 conferences, or a conference numbered 1001, where 1,000 is the most.
  const struct {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"a conference above 1,000",
       [this] {
         WriteTally("ZOTA2.DAT", {{1, 0, 4}, {1001, 0, 1}});
       }},
      {"a conference beyond 16 bits", [this] { WriteOwn("ZOTA2.DAT", "70000: 0 ; 5 \r\n"); }},
      {"a pointer beyond 32 bits", [this] { WriteOwn("ZOTA4.DAT", "2: 0 ; 99999999999 \r\n"); }},
      {"a total beyond 32 bits",
       [this] {
         // Each pointer fits in 32 bits by itself; only their sum of 4,000,000,000 passes
         // 2,147,483,647, so the failure must come from the adding up.
         WriteTally("ZOTA1.DAT", {{1, 0, 2'000'000'000}, {2, 0, 2'000'000'000}});
       }},
      {"no ZOTADATE", [this] { std::filesystem::remove(caller_dir_ + "/ZOTADATE"); }},
      {"an empty ZOTADATE", [this] { WriteOwn("ZOTADATE", ""); }},
      {"more than 1,000 conferences",
       [this] { board_.SetConferences(std::vector<std::string>(1001, "Area")); }},
      {"no user directory", [this] { std::filesystem::remove_all(board_.user_dir()); }},
      {"no ZOTA.CFG", [this] { std::filesystem::remove(caller_dir_ + "/ZOTA.CFG"); }},
  };
  for (const auto& c : cases) {
    // Comes before the spoiling in every pass, so that a case starts from whole tallies and undoes
    // the board's names left by the one before.
    SmallBoard();
    c.spoil();
    const std::string bulletin = temp_.path() + "/BULLETIN.TXT";
    WriteNativeFile(bulletin, "last month's\r\n");

    RecordedErrorStream zota_errors;
    // Records what the statistics say on standard error; these lines are the expected text for
    // each format below.
    stats_context_.error_stream = &zota_errors;
    ASSERT_EQ(RunStats("/C3"), 255) << c.what;
    // The context holds a plain pointer, and the stream ends with this pass of the loop.
    stats_context_.error_stream = nullptr;
    // An empty record would turn the comparison below into one of nothing with nothing.
    ASSERT_FALSE(zota_errors.lines().empty()) << c.what;

    // The failure must not depend on the format: all five give the same lines and no partial
    // report.
    for (const char* format : {"ascii", "ansi", "csv", "json", "html"}) {
      ReportResult result = RunReportWith({"--format", format});
      EXPECT_EQ(result.exit_code, 255) << c.what;
      EXPECT_EQ(result.standard_output, "") << c.what;
      EXPECT_EQ(result.standard_error, AsReportSaysIt(zota_errors.lines()))
          << c.what << ", " << format;
    }
    // With an output file the old bulletin must survive byte for byte, and no working file may
    // stay beside it.
    ReportResult result = RunReportWith({"--output", bulletin});
    EXPECT_EQ(result.exit_code, 255) << c.what;
    EXPECT_EQ(ReadNativeFile(bulletin), "last month's\r\n") << c.what;
    EXPECT_FALSE(NativeFileExists(bulletin + ".WRK")) << c.what;

    // Mend the board for the next case.
    std::filesystem::remove_all(board_.user_dir());
    // Needed also because one case removes the directory altogether, and the next tallies and
    // names need the board in place.
    std::filesystem::create_directories(board_.user_dir());
    // Clears all files of the caller directory, ZOTA.CFG and ZOTADATE among them, so both are
    // written again just below.
    for (const std::string& name : OwnFileNames())
      std::filesystem::remove(caller_dir_ + "/" + name);
    WriteConfiguration();
    WriteResetDate(35040.5);
    // The text report is appended to from run to run, so it is removed to let the next case start
    // without it.
    std::filesystem::remove(report_path_);
  }
}

TEST_F(ReportTest, AnOutputFileThatCannotBeWrittenFailsWithTheFileLayersText) {
  SmallBoard();
  ReportResult result = RunReportWith({"--output", temp_.path() + "/missing/BULLETIN.TXT"});
  EXPECT_EQ(result.exit_code, 255);
  // The message names the working file, not the bulletin, because the copy with .WRK added is the
  // first file the writing tries to make.
  EXPECT_EQ(result.standard_error,
            "zota-report: Path not found: " + temp_.path() + "/missing/BULLETIN.TXT.WRK\n");
  EXPECT_EQ(result.standard_output, "");
}

TEST_F(ReportTest, RefusesABadCommandLineWithTheUsage) {
  // A --table without a format is refused too, since the default ascii shows both lists. In one
  // case --table stands before --format, so the two can be held against each other only once all
  // arguments are read.
  static const struct {
    std::vector<std::string> arguments;
    const char* problem;
  } cases[] = {
      {{"--format", "pdf"}, "--format takes ansi, ascii, csv, json or html, not \"pdf\""},
      {{"--top", "-1"}, "--top takes a whole number of 0 or more, not \"-1\""},
      {{"--top=ten"}, "--top takes a whole number of 0 or more, not \"ten\""},
      {{"--top"}, "--top needs a value"},
      {{"--exclude-user", "1,,2"},
       "--exclude-user takes numbers of 1 or more separated by commas, not \"1,,2\""},
      {{"--exclude-conference", "0"},
       "--exclude-conference takes numbers of 1 or more separated by commas, not \"0\""},
      {{"--output="}, "--output needs a name"},
      {{"--colour"}, "unknown option --colour"},
      {{"json"}, "unexpected argument \"json\""},
      {{"--format", "csv", "--table", "readers"},
       "--table takes conferences or users, not \"readers\""},
      {{"--table=users"}, "--table is for --format csv or json: ascii shows both lists"},
      {{"--table", "users", "--format", "ansi"},
       "--table is for --format csv or json: ansi shows both lists"},
      {{"--format", "html", "--table", "conferences"},
       "--table is for --format csv or json: html shows both lists"},
  };
  for (const auto& c : cases) {
    ReportResult result = RunReportWith(c.arguments);
    // A bad command line gives 2, which a calling script can tell from the 255 of a run that
    // failed.
    EXPECT_EQ(result.exit_code, 2) << c.problem;
    EXPECT_EQ(result.standard_output, "") << c.problem;
    // Only the line with the problem carries the program's name; the usage follows as it stands.
    EXPECT_EQ(result.standard_error,
              "zota-report: " + std::string(c.problem) +
                  "\n"
                  "Usage: zota-report [--format ansi|ascii|csv|json|html] [--top N]\n"
                  "                   [--table conferences|users]\n"
                  "                   [--exclude-user LIST] [--exclude-conference LIST]\n"
                  "                   [--output FILE] [--dir DIR]\n"
                  "       zota-report --history FILE [--periods N] [--archived-only] [OPTION...]\n"
                  "       zota-report --archive FILE [--dir DIR]\n"
                  "       zota-report -h | --help | --version\n")
        << c.problem;
  }
  // Asked for, the usage goes to standard output with exit code 0, unlike the same text after a
  // mistake.
  ReportResult help = RunReportWith({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.standard_output.starts_with("Usage: zota-report [--format"))
      << help.standard_output;
  ReportResult version = RunReportWith({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.standard_output, "zota-report 1.0\n");
}

// A /R or /ALL stopped between putting a tally's new copy in place and deleting the old one
// leaves ZOTAn.TMP beside ZOTAn.DAT, here equal to it: both reports count the user once, and the
// statistics take the copy back by the walks' rule, so that the next run finds one tally.
TEST_F(ReportTest, ATallySetAsideBesideItsEqualTallyCountsOnce) {
  board_.SetConferences({"General"});
  board_.SetUsers({"Alice", "Bob"});
  WriteTally("ZOTA1.DAT", {{1, 0, 5}});
  WriteTally("ZOTA2.DAT", {{1, 10, 17}});
  // The same pointers as in ZOTA2.DAT. Counted twice, they would give Bob 14 and General 19
  // instead of 7 and 12.
  WriteTally("ZOTA2.TMP", {{1, 10, 17}});
  const std::string conferences =
      Lines({"conference,name,messages read,readers", "1,General,12,2"});
  const std::string users = Lines({"user,name,messages read", "2,Bob,7", "1,Alice,5"});
  // This program runs before the statistics, while the .TMP is still there, so it has to leave the
  // copy out by itself.
  ReportResult result = RunReportWith({"--format", "csv"});
  EXPECT_EQ(result.exit_code, 0) << result.standard_error;
  EXPECT_EQ(result.standard_output, conferences);
  EXPECT_EQ(RunReportWith({"--format", "csv", "--table", "users"}).standard_output, users);

  ASSERT_EQ(RunStats("/C3"), 0) << FailureLineOf(keys_);
  const std::string report = Report();
  TextReportFigures figures = ReadTextReport(report);
  EXPECT_EQ(figures.conferences,
            (std::map<int, std::pair<std::string, std::string>>{{1, {"12", "2"}}}));
  EXPECT_EQ(figures.users, (std::map<std::string, std::string>{{"Alice", "5"}, {"Bob", "7"}}));
  // The .TMP is gone after the statistics, and ZOTA2.DAT, checked next, still holds Bob's single
  // line.
  EXPECT_EQ(OwnFileNames(),
            (std::vector<std::string>{"ZOTA.CFG", "ZOTA1.DAT", "ZOTA2.DAT", "ZOTADATE"}));
  EXPECT_EQ(ReadOwn("ZOTA2.DAT"), "1: 10 ; 17 \r\n");

  // The next runs find the same figures: the report appended once more as it was.
  ASSERT_EQ(RunStats("/C3"), 0) << FailureLineOf(keys_);
  // The second run adds its report behind the first, so equal figures show as the same text twice.
  EXPECT_EQ(Report(), report + report);
  EXPECT_EQ(RunReportWith({"--format", "csv"}).standard_output, conferences);
  EXPECT_EQ(RunReportWith({"--format", "csv", "--table", "users"}).standard_output, users);
}

}  // namespace
}  // namespace zota
