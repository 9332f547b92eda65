#pragma once

// Where a key goes in a table of 2^bits slots: the top bits of the key times an odd constant
// (multiplicative hashing). The table's size and the shift are both made from `bits`, so they
// cannot drift apart. Every hashed table of words uses it: the vocabulary's, the typos', the
// word list's, the CALM reader's.
//
// Tested by: the tables that use it (one probe for every NEC word: dispatch_test.cpp; the word
// list: word_list_file_test.cpp; the CALM reader: reader_test.cpp).

#include <cstddef>
#include <cstdint>

namespace kestravo {

/// A good multiplier for keys of packed bytes: 2^64 divided by the golden ratio, made odd.
inline constexpr std::uint64_t kGoldenMultiplier = 0x9E3779B97F4A7C15ull;

/// A table of 2^Bits slots whose keys are placed by Multiplier.
template <int Bits, std::uint64_t Multiplier = kGoldenMultiplier>
struct SlotHash {
  static_assert(Bits > 0 && Bits < 32 && (Multiplier & 1) != 0);
  static constexpr std::size_t kSlots = std::size_t{1} << Bits;
  /// The first slot of key.
  static constexpr std::size_t slotOf(std::uint64_t key) {
    return static_cast<std::size_t>((key * Multiplier) >> (64 - Bits));
  }
  /// The slot after `slot`, round the end.
  static constexpr std::size_t next(std::size_t slot) { return (slot + 1) & (kSlots - 1); }
};

/// The first slot of key in a table of 2^bits slots whose size is known only when running.
constexpr std::size_t slotOf(std::uint64_t key, int bits, std::uint64_t multiplier = kGoldenMultiplier) {
  return static_cast<std::size_t>((key * multiplier) >> (64 - bits));
}

}  // namespace kestravo
