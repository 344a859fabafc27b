// The tally files as they stand in the caller directory, in whatever letter case a board's tools
// or an emulator left them (Zota3.Dat): found from one listing at most, and named as they stand,
// so that no file call has to look for another spelling.
#ifndef ZOTA_STORE_TALLY_LISTING_H_
#define ZOTA_STORE_TALLY_LISTING_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "context/run_context.h"

namespace zota {

// Every ZOTA*.DAT and ZOTA*.TMP, each as the caller directory spells it, in the order of a
// directory search; two spellings of one name stand next to each other.
struct TallyListing {
  std::vector<std::string> tallies;    // ZOTA*.DAT
  std::vector<std::string> set_aside;  // ZOTA*.TMP
};

// Lists the caller directory once. LinkRefused for a link named like either.
TallyListing ListTallyStore(RunContext& context);

// Failure 58 (kFileAlreadyExists) naming both files when two entries of `listed` (as
// ListTallyStore gives them) are spellings of one name: ZOTA2.DAT beside zota2.dat is one tally
// under two names to DOS, and which of them holds the counts only the operator can tell. For the
// runs that rename or delete tally files, before they change anything.
void RefuseCaseTwins(const RunContext& context, const std::vector<std::string>& listed);

// Of two or more spellings of one name in `listed`, only the one a lookup of the name finds: in
// capitals, else in small letters, else the first listed. For the runs that only read.
std::vector<std::string> OneSpellingEach(std::vector<std::string> listed);

// One user's tally and set-aside tally: each as the caller directory spells it, or as ZOTA forms
// the name (ZOTA7.DAT, ZOTA7.TMP) where there is none.
struct UserTallyNames {
  std::string tally;
  bool tally_exists = false;
  std::string set_aside;
  bool set_aside_exists = false;
};

// Looks for ZOTAu.DAT and ZOTAu.TMP as ZOTA and DOS tools spell them, in capitals and in small
// letters, with no listing; only when the tally is in neither, in any spelling, from one listing
// of the caller directory. A set-aside tally in another spelling beside a tally found so is
// missed: only an interrupted walk makes one, and a walk names it in capitals.
UserTallyNames FindUserTally(RunContext& context, std::int32_t user);

// The spellings a listing shows, for a run that looks up many users' tallies: lookups cost no
// file call.
class TallySpellings {
 public:
  explicit TallySpellings(const TallyListing& listing);

  UserTallyNames Find(std::int32_t user) const;
  // The spelling of the .DAT of the set-aside tally `set_aside` (as listed); empty when none.
  std::string TallyOf(std::string_view set_aside) const;

 private:
  // By the name in capitals.
  std::unordered_map<std::string, std::string> spelled_;
};

}  // namespace zota

#endif  // ZOTA_STORE_TALLY_LISTING_H_
