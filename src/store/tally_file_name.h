// Names of the tally files, user number to name and back, and the protocol that keeps each
// user's tally whole under them through kills, failing disks and power cuts. In short (step by
// step for every operation, with the locks: docs/store.md):
//
// - ZOTAn.DAT is user n's tally, the one every run reads.
// - ZOTAn.WRK, the working file, is a new tally being written. No run reads it and no walk
//   matches it. It becomes a tally only by a rename, once it is whole and durable (synced), and
//   the directory is synced after the rename: until then the old tally stands, so that each
//   user has one whole tally at every moment, the old or the new. A working file is created
//   afresh (store/working_batch.h puts a batch of them in place, calls/log_off_tally.h one).
// - ZOTAn.TMP, the set-aside tally, is only ever a whole tally: a walk over every tally (/R,
//   /ALL) renames its new tally there, durable, before it deletes the .DAT, and gives every
//   set-aside tally its .DAT name back at its end. One that a stopped walk left is taken back
//   by whoever comes next (store/tally_walk.h); beside a .DAT, SetAsideTallyWins says which of
//   the two stays.
// - ZOTADATE is written last (setup deletes it first): it commits setup and reset.
#ifndef ZOTA_STORE_TALLY_FILE_NAME_H_
#define ZOTA_STORE_TALLY_FILE_NAME_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zota {

constexpr std::string_view kTallyPattern = "ZOTA*.DAT";
constexpr std::string_view kSetAsidePattern = "ZOTA*.TMP";
// The working files of every file ZOTA writes anew (ZOTADATE.WRK, ZOTA.ERR.WRK too).
constexpr std::string_view kWorkingPattern = "ZOTA*.WRK";

// "ZOTA7.DAT" for user 7 (any number of digits: "ZOTA12345.DAT").
std::string TallyFileName(std::int32_t user);
// "ZOTA7.TMP".
std::string SetAsideTallyFileName(std::int32_t user);
// "ZOTA7.WRK".
std::string WorkingTallyFileName(std::int32_t user);
// The user number a tally file name gives: the number read from its fifth character on
// (ZOTA7.DAT gives 7; ZOTA.DAT gives 0).
double UserNumberOfTallyFile(std::string_view name);
// The name with its last four characters replaced by `extension` (".TMP", ".DAT", ".WRK").
std::string WithExtension(std::string_view name, std::string_view extension);

}  // namespace zota

#endif  // ZOTA_STORE_TALLY_FILE_NAME_H_
