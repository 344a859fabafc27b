// Believable names for a made-up board's conferences and users.
#ifndef ZOTA_BOARD_BOARD_NAMES_H_
#define ZOTA_BOARD_BOARD_NAMES_H_

#include <cstdint>
#include <string>

namespace zota::board {

// "General", "Programming", "Games", ... for the first conferences, then "Conference 31" and on.
std::string ConferenceName(int conference);

// User names for a seed: every user number up to the board's limit gets a different name.
class UserNames {
 public:
  explicit UserNames(std::uint64_t seed);

  // "Mary Smith"; past the first few thousand users a middle initial keeps them apart.
  std::string Name(int user_number) const;

 private:
  std::uint64_t step_;    // coprime to the number of first/last name pairs
  std::uint64_t offset_;  // where user 1 starts among the pairs
};

}  // namespace zota::board

#endif  // ZOTA_BOARD_BOARD_NAMES_H_
