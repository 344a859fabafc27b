/*
 * Checks the archive against what the statistics print: a made-up board is read on and tallied,
 * archived, and the rows in the database are compared with the text report and the tally files.
 * Both sides are brought to lines of columns joined by "|", so that a plain comparison of string
 * lists settles it. ArchiveTest holds the database path and the helpers that query it, through the
 * sqlite3 shell where there is one and the library otherwise. ArchiveRefusalTest adds a small
 * fixed board for the refusals, which must leave the database byte for byte as it was. The tests
 * of waiting and of permissions run the built program as a process, the others call RunReport
 * directly.
 */
#include "report/archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_random.h"
#include "report/report_program.h"
#include "report/sqlite_database.h"
#include "testing/linux_only.h"
#include "testing/nobody.h"
#include "testing/run_binary.h"
#include "testing/shell_command.h"
#include "testing/stats_fixture.h"

namespace zota {
namespace {

bool SqliteShellAvailable() { return RunShell("command -v sqlite3 >/dev/null 2>&1").status == 0; }

// Takes blanks off both ends, blanks only. Text of nothing but blanks comes out empty: the first
// search gives npos, npos + 1 wraps to 0, and the erase from 0 takes it all.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// Cuts at each `end` without keeping it. Text that ends in `end` gives no empty last line, while
// an empty line in the middle is kept: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text, std::string_view end = "\n") {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t next = text.find(end, at);
    if (next == std::string::npos) next = text.size();
    lines.push_back(text.substr(at, next - at));
    at = next + end.size();
  }
  return lines;
}

// The rows of the last report in a `zota /C3` report file, as the sqlite3 shell lists them:
// "conference|name|messages read|readers" and "name|messages read".
struct TextReportRows {
  std::vector<std::string> conferences;
  std::vector<std::string> users;
};

// Starts at the last heading, so earlier reports in the same file do not count. Without any
// heading rfind gives npos and substr throws std::out_of_range, rather than empty lists coming
// back.
TextReportRows LastReportRows(const std::string& report) {
  TextReportRows rows;
  bool users = false;
  const std::string last = report.substr(report.rfind("Message Statistics from"));
  for (const std::string& line : SplitLines(last, "\r\n")) {
    if (line.find("Users Name") != std::string::npos) users = true;
    if (line.find("-= END =-") != std::string::npos) break;
    if (!users && line.starts_with("  # ")) {
      // The fields stand in fixed columns that join up: the name takes 42 from column 11, the
      // messages 12 from column 53, the readers the rest from 65. stoi drops the padding of the
      // number, which the database's integer does not have.
      rows.conferences.push_back(std::to_string(std::stoi(line.substr(4))) + "|" +
                                 Trimmed(line.substr(11, 42)) + "|" + Trimmed(line.substr(53, 12)) +
                                 "|" + Trimmed(line.substr(65)));
    } else if (users && line.size() > 52 && line[52] != ' ') {
      // A user's total begins exactly at column 52, right after the 34 columns of the name that
      // start at 18; a line with a blank there is no user's row. The thousands commas go, so
      // "1,234" compares equal to the stored 1234.
      std::string total = line.substr(52);
      std::erase(total, ',');
      rows.users.push_back(Trimmed(line.substr(18, 34)) + "|" + total);
    }
  }
  return rows;
}

class ArchiveTest : public StatsFixture {
 protected:
  void SetUp() override {
    shell_ = SqliteShellAvailable();
    // Only the path is chosen here; the file comes into being with the first archive, and tests
    // that need it absent rely on that.
    database_ = temp_.path() + "/history.db";
  }

  // Runs on the fixture's clock, so the time last given to clock_.Set becomes the period's end.
  // The path given is also the name shown in the printed line.
  ReportResult Archive(const std::string& database) {
    return RunReport(files_, clock_, threads_, caller_dir_, {"--archive", database});
  }

  // The sqlite3 shell's lines for a query, "|" between the columns. Where there is no shell
  // (Windows), the same lines from the library, statement by statement.
  std::vector<std::string> Query(const std::string& sql) const {
    if (!shell_) return LibraryQuery(database_, sql);
    // Standard error is joined to the output so that the expectation below can show the shell's
    // own message when a query fails.
    ShellResult result =
        RunShell("sqlite3 -batch " + ShellQuote(database_) + " " + ShellQuote(sql) + " 2>&1");
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a list does not allow.
    EXPECT_EQ(result.status, 0) << sql << ": " << result.output;
    return SplitLines(result.output);
  }

  // Runs statements on `db` as the shell would, or through the library without one.
  void Execute(const std::string& db, const std::string& statements) const {
    if (!shell_) {
      // The database object is a temporary, gone at the end of the statement, so it holds nothing
      // open when the program under test comes to the same file.
      SqliteDatabase(db, DatabaseAccess::kWrite, 1000).Execute(statements.c_str());
      return;
    }
    ASSERT_EQ(RunShell("sqlite3 " + ShellQuote(db) + " " + ShellQuote(statements)).status, 0);
  }

  // Cuts the text at every ';', so a query must not have one inside a quoted string. The rows of
  // all statements go into one list, and a statement without rows adds nothing to it.
  static std::vector<std::string> LibraryQuery(const std::string& db, const std::string& sql) {
    SqliteDatabase database(db, DatabaseAccess::kRead, 1000);
    std::vector<std::string> lines;
    std::istringstream statements(sql);
    for (std::string statement; std::getline(statements, statement, ';');) {
      if (statement.find_first_not_of(" \n") == std::string::npos) continue;
      SqliteStatement query = database.Prepare(statement.c_str());
      while (query.Step()) {
        std::string line;
        for (int column = 0; column < query.Columns(); ++column) {
          if (column > 0) line += '|';
          line += query.Text(column);
        }
        lines.push_back(line);
      }
    }
    return lines;
  }

  bool shell_ = false;

  // What each user read in each conference, from the tally files: "user|conference|read" for
  // every figure above 0.
  std::vector<std::string> TallyReadings(int users) const {
    std::vector<std::string> rows;
    for (int u = 1; u <= users; ++u) {
      // Goes by the tally files alone, as a second opinion on AddTally. A line counts when all
      // three numbers are found and the figure is above 0: "2: 100 ; 130" for user 5 gives
      // "5|2|30". A conference repeated in a file would give two rows here, where the archive
      // stores one sum.
      std::istringstream tally(ReadOwn("ZOTA" + std::to_string(u) + ".DAT"));
      std::vector<std::pair<int, long long>> read;
      for (std::string line; std::getline(tally, line);) {
        int conference = 0;
        long long start = 0, current = 0;
        if (std::sscanf(line.c_str(), "%d: %lld ; %lld", &conference, &start, &current) == 3 &&
            current > start) {
          read.emplace_back(conference, current - start);
        }
      }
      // Numeric order by conference, to match the query's ORDER BY; sorting the finished strings
      // would put 10 before 2.
      std::sort(read.begin(), read.end());
      for (const auto& [conference, n] : read) {
        rows.push_back(std::to_string(u) + "|" + std::to_string(conference) + "|" +
                       std::to_string(n));
      }
    }
    return rows;
  }

  std::string database_;
};

// A subquery for the period's number, to be pasted into a condition. When no period has this start
// it is NULL, and a comparison with NULL holds for no row. The start goes in unescaped, which its
// digits and punctuation allow.
std::string PeriodOf(const std::string& start) {
  return "(SELECT id FROM periods WHERE period_start = '" + start + "')";
}

// Lives through three periods, each archived twice and then reset, and compares each with the
// report printed from the same tallies. Rows of earlier periods stay in the database, so every
// query names its period.
TEST_F(ArchiveTest, HoldsWhatTheStatisticsPrintForEachOfThreePeriods) {
  constexpr int kConferences = 12;
  constexpr int kUsers = 40;
  board::BoardRandom random(26);
  std::vector<std::string> conferences, users;
  for (int c = 1; c <= kConferences; ++c) conferences.push_back("Area " + std::to_string(c));
  // A name beyond ASCII, stored in UTF-8.
  conferences[3] = "Caf\x82 Society";
  for (int u = 1; u <= kUsers; ++u) users.push_back("Caller " + std::to_string(u));
  board_.SetConferences(conferences);
  board_.SetUsers(users);
  // Indexed by conference from 1 (entry 0 is unused), then by user from 0. Each begins at 100, the
  // same as the start and current figures in the tallies written below, so nobody has read
  // anything yet.
  std::vector<std::vector<std::int32_t>> pointers(kConferences + 1,
                                                  std::vector<std::int32_t>(kUsers, 100));
  for (int u = 1; u <= kUsers; ++u) {
    std::vector<Line> lines;
    for (int c = 1; c <= kConferences; ++c) lines.push_back({c, 100, 100});
    // A conference the board no longer has: counted in the user's total only.
    if (u % 7 == 0) lines.push_back({kConferences + 2, 0, 40});
    WriteTally("ZOTA" + std::to_string(u) + ".DAT", lines);
  }
  // The callers read on; now and then the board renumbers, so that a figure goes below 0.
  auto read_on = [&] {
    for (int c = 1; c <= kConferences; ++c) {
      for (int u = 0; u < kUsers; ++u) {
        const std::uint64_t dice = random.Below(10);
        // A pointer may rise by a random step, stay, or in conferences 4, 8 and 12 fall by 30. One
        // that falls from 100 to 70 makes a reading of -30, which must lower the totals but give
        // no row of its own for that user and conference.
        if (dice < 5) pointers[c][u] += static_cast<std::int32_t>(random.Below(60));
        if (dice == 9 && c % 4 == 0) pointers[c][u] -= 30;
      }
      board_.SetLastRead(c, pointers[c]);
    }
    // The archive reads the tallies and not the board's pointers, so /ALL has to bring the new
    // pointers into the tallies first.
    ASSERT_EQ(Run("/ALL"), 0);
  };

  const LocalTime days[3] = {
      {1995, 12, 31, 23, 59, 59}, {1996, 1, 31, 23, 50, 0}, {1996, 2, 29, 22, 0, 1}};
  // Grows by one at each reset, so that its last entry is the start of the period under way.
  std::vector<std::string> starts = {"1995-12-07 12:00:00"};
  for (int period = 0; period < 3; ++period) {
    SCOPED_TRACE("period " + std::to_string(period + 1));
    // A nightly archive, then the last one before the reset, which replaces it.
    read_on();
    // One day less stays within the month for all three dates (30, 30 and 28), and still falls
    // after the period's start.
    clock_.Set({days[period].year, days[period].month, days[period].day - 1, 6, 0, 0});
    ReportResult nightly = Archive(database_);
    ASSERT_EQ(nightly.exit_code, 0) << nightly.standard_error;
    read_on();
    clock_.Set(days[period]);
    ReportResult result = Archive(database_);
    ASSERT_EQ(result.exit_code, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");

    // Nothing is read on or reset between the last archive and this report, so both are made from
    // the same tallies.
    ASSERT_EQ(RunStats("/C3"), 0);
    const TextReportRows printed = LastReportRows(Report());
    // Guards against a comparison of nearly empty lists, which would pass without proving much: of
    // 12 conferences more than 8 must be printed, of 40 users more than 30.
    ASSERT_GT(printed.conferences.size(), 8u);
    ASSERT_GT(printed.users.size(), 30u);
    const std::string start = starts.back();
    const std::string end =
        Query("SELECT period_end FROM periods WHERE period_start = '" + start + "'").at(0);
    char end_expected[32];
    std::snprintf(end_expected, sizeof end_expected, "%04d-%02d-%02d %02d:%02d:%02d",
                  days[period].year, days[period].month, days[period].day, days[period].hour,
                  days[period].minute, days[period].second);
    EXPECT_EQ(end, end_expected);
    EXPECT_EQ(result.standard_output, "archived the period from " + start + " to " + end + ": " +
                                          std::to_string(printed.conferences.size()) +
                                          " conferences, " + std::to_string(printed.users.size()) +
                                          " users (" + database_ + ")\n");

    std::vector<std::string> conference_rows = Query(
        "SELECT conference, name, messages_read, readers FROM conference_figures "
        "WHERE period = " +
        PeriodOf(start) + " ORDER BY conference");
    for (std::string& row : conference_rows) {
      // The report file shows the name in CP437.
      if (std::size_t at = row.find("Caf\xC3\xA9"); at != std::string::npos) {
        // The é takes two bytes in UTF-8 and one in CP437, so five bytes give way to four.
        row.replace(at, 5, "Caf\x82");
      }
    }
    EXPECT_EQ(conference_rows, printed.conferences);
    EXPECT_EQ(Query("SELECT name, messages_read FROM user_figures WHERE period = " +
                    PeriodOf(start) + " ORDER BY user"),
              printed.users);
    // These rows may include conference 14, which the board does not list: AddTally writes a
    // user's readings without asking whether the conference exists, and TallyReadings does not ask
    // either.
    EXPECT_EQ(Query("SELECT user, conference, messages_read FROM user_conference_figures "
                    "WHERE period = " +
                    PeriodOf(start) + " ORDER BY user, conference"),
              TallyReadings(kUsers));

    // The clock still stands at the last archive's time, so this period's end is the next one's
    // start, to the second.
    ASSERT_EQ(Run("/R"), 0);
    char next[32];
    std::snprintf(next, sizeof next, "%04d-%02d-%02d %02d:%02d:%02d", days[period].year,
                  days[period].month, days[period].day, days[period].hour, days[period].minute,
                  days[period].second);
    starts.push_back(next);
  }
  // One row for each period, numbered in order: each archive again replaced the period's rows.
  EXPECT_EQ(Query("SELECT id, period_start FROM periods ORDER BY id"),
            (std::vector<std::string>{"1|" + starts[0], "2|" + starts[1], "3|" + starts[2]}));
  EXPECT_EQ(Query("SELECT DISTINCT board FROM periods"), std::vector<std::string>{"My Board"});
  // Three statements but two lines: foreign_key_check gives a row for each broken reference, and
  // none when all hold.
  EXPECT_EQ(Query("PRAGMA user_version; PRAGMA integrity_check; PRAGMA foreign_key_check"),
            (std::vector<std::string>{"1", "ok"}));
}

// A board of four users and three conferences, its period archived once.
class ArchiveRefusalTest : public ArchiveTest {
 protected:
  // Conference figures come to 24, 12 and 1: General has 20 + 4, Chat 5 + 7, and Files 2 - 1.
  // Carol has no tally file. Called again before each refusal, it also puts back the tally that a
  // case has spoiled.
  void SmallBoard() {
    board_.SetConferences({"General", "Chat", "Files"});
    board_.SetUsers({"Alice", "Bob", "Carol", "Dave"});
    WriteTally("ZOTA1.DAT", {{1, 0, 20}, {2, 0, 5}});
    WriteTally("ZOTA2.DAT", {{1, 0, 4}, {3, 1, 2}});
    WriteTally("ZOTA4.DAT", {{2, 0, 7}});
  }
};

// Each case prepares a state, then runs the switches that must refuse it, and compares the exit
// code, the exact message and the database's bytes.
TEST_F(ArchiveRefusalTest, FailsClearlyAndLeavesTheDatabaseAsItWas) {
  SmallBoard();
  // A good database kept aside; cases that need an existing history copy it to `db` and so start
  // from the same bytes.
  const std::string archived = temp_.path() + "/archived.db";
  ASSERT_EQ(Archive(archived).exit_code, 0);
  const std::string db = database_;
  auto sql = [&](const std::string& statements) { Execute(db, statements); };
  const std::string why_not_ours = "zota-report: Bad file mode: " + db +
                                   "\nzota-report: It holds tables of another program, not "
                                   "zota-report's history: it is left as it is.\n";
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::string error;  // on standard error
    bool archive;       // refused by --archive
    bool history;       // refused by --history
  } cases[] = {
      {"a tally set aside by a stopped walk",
       [&] {
         // The set-aside file is found before the period's row is looked up, so the refusal comes
         // before any figure is replaced.
         std::filesystem::copy_file(archived, db);
         WriteTally("ZOTA3.TMP", {{1, 0, 9}});
       },
       "zota-report: File already exists: " + caller_dir_ +
           "\\ZOTA3.TMP\nzota-report: A stopped zota run left it, so the tallies may mix two "
           "periods: run the stopped /R or /ALL again, then archive.\n",
       true, false},
      {"a tally the statistics fail on",
       [&] {
         // The failure comes late here: PeriodRow has already deleted the period's old figures
         // within the transaction. Only a rollback leaves the file as it was.
         std::filesystem::copy_file(archived, db);
         WriteTally("ZOTA2.DAT", {{1, 0, 4}, {1001, 0, 1}});
       },
       "zota-report: Subscript out of range: " + caller_dir_ + "\\ZOTA2.DAT\n", true, false},
      {"a directory", [&] { std::filesystem::create_directory(db); },
       "zota-report: Path/File access error: " + db + "\nzota-report: " + db +
           " is a directory, not a database file.\n",
       true, true},
      {"no such file for the history", [] {}, "zota-report: File not found: " + db + "\n", false,
       true},
      {"a file that is no database", [&] { WriteNativeFile(db, "month,read\r\n12,3400\r\n"); },
       "zota-report: Bad file mode: " + db + "\nzota-report: " + db +
           " is not an SQLite database; it is left as it is.\n",
       true, true},
      {"a newer schema",
       [&] {
         std::filesystem::copy_file(archived, db);
         sql("PRAGMA user_version = 2; ALTER TABLE periods ADD COLUMN node INTEGER;");
       },
       "zota-report: Bad file mode: " + db +
           "\nzota-report: Its history is of schema version 2, newer than this zota-report's 1: "
           "it is left as it is; a newer zota-report reads it.\n",
       true, true},
      {"another program's tables", [&] { sql("CREATE TABLE periods (month TEXT);"); }, why_not_ours,
       true, true},
  };
  for (const auto& c : cases) {
    // remove_all, since an earlier case leaves a directory at this path; it does not mind a path
    // that is absent.
    std::filesystem::remove_all(db);
    // Left in place, it would stop the next case's archive at the set-aside check, before the
    // tally it is meant to fail on.
    std::filesystem::remove(caller_dir_ + "/ZOTA3.TMP");
    SmallBoard();
    c.prepare();
    // False both for the directory and for the absent file, and it must stay false: a refused run
    // may not create a database either.
    const bool was_file = std::filesystem::is_regular_file(db);
    const std::string before = was_file ? ReadNativeFile(db) : "";
    std::vector<std::vector<std::string>> runs;
    if (c.archive) runs.push_back({"--archive", db});
    if (c.history) runs.push_back({"--history", db});
    for (const std::vector<std::string>& arguments : runs) {
      ReportResult result = RunReport(files_, clock_, threads_, caller_dir_, arguments);
      EXPECT_EQ(result.exit_code, 255) << c.what << " " << arguments[0];
      EXPECT_EQ(result.standard_output, "") << c.what << " " << arguments[0];
      EXPECT_EQ(result.standard_error, c.error) << c.what << " " << arguments[0];
      EXPECT_EQ(std::filesystem::is_regular_file(db), was_file) << c.what;
      if (was_file) {
        EXPECT_EQ(ReadNativeFile(db), before) << c.what << " " << arguments[0];
      }
      // A journal left behind would mean a transaction that was never finished, and SQLite would
      // act on it at the next opening.
      EXPECT_FALSE(std::filesystem::exists(db + "-journal")) << c.what;
    }
  }
}

TEST_F(ArchiveRefusalTest, TwoArchivesAtOnceWaitForADatabaseHeldElsewhereAndBothSucceed) {
  if (!shell_) GTEST_SKIP() << "sqlite3 is not installed: no shell to hold the database with";
  SmallBoard();
  // The period is there before the race, so both runs find its row and replace its figures.
  ASSERT_EQ(Archive(database_).exit_code, 0);
  // The sqlite3 shell holds the database for writing for two seconds; it says when it holds it.
  const std::string script = R"sh(set -u
held=$1/held; db=$2; report=$3
(echo 'BEGIN IMMEDIATE;'; echo '.print held'; sleep 2; echo 'COMMIT;') | sqlite3 "$db" >"$held" &
holder=$!
while ! grep -q held "$held" 2>/dev/null; do sleep 0.05; done
start=$(date +%s%N)
"$report" --archive "$db" >"$1/a" 2>&1 & a=$!
"$report" --archive "$db" >"$1/b" 2>&1 & b=$!
status=0
wait $a || status=$?
wait $b || status=$?
wait $holder
echo "$status $(( ($(date +%s%N) - start) / 1000000 ))"
)sh";
  // The script waits for the word "held" before it starts either archive, so both meet a database
  // already locked. Its last line gives the status of an archive that failed, or 0, and the
  // milliseconds since they were started (nanoseconds divided by 1000000).
  WriteNativeFile(temp_.path() + "/hold.sh", script);
  // Run from the caller's directory, where the program finds the board; the script's three
  // arguments are the scratch directory, the database and the program.
  ShellResult result =
      RunShell("cd " + ShellQuote(caller_dir_) + " && sh " + ShellQuote(temp_.path() + "/hold.sh") +
               " " + ShellQuote(temp_.path()) + " " + ShellQuote(database_) + " " +
               ShellQuote(ZOTA_REPORT_BINARY));
  int status = -1, elapsed_ms = 0;
  ASSERT_EQ(std::sscanf(result.output.c_str(), "%d %d", &status, &elapsed_ms), 2) << result.output;
  EXPECT_EQ(status, 0) << ReadNativeFile(temp_.path() + "/a")
                       << ReadNativeFile(temp_.path() + "/b");
  EXPECT_GE(elapsed_ms, 1500);
  for (const char* run : {"/a", "/b"}) {
    EXPECT_TRUE(ReadNativeFile(temp_.path() + run).starts_with("archived the period from "))
        << ReadNativeFile(temp_.path() + run);
  }
  // One period and three conference figures, not six: the later run deleted the earlier one's rows
  // before it wrote its own. Both took the start from the same ZOTADATE, which is what makes it
  // the same period.
  EXPECT_EQ(Query("SELECT count(*) FROM periods; SELECT count(*) FROM conference_figures; "
                  "PRAGMA integrity_check"),
            (std::vector<std::string>{"1", "3", "ok"}));
}

TEST_F(ArchiveRefusalTest, ADatabaseOrDirectoryThatCannotBeWrittenIsRefusedUnchanged) {
  ZOTA_LINUX_ONLY("a directory's mode takes writing away; Windows has no such attribute");
  const ProgramForNobody report(ZOTA_REPORT_BINARY);
  if (report.path().empty()) GTEST_SKIP() << report.why_not();
  SmallBoard();
  // The database has a directory to itself, so that taking write permission from it does not touch
  // the tallies.
  const std::string directory = temp_.MakeDirectory("history");
  const std::string db = directory + "/history.db";
  ASSERT_EQ(Archive(db).exit_code, 0);
  const std::string before = ReadNativeFile(db);
  const struct {
    const char* what;
    std::filesystem::perms file_mode;
    std::filesystem::perms directory_mode;
    std::string error;
  } cases[] = {
      {"a database that may not be written", std::filesystem::perms(0444),
       std::filesystem::perms(0755), "zota-report: Permission denied: " + db + "\n"},
      {"a directory that may not be written", std::filesystem::perms(0644),
       std::filesystem::perms(0555),
       "zota-report: Permission denied: " + db +
           "\nzota-report: Its directory cannot be written: SQLite keeps a journal there while "
           "it writes.\n"},
  };
  // Permission bits do not hold root back, so under root the program is run as nobody, who is
  // given the files; any other user meets the modes as they are.
  const bool as_nobody = RunningAsRoot();
  for (const auto& c : cases) {
    if (as_nobody) GiveToNobody(temp_.path());
    // Both modes are set in every case, so that none is inherited from the case before. With 0644
    // and 0555 the database itself may be written, but no journal can be created beside it.
    std::filesystem::permissions(db, c.file_mode);
    std::filesystem::permissions(directory, c.directory_mode);
    BinaryRun run{report.path(), {"--archive", db}, caller_dir_};
    run.as_nobody = as_nobody;
    const BinaryResult result = RunBinary(run);
    // Given back before the checks, so that a failed expectation cannot leave a directory whose
    // files the cleanup may not delete.
    std::filesystem::permissions(directory, std::filesystem::perms(0755));
    EXPECT_EQ(result.exit_code, 255) << c.what;
    EXPECT_EQ(result.out, "") << c.what;
    EXPECT_EQ(result.err, c.error) << c.what;
    EXPECT_EQ(ReadNativeFile(db), before) << c.what;
    EXPECT_FALSE(std::filesystem::exists(db + "-journal")) << c.what;
  }
}

}  // namespace
}  // namespace zota
