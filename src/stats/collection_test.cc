#include "stats/collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/failure.h"
#include "platform/system_file_system.h"
#include "testing/failure_matchers.h"
#include "testing/forwarding_file_system.h"
#include "testing/stats_fixture.h"

namespace zota {
namespace {

// Forwards to the real file layer and counts the renames.
class RenameCountingFiles : public ForwardingFileSystem {
 public:
  explicit RenameCountingFiles(Threads& threads)
      : ForwardingFileSystem(OpenSystemFileSystem(threads)) {}
  void Rename(const std::string& from, const std::string& to) override {
    renames.push_back(from.substr(from.rfind('\\') + 1) + ">" + to.substr(to.rfind('\\') + 1));
    ForwardingFileSystem::Rename(from, to);
  }
  std::vector<std::string> renames;
};

// Keeps row 3 each time it changes to a spinner state or to its last text.
class RowRecorder : public ScreenDisplay {
 public:
  void Changed(const Screen& screen) override {
    std::string row = screen.TrimmedRow(3);
    // 13 is the 10 characters of "Working..." and the 3 of a state such as "[|]".
    bool spinner = row.size() == 13 && row.starts_with("Working...[") && row.ends_with("]");
    if (!spinner && row != "Working...  Please Stand-by.") return;
    // Repeated changes that leave the row as it was count once, so the list holds transitions, not
    // screen updates.
    if (rows.empty() || rows.back() != row) rows.push_back(row);
  }
  void LeavingRow(const Screen&, int) override {}
  void Beep() override {}
  void Flush(const Screen&) override {}
  std::vector<std::string> rows;
};

class CollectionTest : public StatsFixture {
 protected:
  CollectionTest() : context_{counting_files_, screen_, keys_, clock_, threads_, caller_dir_} {
    screen_.SetWindow(3, 21);
    screen_.SetColor(15, 0);
  }

  ConferenceTables Collect() {
    ConferenceTables tables;
    CollectTallies(context_, tables);
    return tables;
  }

  RenameCountingFiles counting_files_{threads_};
  RunContext context_;
};

TEST_F(CollectionTest, SumsMessagesReadAndCountsReaders) {
  // A line's messages read are its second figure less its first: 12, 0 and -10 here.
  WriteTally("ZOTA1.DAT", {{3, 150, 162}, {5, 10, 10}, {7, 150, 140}});
  // Conference 3 gets 1 and 4 from this one file and counts a reader for each line, hence 3
  // readers with the 12 of ZOTA1.DAT.
  WriteOwn("ZOTA2.DAT", "3: 1 ; 2 \r\n\r\n3: 5 ; 9 \r\nno colon ; here\r\n0: 4 ; 9 \r\n");
  WriteOwn("ZOTA3.DAT", "");
  WriteOwn("ZOTA.DAT", "1000: 0 ; 7 \r\n");  // names no user, still counted

  ConferenceTables tables = Collect();

  EXPECT_EQ(tables.ConfMsgRead[3], 12 + 1 + 4);
  EXPECT_EQ(tables.ConfUsers[3], 3);
  EXPECT_EQ(tables.ConfMsgRead[5], 0);
  EXPECT_EQ(tables.ConfUsers[5], 0);
  // A negative difference lowers the sum but adds no reader, as only a figure above 0 does.
  EXPECT_EQ(tables.ConfMsgRead[7], -10);
  EXPECT_EQ(tables.ConfUsers[7], 0);
  EXPECT_EQ(tables.ConfMsgRead[0], 5);
  EXPECT_EQ(tables.ConfUsers[0], 1);
  EXPECT_EQ(tables.ConfMsgRead[1000], 7);
  EXPECT_EQ(tables.ConfUsers[1000], 1);
  float others = 0;
  for (int c : {1, 2, 4, 6, 8, 999}) others += tables.ConfMsgRead[c] + tables.ConfUsers[c];
  EXPECT_EQ(others, 0);

  EXPECT_EQ(Row(3), "Working...  Please Stand-by.");
  EXPECT_EQ(screen_.row(), 4);
  EXPECT_EQ(screen_.column(), 1);
  // A read-only walk renames nothing.
  EXPECT_TRUE(counting_files_.renames.empty());
  EXPECT_EQ(OwnFileNames(), (std::vector<std::string>{"ZOTA.CFG", "ZOTA.DAT", "ZOTA1.DAT",
                                                      "ZOTA2.DAT", "ZOTA3.DAT", "ZOTADATE"}));
}

TEST_F(CollectionTest, SumsInSinglePrecision) {
  // 16,777,216 is the last whole number from which a single still grows by one.
  WriteTally("ZOTA1.DAT", {{4, 0, 16777216}});
  // Each 1 is added to 16777216 separately and rounded away. Summed first, or listed before the
  // large figure, the two would give 16777218.
  WriteTally("ZOTA2.DAT", {{4, 0, 1}});
  WriteTally("ZOTA3.DAT", {{4, 0, 1}});
  EXPECT_EQ(Collect().ConfMsgRead[4], 16777216.0f);
}

TEST_F(CollectionTest, TurnsTheSpinnerAsTheLinesGoByAndEndsAsAfterEveryState) {
  // 300 lines a file, one of them empty: a state further after each file (each passes a
  // further 256 lines), then the state after the last line, overwritten by the end of the row.
  std::string content;
  for (int line = 1; line < 300; ++line) content += "1: 0 ; 1 \r\n";
  content += "\r\n";
  for (const char* name : {"ZOTA1.DAT", "ZOTA2.DAT", "ZOTA3.DAT"}) WriteOwn(name, content);
  RowRecorder recorder;
  screen_.SetDisplay(&recorder);
  ConferenceTables tables = Collect();
  // The recorder is local and the screen outlives it, so it is detached before the test ends.
  screen_.SetDisplay(nullptr);
  EXPECT_EQ(recorder.rows,
            (std::vector<std::string>{"Working...[\\]", "Working...[|]", "Working...[-]",
                                      "Working...[/]", "Working...  Please Stand-by."}));
  // Three files of 299 counted lines; the empty line adds no message.
  EXPECT_EQ(tables.ConfMsgRead[1], 897.0f);
}

TEST_F(CollectionTest, ShowsTheSpinnerStateOfTheLineThatFails) {
  WriteOwn("ZOTA1.DAT", "1: 0 ; 1 \r\n");
  WriteOwn("ZOTA2.DAT", "1: 0 ; 1 \r\n1001: 0 ; 1 \r\n");
  EXPECT_THAT([&] { Collect(); }, ThrowsFailure(kSubscriptOutOfRange));
  // One line in ZOTA1.DAT is too few to turn the spinner, so this state comes from the failure
  // alone.
  EXPECT_EQ(screen_.TrimmedRow(3), "Working...[-]");
}

TEST_F(CollectionTest, FailsOnNumbersOutOfRange) {
  static const struct {
    const char* content;
    int code;
  } cases[] = {
      {"1001: 0 ; 1 \r\n", kSubscriptOutOfRange}, {"-1: 0 ; 1 \r\n", kSubscriptOutOfRange},
      {"40000: 0 ; 1 \r\n", kOverflow},           {"1: 0 ; 2147483648 \r\n", kOverflow},
      {"1:-2147483648 ; 1 \r\n", kOverflow},
  };
  // 1001 fits its number type but has no table entry, while 40000 already fails as a number. In
  // the last case the difference would be 2147483649, beyond 32 bits. The failure has to name the
  // tally file as well.
  for (const auto& c : cases) {
    WriteOwn("ZOTA1.DAT", c.content);
    EXPECT_THAT([&] { Collect(); }, ThrowsFailure(c.code, context_.OwnFile("ZOTA1.DAT")))
        << c.content;
  }
}

TEST_F(CollectionTest, GivesSetAsideTalliesTheirNamesBack) {
  WriteTally("ZOTA7.TMP", {{1, 0, 5}});
  WriteTally("ZOTA8.DAT", {{1, 0, 2}});
  ConferenceTables tables = Collect();
  EXPECT_EQ(tables.ConfMsgRead[1], 2);  // user 7 is not counted in this run
  EXPECT_EQ(counting_files_.renames, std::vector<std::string>{"ZOTA7.TMP>ZOTA7.DAT"});
  EXPECT_EQ(ReadOwn("ZOTA7.DAT"), "1: 0 ; 5 \r\n");

  // Beside its .DAT (a walk stopped between putting it in place and deleting the .DAT), the
  // .DAT is counted and the .TMP takes its place by the walks' rule (as many lines: the newer).
  WriteTally("ZOTA8.TMP", {{1, 0, 3}});
  tables = Collect();
  EXPECT_EQ(tables.ConfMsgRead[1], 5 + 2);
  EXPECT_EQ(tables.ConfUsers[1], 2);
  EXPECT_EQ(ReadOwn("ZOTA8.DAT"), "1: 0 ; 3 \r\n");
  EXPECT_FALSE(OwnExists("ZOTA8.TMP"));
}

}  // namespace
}  // namespace zota
