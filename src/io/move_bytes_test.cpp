/*
 * Runs moveBytes and std::memmove on identical copies of a patterned buffer and compares the whole
 * buffers, so a stray write outside the destination shows too.
 */
#include "io/move_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kestravo {
namespace {

// Every length around the chunk sizes, moved forwards, backwards and apart, against memmove.
TEST(MoveBytes, AgreesWithMemmoveAtEveryLengthAndOverlap) {
  std::string start(120, '\0');
  // The pattern repeats only after 50 bytes, so neighbouring bytes differ and a misplaced one
  // shows.
  for (size_t k = 0; k < start.size(); ++k) start[k] = static_cast<char>('A' + k % 50);
  for (size_t n = 0; n <= 40; ++n) {
    // Shift 45 exceeds the longest n, 40, so those ranges never overlap; they end at 20 + 45 + 40
    // = 105, within the 120 bytes.
    for (const int shift : {-9, -3, -1, 0, 1, 3, 9, 45}) {
      std::string expected = start;
      std::string actual = start;
      const size_t from = 20;
      const size_t to = static_cast<size_t>(static_cast<int>(from) + shift);
      std::memmove(expected.data() + to, expected.data() + from, n);
      moveBytes(actual.data() + to, actual.data() + from, n);
      EXPECT_EQ(actual, expected) << "n " << n << " shift " << shift;
    }
  }
}

}  // namespace
}  // namespace kestravo
