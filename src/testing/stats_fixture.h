// A run of the statistics beside a small board, with the screen kept at every key the program
// reads (the run clears the screen at its end).
#ifndef ZOTA_TESTING_STATS_FIXTURE_H_
#define ZOTA_TESTING_STATS_FIXTURE_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/keyboard.h"
#include "testing/snapshot_keyboard.h"
#include "testing/zota_fixture.h"

namespace zota {

class StatsFixture : public ZotaFixture {
 protected:
  StatsFixture();

  // Runs the whole program with the snapshot keyboard.
  int RunStats(const std::string& command_tail);

  // ZOTADATE holding a date number as the setup writes it.
  void WriteResetDate(double date_number);
  // A tally file: "c: start ; current " lines, each with CR LF.
  struct Line {
    int conference;
    std::int32_t start;
    std::int32_t current;
  };
  void WriteTally(const std::string& name, const std::vector<Line>& lines);

  // For the reports' paging: conferences 1 to n, named "Conference c", where user 1 read c
  // messages in each; users 1 to n, named "User u", with u messages read in one conference.
  void ListConferences(int n);
  void ListUsers(int n);

  // The report file as bytes; empty when it does not exist.
  std::string Report() const;

  // A screen's rows with trailing blanks removed, rows first..last.
  static std::vector<std::string> ScreenRows(const Screen& screen, int first, int last);
  // The screen when key i (from 0) was asked for; std::out_of_range when fewer were.
  const Screen& At(std::size_t key) const;

  SnapshotKeyboard keys_;
  RunContext stats_context_;
};

// The text with blanks added so that what follows it starts at `column` (from 1).
std::string PadTo(std::string text, int column);

// The screen reports' rows as the fixture's board shows them, trailing blanks removed.
inline constexpr char kPeriod[] = "                Message Statistics from 07 Dec 95 to 21 Dec 95.";
inline constexpr char kConferenceHeading[] =
    " Msg Area       Conference Name                     Msg Read   # Users";
inline constexpr char kContinue[] =
    "              -= Press the Space Bar or any key to Continue =-";
inline constexpr char kPrompt[] = "Press Enter to Continue.";
// `read` and `users` are the printed numbers without their blanks.
std::string ConferenceRow(int c, const std::string& name, const std::string& read,
                          const std::string& users);
std::string UserHeading();
std::string UserRow(const std::string& name, const std::string& total);
std::string End();

}  // namespace zota

#endif  // ZOTA_TESTING_STATS_FIXTURE_H_
