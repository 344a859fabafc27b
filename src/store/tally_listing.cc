/*
 * Finds tally files whatever letter case they have on the disk. A directory listing is split into
 * tallies and set-aside tallies; names are then compared in capitals, and where several spellings
 * of one name exist, a fixed ranking picks the one to use. A single user's files are first probed
 * directly, with a listing as the fallback, while TallySpellings answers many lookups from one
 * listing.
 */
#include "store/tally_listing.h"

#include "platform/dos_names.h"
#include "platform/failure.h"
#include "store/tally_file_name.h"

namespace zota {

namespace {

bool IsSetAsideName(std::string_view name) { return MatchesDosPattern(name, kSetAsidePattern); }

// How a lookup ranks the spellings of one name: as ZOTA writes it, as a DOS tool copying to
// Linux writes it, any other.
int SpellingRank(std::string_view name) {
  // ZOTA3.DAT ranks 0, zota3.dat 1 and Zota3.Dat 2; the lowest rank wins.
  if (name == ToUpperAscii(name)) return 0;
  for (char c : name) {
    if (c >= 'A' && c <= 'Z') return 2;
  }
  return 1;
}

bool SpelledBetter(std::string_view a, std::string_view b) {
  const int rank_a = SpellingRank(a);
  const int rank_b = SpellingRank(b);
  if (rank_a != rank_b) return rank_a < rank_b;
  return a < b;
}

}  // namespace

TallyListing ListTallyStore(RunContext& context) {
  TallyListing listing;
  for (std::string& name : context.files.ListEntries(
           context.caller_directory, {kTallyPattern, kSetAsidePattern}, Links::kRefuse)) {
    (IsSetAsideName(name) ? listing.set_aside : listing.tallies).push_back(std::move(name));
  }
  return listing;
}

void RefuseCaseTwins(const RunContext& context, const std::vector<std::string>& listed) {
  // Comparing neighbours is enough, since a listing puts spellings of one name side by side.
  for (std::size_t i = 1; i < listed.size(); ++i) {
    if (ToUpperAscii(listed[i - 1]) == ToUpperAscii(listed[i])) {
      throw Failure(kFileAlreadyExists,
                    context.OwnFile(listed[i - 1]) + " and " + context.OwnFile(listed[i]));
    }
  }
}

std::vector<std::string> OneSpellingEach(std::vector<std::string> listed) {
  // Compacts the list in place: the first `kept` entries are the result so far, and a further
  // spelling of the last one either replaces it or is dropped.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (kept > 0 && ToUpperAscii(listed[kept - 1]) == ToUpperAscii(listed[i])) {
      if (SpelledBetter(listed[i], listed[kept - 1])) listed[kept - 1] = std::move(listed[i]);
      continue;
    }
    // Skips moving a string onto itself, which could lose its text.
    if (kept != i) listed[kept] = std::move(listed[i]);
    ++kept;
  }
  listed.resize(kept);
  return listed;
}

UserTallyNames FindUserTally(RunContext& context, std::int32_t user) {
  UserTallyNames names;
  names.tally = TallyFileName(user);
  names.set_aside = SetAsideTallyFileName(user);
  // Found in these spellings, the names as ZOTA forms them find the files.
  names.set_aside_exists = context.files.FileExists(context.OwnFile(names.set_aside),
                                                    Spellings::kCommon, Links::kRefuse);
  names.tally_exists =
      context.files.FileExists(context.OwnFile(names.tally), Spellings::kCommon, Links::kRefuse);
  // The usual case ends here, without the cost of a listing.
  if (names.tally_exists) return names;
  TallyListing listing;
  for (std::string& name : context.files.ListEntries(
           context.caller_directory, {names.tally, names.set_aside}, Links::kRefuse)) {
    (IsSetAsideName(name) ? listing.set_aside : listing.tallies).push_back(std::move(name));
  }
  const UserTallyNames listed = TallySpellings(listing).Find(user);
  names.tally = listed.tally;
  names.tally_exists = listed.tally_exists;
  // A set-aside tally already found by the probe keeps its name; the listing fills in only what is
  // still lacking.
  if (!names.set_aside_exists) {
    names.set_aside = listed.set_aside;
    names.set_aside_exists = listed.set_aside_exists;
  }
  return names;
}

TallySpellings::TallySpellings(const TallyListing& listing) {
  for (const std::vector<std::string>* names : {&listing.tallies, &listing.set_aside}) {
    for (const std::string& name : *names) {
      // The key is the name in capitals, the value the spelling on the disk. The first spelling
      // goes in as it is, and a later one replaces it only if it ranks better. Both kinds share
      // the map, as their extensions keep the keys apart.
      auto [it, added] = spelled_.try_emplace(ToUpperAscii(name), name);
      if (!added && SpelledBetter(name, it->second)) it->second = name;
    }
  }
}

UserTallyNames TallySpellings::Find(std::int32_t user) const {
  UserTallyNames names;
  names.tally = TallyFileName(user);
  names.set_aside = SetAsideTallyFileName(user);
  // The name formed from the number is already in capitals, so it serves as the key unchanged.
  if (auto it = spelled_.find(names.tally); it != spelled_.end()) {
    names.tally = it->second;
    names.tally_exists = true;
  }
  if (auto it = spelled_.find(names.set_aside); it != spelled_.end()) {
    names.set_aside = it->second;
    names.set_aside_exists = true;
  }
  return names;
}

std::string TallySpellings::TallyOf(std::string_view set_aside) const {
  // Zota3.Tmp, for example, is looked up as ZOTA3.DAT.
  auto it = spelled_.find(ToUpperAscii(WithExtension(set_aside, ".DAT")));
  return it == spelled_.end() ? std::string() : it->second;
}

}  // namespace zota
