// zota-report --archive: the present counting period recorded into the history database, with
// the figures `zota /C3` prints for the same tallies.
#ifndef ZOTA_REPORT_ARCHIVE_H_
#define ZOTA_REPORT_ARCHIVE_H_

#include <string>

#include "context/run_context.h"
#include "driver/configuration.h"

namespace zota {

// Records the period of the board (ZOTA.CFG item 1) that began at ZOTADATE's moment, rounded to
// the second, into the database at `database_path` (made with its tables when missing): every
// listed conference with messages read, every user who read, and what each user read in each
// conference, all in one transaction that replaces the rows of the period when it is there
// already. The database is held for writing first (waiting while another program holds it);
// then the run lock is held shared while the tallies and ZOTADATE are read, so that no reset
// runs meanwhile. Once committed, the database's directory is synced.
//
// Returns the line to print: "archived the period from S to E: N conferences, M users (NAME)",
// NAME being `shown_name`. Failures: those of the statistics, 58 naming a ZOTA*.TMP left by a
// stopped walk (the figures could mix two periods), and the database's (sqlite_database.h,
// history_schema.h), each with the database unchanged.
std::string ArchivePeriod(RunContext& context, const Configuration& config,
                          const std::string& database_path, const std::string& shown_name);

}  // namespace zota

#endif  // ZOTA_REPORT_ARCHIVE_H_
