/*
 * Names conferences from a fixed list and users from pairs of a first and a last name. The
 * UserNames constructor draws a step and an offset from the seed, and Name works out a user's pair
 * from them by arithmetic alone. No table of used names is kept, so names can be asked for in any
 * order and come out the same.
 */
#include "board/board_names.h"

#include <array>
#include <numeric>
#include <string_view>

#include "board/board_random.h"

namespace zota::board {
namespace {

// A conference's number less one is its place here, and the array's size decides where
// ConferenceName goes over to numbers.
constexpr std::array<std::string_view, 30> kConferences = {
    "General", "Programming", "Games",     "Hardware", "Software",     "Announcements",
    "Sysop",   "For Sale",    "Music",     "Movies",   "Science",      "Ham Radio",
    "Sports",  "Politics",    "Humor",     "Amiga",    "Atari ST",     "DOS",
    "Windows", "Unix",        "Modems",    "Graphics", "Writers",      "Help Desk",
    "Pascal",  "C and C++",   "Assembler", "Fidonet",  "Local Events", "Off Topic"};

constexpr std::array<std::string_view, 50> kFirstNames = {
    "Mary",   "John",   "Linda",  "James",  "Susan",   "Robert", "Karen",  "Michael", "Lisa",
    "David",  "Nancy",  "Paul",   "Sandra", "Mark",    "Donna",  "Steven", "Carol",   "Kevin",
    "Sharon", "Brian",  "Laura",  "Gary",   "Cynthia", "Eric",   "Amy",    "Frank",   "Angela",
    "Scott",  "Brenda", "Dennis", "Pamela", "Peter",   "Debra",  "Walter", "Rachel",  "Henry",
    "Janet",  "Carl",   "Diane",  "Arthur", "Joyce",   "Roger",  "Ruth",   "Keith",   "Gloria",
    "Terry",  "Teresa", "Sean",   "Doris",  "Ralph"};

constexpr std::array<std::string_view, 50> kLastNames = {
    "Smith",  "Johnson",  "Miller",   "Davis",  "Wilson", "Moore",    "Taylor",   "Anderson",
    "Thomas", "Jackson",  "White",    "Harris", "Martin", "Thompson", "Garcia",   "Clark",
    "Lewis",  "Walker",   "Hall",     "Allen",  "Young",  "King",     "Wright",   "Hill",
    "Scott",  "Green",    "Adams",    "Baker",  "Nelson", "Carter",   "Mitchell", "Roberts",
    "Turner", "Phillips", "Campbell", "Parker", "Evans",  "Edwards",  "Collins",  "Stewart",
    "Morris", "Rogers",   "Reed",     "Cook",   "Morgan", "Bell",     "Murphy",   "Bailey",
    "Cooper", "Howard"};

// 50 times 50 gives 2500 pairs.
constexpr std::uint64_t kPairs = kFirstNames.size() * kLastNames.size();
// Conference numbers serve as the parts for the last-read pointers and start at 1, so part 0 is
// free for the names.
constexpr std::uint64_t kNamesPart = 0;

}  // namespace

std::string ConferenceName(int conference) {
  if (conference >= 1 && conference <= static_cast<int>(kConferences.size())) {
    return std::string(kConferences[conference - 1]);
  }
  return "Conference " + std::to_string(conference);
}

UserNames::UserNames(std::uint64_t seed) {
  BoardRandom random = StreamFor(seed, kNamesPart);
  // A step that shares a factor with 2500 would come round early and repeat names, so it is moved
  // up to the next one that doesn't: 4 becomes 7. A draw of 0 is moved on too, as its gcd with
  // 2500 is 2500. The step is drawn before the offset; swapping the two would rename every seed's
  // users.
  step_ = random.Below(kPairs);
  while (std::gcd(step_, kPairs) != 1) step_ = (step_ + 1) % kPairs;
  offset_ = random.Below(kPairs);
}

std::string UserNames::Name(int user_number) const {
  // Walking the pairs with a step coprime to their count visits every pair once before any
  // repeats; each further round of pairs gets its own middle initial.
  auto index = static_cast<std::uint64_t>(user_number - 1);
  // With step 7 and offset 100, user 3 has index 2 and pair 114: first name 14 and last name 2,
  // "Donna Miller". User 2503 gets the same pair in round 1 and becomes "Donna A. Miller".
  std::uint64_t pair = (index % kPairs * step_ + offset_) % kPairs;
  std::uint64_t round = index / kPairs;
  std::string name(kFirstNames[pair % kFirstNames.size()]);
  if (round > 0) {
    name += ' ';
    // User 32767 falls in round 13, initial M. The letters would start again at round 27, from
    // user 67501 on.
    name += static_cast<char>('A' + (round - 1) % 26);
    name += '.';
  }
  name += ' ';
  name += kLastNames[pair / kFirstNames.size()];
  return name;
}

}  // namespace zota::board
