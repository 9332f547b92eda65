#pragma once

// Stage one: the classes of a stretch of the reader's block, a bit a byte, found 64 bytes an
// iteration: line ends (CR, LF, Ctrl-Z), blanks, name bytes and what may end an operand. The
// lines of the stretch are then found by bit scans over its line ends, and each line gets the
// bits of its first 64 bytes and the stretch's maps for the scans over its fields.

#include <bit>
#include <cstdint>

#include "fast/fields.h"

namespace kestravo::fast {

/// The four classes of 64 bytes, a bit a byte, the first byte lowest.
struct Classes64 {
  std::uint64_t ends, blank, ident, stop;
};

/// The classes of the 64 bytes at p, all of them readable.
Classes64 classify64(const char* p);

// Not on Windows, where GCC may spill AVX registers to a stack aligned to 16 bytes only.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32) && !defined(KESTRAVO_PORTABLE_SCANS)
#define KESTRAVO_AVX2_SCANS 1
/// True when classify64 runs its AVX2 twin: when the machine has AVX2 (a test may turn it off).
inline bool avx2Scans = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
/// classify64 with AVX2, on a machine that has it.
Classes64 classify64Avx2(const char* p);
#endif

/// The classes of a stretch of at most kBytes bytes.
class BlockMaps {
 public:
  static constexpr int kBytes = 1 << 14;

  /// Classifies the n bytes at p (n <= kBytes); no byte behind them is read.
  void classify(const char* p, int n);
  /// The first line end at or behind at; the stretch's size when it has none.
  int nextEnd(int at) const {
    // Most lines end within 64 bytes: one window, one branch that is seldom taken.
    const std::uint64_t near = windowOf(ends_, at);
    if (near != 0) return at + std::countr_zero(near);
    for (int word = (at >> 6) + 1; word < words_; ++word)
      if (ends_[word] != 0) return word * 64 + std::countr_zero(ends_[word]);
    return size_;
  }
  /// The line at..end of the stretch at p, with its bits.
  Line line(const char* p, int at, int end) const {
    return Line{
        p + at,   end - at, windowOf(classes_, 0, at), windowOf(classes_, 1, at), windowOf(classes_, 2, at),
        classes_, at};
  }

 private:
  void keep(int word, const Classes64& c) {
    ends_[word] = c.ends;
    classes_[word][0] = c.blank, classes_[word][1] = c.ident, classes_[word][2] = c.stop;
  }
#if KESTRAVO_AVX2_SCANS
  void classifyAvx2(const char* p, int words);
#endif
  static constexpr int kWords = kBytes / 64;
  // The two words behind the last are kept 0, for a window from any place up to the size.
  std::uint64_t ends_[kWords + 2];
  std::uint64_t classes_[kWords + 2][3];  ///< blanks, name bytes, operand stops, word by word
  int size_ = 0;
  int words_ = 0;
};

}  // namespace kestravo::fast
