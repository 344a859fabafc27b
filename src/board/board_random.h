// A small seeded generator whose sequence is the same on every compiler and library, so that a
// board made from a seed is the same board everywhere.
#ifndef ZOTA_BOARD_BOARD_RANDOM_H_
#define ZOTA_BOARD_BOARD_RANDOM_H_

#include <cstdint>

namespace zota::board {

// splitmix64.
class BoardRandom {
 public:
  explicit BoardRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }

  // A value in 0..bound-1 (bound > 0); the bias is far below anything a board would show.
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }

 private:
  std::uint64_t state_;
};

// An independent stream for each part of the board (names, each conference's pointers).
inline BoardRandom StreamFor(std::uint64_t seed, std::uint64_t part) {
  BoardRandom mixer(seed ^ (part * 0xd1b54a32d192ed03ULL));
  return BoardRandom(mixer.Next());
}

}  // namespace zota::board

#endif  // ZOTA_BOARD_BOARD_RANDOM_H_
