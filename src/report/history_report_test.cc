// zota-report --history in each format, on a board taken through three periods.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report/report_program.h"
#include "testing/stats_fixture.h"
#include "textio/date_number.h"

namespace zota {
namespace {

using Json = nlohmann::json;

// Joins expected lines in the reports' form: a carriage return and line feed after every line, the
// last included.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Runs the program through RunReport, as a command line would, on the fixture's board and a
// database in its temporary directory. A test calls ThreePeriods first, which leaves two finished
// periods in the database and a third running, and then asks for reports with History.
class HistoryTest : public StatsFixture {
 protected:
  void SetUp() override { database_ = temp_.path() + "/history.db"; }

  ReportResult RunWith(const std::vector<std::string>& arguments) {
    return RunReport(files_, clock_, threads_, caller_dir_, arguments);
  }
  ReportResult History(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--history", database_});
    return RunWith(arguments);
  }
  // A failed ASSERT leaves only this method: ThreePeriods goes on, and the test is marked as
  // failed.
  void Archive() { ASSERT_EQ(RunWith({"--archive", database_}).exit_code, 0); }

  // Three periods: two archived, the third running (archived once before its last reading).
  // `each_period` runs while each is the present one, before it is archived.
  void ThreePeriods(const std::function<void()>& each_period = [] {}) {
    // 0x82 and 0x89 are é and ë in CP437, so the names test the conversion: UTF-8 in csv, json and
    // html, plain letters in the default bulletin and the bytes themselves in ansi.
    board_.SetConferences({"General", "Chat", "Caf\x82", "Files"});
    board_.SetUsers({"Alice", "Bob", "Zo\x89", "Dave"});
    // ZOTA1.DAT holds user 1's reading; the first number of an entry is the conference and the
    // third the messages read. Alice thus has 30 + 10 = 40 in this period, and General has 30 + 5
    // = 35 from two readers.
    WriteTally("ZOTA1.DAT", {{1, 0, 30}, {2, 0, 10}});
    WriteTally("ZOTA2.DAT", {{1, 0, 5}, {3, 0, 20}});
    WriteTally("ZOTA3.DAT", {{2, 0, 8}});
    clock_.Set({1995, 12, 31, 23, 0, 0});
    each_period();
    Archive();

    // The new period starts at the moment the last one was archived, so its start equals the end
    // of the one before it.
    WriteResetDate(DateNumber({1995, 12, 31, 23, 0, 0}));
    // Zoë reads nothing in the second period; her file left in place would count her 8 messages
    // again. The other files are overwritten or new.
    std::remove((caller_dir_ + "/ZOTA3.DAT").c_str());
    WriteTally("ZOTA1.DAT", {{1, 0, 12}});
    WriteTally("ZOTA2.DAT", {{3, 0, 40}, {4, 0, 6}});
    WriteTally("ZOTA4.DAT", {{2, 0, 3}});
    clock_.Set({1996, 1, 31, 22, 0, 0});
    each_period();
    Archive();

    WriteResetDate(DateNumber({1996, 1, 31, 22, 0, 0}));
    for (const char* name : {"ZOTA2.DAT", "ZOTA4.DAT"})
      std::remove((caller_dir_ + "/" + name).c_str());
    WriteTally("ZOTA1.DAT", {{1, 0, 1}});
    clock_.Set({1996, 2, 9, 6, 0, 0});
    // Archives the third period early, with 1 message by Alice. The database then holds an older
    // state of a period that is still running, which lets the tests tell the running figures (9
    // for Alice) from the archived ones (1).
    Archive();
    WriteTally("ZOTA1.DAT", {{1, 0, 7}, {4, 0, 2}});
    WriteTally("ZOTA3.DAT", {{2, 0, 15}, {3, 0, 1}});
    clock_.Set({1996, 2, 10, 9, 30, 0});
    // The last period is shown to the caller but not archived again, so its final figures are only
    // in the tallies.
    each_period();
  }

  std::string database_;
};

TEST_F(HistoryTest, WritesEachFormat) {
  ThreePeriods();
  // Each start but the first is the end before it. The third period ends at the clock's present
  // time, not at its early archiving on the day before.
  const std::string p1 = "1995-12-07 12:00:00,1995-12-31 23:00:00,no,";
  const std::string p2 = "1995-12-31 23:00:00,1996-01-31 22:00:00,no,";
  const std::string p3 = "1996-01-31 22:00:00,1996-02-10 09:30:00,yes,";
  // Conferences come before users in each period, most read first, and a user's row ends with an
  // empty readers field. Dave has no row in the first and third periods, because figures of 0 are
  // left out.
  const std::string csv = Lines({
      "period start,period end,running,kind,number,name,messages read,readers",
      p1 + "conference,1,General,35,2",
      p1 + "conference,3,Café,20,1",
      p1 + "conference,2,Chat,18,2",
      p1 + "user,1,Alice,40,",
      p1 + "user,2,Bob,25,",
      p1 + "user,3,Zoë,8,",
      p2 + "conference,3,Café,40,1",
      p2 + "conference,1,General,12,1",
      p2 + "conference,4,Files,6,1",
      p2 + "conference,2,Chat,3,1",
      p2 + "user,2,Bob,46,",
      p2 + "user,1,Alice,12,",
      p2 + "user,4,Dave,3,",
      p3 + "conference,2,Chat,15,1",
      p3 + "conference,1,General,7,1",
      p3 + "conference,4,Files,2,1",
      p3 + "conference,3,Café,1,1",
      p3 + "user,3,Zoë,16,",
      p3 + "user,1,Alice,9,",
  });
  ReportResult result = History({"--format", "csv"});
  EXPECT_EQ(result.exit_code, 0) << result.standard_error;
  EXPECT_EQ(result.standard_output, csv);
  // --table keeps one kind of row.
  std::string users_only;
  // Cuts csv line by line; `next` gets its value in the body before the loop's step reads it, and
  // the 2 passes the line end. The line at 0 is the header, which stays whichever table is asked
  // for.
  for (std::size_t at = 0, next; at < csv.size(); at = next + 2) {
    next = csv.find("\r\n", at);
    const std::string line = csv.substr(at, next + 2 - at);
    if (at == 0 || line.find(",user,") != std::string::npos) users_only += line;
  }
  EXPECT_EQ(History({"--format", "csv", "--table", "users"}).standard_output, users_only);
  const Json conferences_only =
      Json::parse(History({"--format", "json", "--table", "conferences"}).standard_output);
  EXPECT_EQ(conferences_only["periods"][0].count("users"), 0u);
  // Files was not read in the first period, so 3 of the 4 conferences are listed.
  EXPECT_EQ(conferences_only["periods"][0]["conferences"].size(), 3u);

  // The trends against each row's largest: General's 35, 12, 7 are 7, 2.4 and 1.4 of 7 marks.
  const std::string ascii = Lines({
      "           My Board: Message history from 1995-12-07 to 1996-02-10.",
      " One mark per period, oldest first, the last running; none to most: .:-=+*#",
      " Conference Trend Msgs read",
      " Café       =#.          61",
      " General    #-:          54",
      " Chat       #:*          36",
      " Files       #-           8",
      " Reader     Trend Msgs read",
      " Bob        =#           71",
      " Alice      #-:          61",
      " Zoë        = #          24",
      " Dave        #            3",
      " All-time leaders, 3 periods since 1995-12-07",
      " Conference                   Msgs read  Reader                       Msgs read",
      " Café                                61  Bob                                 71",
      " General                             54  Alice                               61",
      " Chat                                36  Zoë                                 24",
      " Files                                8  Dave                                 3",
  });
  // The default bulletin writes the accented letters as plain ones. Each is two bytes in UTF-8 but
  // one column on the screen, so swapping it for one letter keeps the columns in line.
  std::string expected_ascii = ascii;
  for (auto [from, to] : {std::pair{"Café", "Cafe"}, std::pair{"Zoë", "Zoe"}}) {
    for (std::size_t at; (at = expected_ascii.find(from)) != std::string::npos;) {
      expected_ascii.replace(at, std::string_view(from).size(), to);
    }
  }
  result = History({});
  EXPECT_EQ(result.exit_code, 0) << result.standard_error;
  EXPECT_EQ(result.standard_output, expected_ascii);

  // The same in colour, the names in CP437, the marks shades and blocks of 4 levels: Cafe's 20
  // of 40 is 2 of 4.
  const std::string name = "\x1b[0;37m", figure = "\x1b[1;37m", heading = "\x1b[1;36m";
  const std::string plain = "\x1b[0m";
  // Names here are CP437, a byte for a column. `read` must be at most 9 characters, as the
  // subtraction is unsigned and would wrap to a huge count of blanks.
  auto row = [&](const std::string& shown, const std::string& colour, const std::string& trend,
                 const std::string& read) {
    return name + " " + PadTo(shown, 11) + " " + colour + trend + " " + figure +
           std::string(9 - read.size(), ' ') + read + plain;
  };
  auto conference = [&](const std::string& shown, const std::string& trend,
                        const std::string& read) { return row(shown, "\x1b[1;32m", trend, read); };
  // Levels round up and 0 is a blank: Bob's 25 of 46 is 2.17 of 4 and shows the third mark, his 46
  // the fourth, and the running period, where he read nothing, a blank.
  auto user = [&](const std::string& shown, const std::string& trend, const std::string& read) {
    return row(shown, "\x1b[1;33m", trend, read);
  };
  // Leaves the colour on, so that two halves make one line with a single reset after the second.
  auto half = [&](const std::string& shown, const std::string& read) {
    return name + " " + PadTo(shown, 27) + " " + figure + std::string(11 - read.size(), ' ') + read;
  };
  // The title has 56 characters; the 23 blanks that fill a line of 79 are split into 11 before and
  // 12 after.
  const std::string title = "My Board: Message history from 1995-12-07 to 1996-02-10.";
  const std::string ansi = Lines({
      "\x1b[1;37;44m" + std::string(11, ' ') + title + std::string(12, ' ') + plain,
      name +
          " One mark per period, oldest first, the last running; none to most: \x1b[1;32m"
          "\xB0\xB1\xB2\xDB" +
          plain,
      heading + " Conference Trend Msgs read" + plain,
      conference("Caf\x82", "\xB1\xDB\xB0  ", "61"),
      conference("General", "\xDB\xB1\xB0  ", "54"),
      conference("Chat", "\xDB\xB0\xDB  ", "36"),
      conference("Files", " \xDB\xB1  ", "8"),
      heading + " Reader     Trend Msgs read" + plain,
      user("Bob", "\xB2\xDB   ", "71"),
      user("Alice", "\xDB\xB1\xB0  ", "61"),
      user("Zo\x89", "\xB1 \xDB  ", "24"),
      user("Dave", " \xDB   ", "3"),
      heading + " All-time leaders, 3 periods since 1995-12-07" + plain,
      heading + PadTo(" Conference", 31) + "Msgs read " + PadTo(" Reader", 31) + "Msgs read" +
          plain,
      half("Caf\x82", "61") + " " + half("Bob", "71") + plain,
      half("General", "54") + " " + half("Alice", "61") + plain,
      half("Chat", "36") + " " + half("Zo\x89", "24") + plain,
      half("Files", "8") + " " + half("Dave", "3") + plain,
  });
  result = History({"--format", "ansi"});
  EXPECT_EQ(result.exit_code, 0) << result.standard_error;
  EXPECT_EQ(result.standard_output, ansi);

  result = History({"--format", "json", "--top", "1"});
  EXPECT_EQ(result.exit_code, 0) << result.standard_error;
  EXPECT_EQ(Json::parse(result.standard_output), Json::parse(R"({"board": "My Board", "periods": [
    {"start": "1995-12-07 12:00:00", "end": "1995-12-31 23:00:00", "running": false,
     "conferences": [{"number": 1, "name": "General", "messages_read": 35, "readers": 2}],
     "users": [{"number": 1, "name": "Alice", "messages_read": 40}]},
    {"start": "1995-12-31 23:00:00", "end": "1996-01-31 22:00:00", "running": false,
     "conferences": [{"number": 3, "name": "Café", "messages_read": 40, "readers": 1}],
     "users": [{"number": 2, "name": "Bob", "messages_read": 46}]},
    {"start": "1996-01-31 22:00:00", "end": "1996-02-10 09:30:00", "running": true,
     "conferences": [{"number": 2, "name": "Chat", "messages_read": 15, "readers": 1}],
     "users": [{"number": 3, "name": "Zoë", "messages_read": 16}]}]})"));
  // Comparing parsed documents ignores the order of keys and the layout, so the beginning of the
  // raw text is checked for both.
  EXPECT_TRUE(
      result.standard_output.starts_with("{\n  \"board\": \"My Board\",\n  \"periods\": [\n"));

  // The page: a point per period on each line, its height the figure over the chart's largest
  // (Cafe's 40) times 176 units; the dates below where they fit.
  result = History({"--format", "html", "--top", "2"});
  EXPECT_EQ(result.exit_code, 0) << result.standard_error;
  const std::string& page = result.standard_output;
  const std::size_t from = page.find("<section id=\"conferences\">");
  ASSERT_NE(from, std::string::npos);
  // The % stands for the series number, which `keyed` puts in; it takes one character, so it
  // serves series 1 to 9.
  const std::string key =
      "<svg class=\"key s%\" viewBox=\"0 0 1 1\" aria-hidden=\"true\"><rect "
      "width=\"1\" height=\"1\"/></svg>";
  auto keyed = [&](char series) {
    std::string text = key;
    text[text.find('%')] = series;
    return text;
  };
  // The 11 takes in the closing tag's 10 characters and its line end. Café is series 1 because its
  // sum of 61 beats General's 54, though General leads the first period. General's 12 lies at 186
  // - 12 / 40 * 176 = 133.20.
  EXPECT_EQ(page.substr(from, page.find("</section>", from) + 11 - from),
            "<section id=\"conferences\">\n"
            "<h2>Most read conferences over the periods</h2>\n"
            "<svg class=\"chart\" viewBox=\"0 0 400.00 210.00\" role=\"img\" aria-label=\"Most "
            "read conferences over the periods\">\n"
            "<line class=\"axis\" x1=\"0\" y1=\"186.00\" x2=\"400.00\" y2=\"186.00\"/>\n"
            "<text x=\"70.67\" y=\"202.00\">1995-12-07</text>\n"
            "<text x=\"200.00\" y=\"202.00\">1995-12-31</text>\n"
            "<text x=\"329.33\" y=\"202.00\">1996-01-31</text>\n"
            "<polyline class=\"line s1\" points=\"70.67,98.00 200.00,10.00 329.33,181.60\"/>\n"
            "<circle class=\"point s1\" cx=\"70.67\" cy=\"98.00\" r=\"3\"><title>Café, "
            "1995-12-07: 20</title></circle>\n"
            "<circle class=\"point s1\" cx=\"200.00\" cy=\"10.00\" r=\"3\"><title>Café, "
            "1995-12-31: 40</title></circle>\n"
            "<circle class=\"point s1\" cx=\"329.33\" cy=\"181.60\" r=\"3\"><title>Café, "
            "1996-01-31: 1</title></circle>\n"
            "<polyline class=\"line s2\" points=\"70.67,32.00 200.00,133.20 329.33,155.20\"/>\n"
            "<circle class=\"point s2\" cx=\"70.67\" cy=\"32.00\" r=\"3\"><title>General, "
            "1995-12-07: 35</title></circle>\n"
            "<circle class=\"point s2\" cx=\"200.00\" cy=\"133.20\" r=\"3\"><title>General, "
            "1995-12-31: 12</title></circle>\n"
            "<circle class=\"point s2\" cx=\"329.33\" cy=\"155.20\" r=\"3\"><title>General, "
            "1996-01-31: 7</title></circle>\n"
            "</svg>\n"
            "<table>\n"
            "<colgroup><col style=\"width:calc(1ch + 1.25rem)\"><col><col "
            "style=\"width:calc(11ch + 1.25rem)\"></colgroup>\n"
            "<thead><tr><th class=\"num\">#</th><th>Conference</th><th class=\"num\">Messages "
            "read</th></tr></thead>\n"
            "<tbody>\n"
            "<tr><td class=\"num\">3</td><td class=\"name\">" +
                keyed('1') +
                "Café</td><td class=\"num\">61</td></tr>\n"
                "<tr><td class=\"num\">1</td><td class=\"name\">" +
                keyed('2') +
                "General</td><td class=\"num\">54</td></tr>\n"
                "</tbody>\n"
                "</table>\n"
                "</section>\n");
  EXPECT_NE(page.find("<p>Message history from <time datetime=\"1995-12-07\">1995-12-07</time> "
                      "to <time datetime=\"1996-02-10\">1996-02-10</time>: 3 periods, the last "
                      "still running</p>"),
            std::string::npos);
  EXPECT_NE(page.find("<p>3 periods since <time datetime=\"1995-12-07\">1995-12-07</time></p>"),
            std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST_F(HistoryTest, LeavesExcludedUsersAndConferencesOutAsThePresentPeriodsReportDoes) {
  // The first set leaves out Bob and General together. In the first period that leaves Chat with
  // 18 as the only conference, since only Bob read Café, and takes Alice from 40 to 10 messages.
  const std::vector<std::vector<std::string>> exclusions = {
      {"--exclude-user", "2", "--exclude-conference", "1"},
      {"--exclude-user", "1,3"},
      {"--exclude-conference", "2,3"},
  };
  // What the report of each period said while it was the present one.
  std::vector<std::vector<Json>> said(exclusions.size());
  // The callback runs before a period is archived, so the report reads the tallies while they are
  // the present period's. said[i][p] is then the answer for exclusion set i and period p.
  ThreePeriods([&] {
    for (std::size_t i = 0; i < exclusions.size(); ++i) {
      std::vector<std::string> arguments = exclusions[i];
      // --top 0 asks for all rows, to match the history's json, which lists all of them when no
      // --top is given.
      arguments.insert(arguments.end(), {"--format", "json", "--top", "0"});
      ReportResult result = RunWith(arguments);
      ASSERT_EQ(result.exit_code, 0) << result.standard_error;
      said[i].push_back(Json::parse(result.standard_output));
    }
  });
  for (std::size_t i = 0; i < exclusions.size(); ++i) {
    std::vector<std::string> arguments = exclusions[i];
    arguments.insert(arguments.end(), {"--format", "json"});
    ReportResult result = History(arguments);
    ASSERT_EQ(result.exit_code, 0) << result.standard_error;
    const Json history = Json::parse(result.standard_output);
    ASSERT_EQ(history["periods"].size(), 3u) << exclusions[i][1];
    // The first two periods come from the database and the third from the tallies. Archive was
    // given no exclusions, so for the archived ones they have to be applied when the history is
    // read.
    for (std::size_t p = 0; p < 3; ++p) {
      EXPECT_EQ(history["periods"][p]["conferences"], said[i][p]["conferences"])
          << exclusions[i][1] << " period " << p + 1;
      EXPECT_EQ(history["periods"][p]["users"], said[i][p]["users"])
          << exclusions[i][1] << " period " << p + 1;
    }
  }
}

TEST_F(HistoryTest, ShowsTheLastPeriodsAskedFor) {
  ThreePeriods();
  // Covers how --periods counts: the running period is one of them, so 1 gives it alone, and 0
  // gives all. With --archived-only the count falls on the archived ones, and the third shows the
  // 1 message of its early archiving. A null last_conferences leaves the rows unchecked.
  static const struct {
    std::vector<std::string> arguments;
    // Each period's start and whether it is running; the last period's conference rows.
    std::vector<std::string> periods;
    const char* last_conferences;
  } cases[] = {
      {{},
       {"1995-12-07 12:00:00", "1995-12-31 23:00:00", "1996-01-31 22:00:00 running"},
       R"([{"number": 2, "name": "Chat", "messages_read": 15, "readers": 1},
           {"number": 1, "name": "General", "messages_read": 7, "readers": 1},
           {"number": 4, "name": "Files", "messages_read": 2, "readers": 1},
           {"number": 3, "name": "Café", "messages_read": 1, "readers": 1}])"},
      {{"--periods", "2"}, {"1995-12-31 23:00:00", "1996-01-31 22:00:00 running"}, nullptr},
      {{"--periods", "1"}, {"1996-01-31 22:00:00 running"}, nullptr},
      // The present period as its archive holds it, from before its last reading.
      {{"--archived-only"},
       {"1995-12-07 12:00:00", "1995-12-31 23:00:00", "1996-01-31 22:00:00"},
       R"([{"number": 1, "name": "General", "messages_read": 1, "readers": 1}])"},
      {{"--archived-only", "--periods=1"}, {"1996-01-31 22:00:00"}, nullptr},
      {{"--periods", "0", "--top", "1"},
       {"1995-12-07 12:00:00", "1995-12-31 23:00:00", "1996-01-31 22:00:00 running"},
       R"([{"number": 2, "name": "Chat", "messages_read": 15, "readers": 1}])"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--format", "json"});
    ReportResult result = History(arguments);
    ASSERT_EQ(result.exit_code, 0) << result.standard_error;
    const Json history = Json::parse(result.standard_output);
    std::vector<std::string> periods;
    for (const Json& period : history["periods"]) {
      // Joins start and state in one text, so that a single comparison checks the number, order
      // and marking of the periods.
      periods.push_back(period["start"].get<std::string>() +
                        (period["running"].get<bool>() ? " running" : ""));
    }
    EXPECT_EQ(periods, c.periods) << result.standard_output;
    if (c.last_conferences != nullptr) {
      EXPECT_EQ(history["periods"].back()["conferences"], Json::parse(c.last_conferences));
    }
  }
  // The bulletin: 6 rows and 3 a row per list.
  for (int top : {1, 5, 0}) {
    const std::string bulletin = History({"--top", std::to_string(top)}).standard_output;
    // The board has 4 conferences and 4 readers, so 5 and 0 both give 4 rows. Conferences, readers
    // and the all-time lists, which stand side by side, take a line each per row: 6 + 3 * 4 = 18
    // lines.
    const int lists = top == 1 ? 1 : 4;
    EXPECT_EQ(std::count(bulletin.begin(), bulletin.end(), '\n'), 6 + 3 * lists) << top;
  }
}

TEST_F(HistoryTest, RefusesOptionsThatDoNotGoTogether) {
  ThreePeriods();
  // A path that ThreePeriods does not use, so that the last check can tell whether a refused
  // --archive created a file.
  const std::string db = temp_.path() + "/other.db";
  static const struct {
    std::vector<std::string> arguments;
    const char* problem;
  } cases[] = {
      {{"--top", "5"},
       "--archive records every row and figure and writes no report: --top cannot go with it"},
      {{"--exclude-user", "1"},
       "--archive records every row and figure and writes no report: --exclude-user cannot go "
       "with it"},
      {{"--exclude-conference=2"},
       "--archive records every row and figure and writes no report: --exclude-conference "
       "cannot go with it"},
      {{"--format", "json"},
       "--archive records every row and figure and writes no report: --format cannot go with it"},
      {{"--output", "x"},
       "--archive records every row and figure and writes no report: --output cannot go with it"},
      {{"--table", "users"},
       "--archive records every row and figure and writes no report: --table cannot go with it"},
      {{"--history", "h.db"}, "--archive and --history cannot go together"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), {"--archive", db});
    ReportResult result = RunWith(arguments);
    EXPECT_EQ(result.exit_code, 2) << c.problem;
    EXPECT_TRUE(result.standard_error.starts_with("zota-report: " + std::string(c.problem) +
                                                  "\nUsage: zota-report"))
        << result.standard_error;
  }
  // These run without --archive. The last one gives 2 for its bad count, not the 53 of a missing
  // database: the options are checked first.
  static const struct {
    std::vector<std::string> arguments;
    const char* problem;
  } alone[] = {
      {{"--periods", "3"}, "--periods needs --history"},
      {{"--archived-only"}, "--archived-only needs --history"},
      {{"--history", "h.db", "--periods", "all"},
       "--periods takes a whole number of 0 or more, not \"all\""},
  };
  for (const auto& c : alone) {
    ReportResult result = RunWith(c.arguments);
    EXPECT_EQ(result.exit_code, 2) << c.problem;
    EXPECT_TRUE(result.standard_error.starts_with("zota-report: " + std::string(c.problem) + "\n"))
        << result.standard_error;
  }
  // The refusals must come before the database is created: none of the --archive runs above may
  // leave a file behind.
  EXPECT_FALSE(NativeFileExists(db));
}

}  // namespace
}  // namespace zota
