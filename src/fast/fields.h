#pragma once

// Finding a line's fields: scans over its class bits (blanks, name bytes, what may end an
// operand), 64 bytes at a time; and taking an operand with a quote (any, for the report) into a
// buffer of its own, upper-cased, trimmed, with the end bytes the expression walk looks at.

#include <bit>
#include <cstdint>

#include "fast/bytes.h"

namespace kestravo::fast {

/// The 64 bits from bit `shift` (0 to 63) of the 128 bits high:low.
inline std::uint64_t bitsFrom(std::uint64_t low, std::uint64_t high, int shift) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(KESTRAVO_PORTABLE_SCANS)
  asm("shrdq %%cl, %1, %0" : "+r"(low) : "r"(high), "c"(shift) : "cc");  // one double shift
  return low;
#else
  return low >> shift | (high << 1) << (63 - shift);
#endif
}

/// The 64 bits of a class map from bit at on: the map's own words, or the map c of maps that
/// hold three a word.
inline std::uint64_t windowOf(const std::uint64_t* map, int at) {
  return bitsFrom(map[at >> 6], map[(at >> 6) + 1], at & 63);
}
inline std::uint64_t windowOf(const std::uint64_t (*maps)[3], int c, int at) {
  return bitsFrom(maps[at >> 6][c], maps[(at >> 6) + 1][c], at & 63);
}

/// A line to translate: its bytes (b[n] is an end byte, and every byte has 32 readable bytes
/// behind it), a bit a byte for each class that the scans look for, for its first 64 bytes,
/// and the maps of the stretch that it lies in from `at`, for the bytes behind them. Bits
/// behind the end byte may be anything: no scan passes the end.
struct Line {
  const char* b;
  int n;
  std::uint64_t blank, ident,
      stop;  ///< spaces and TABs; letters, digits, "?", "_"; "," ";" quote, blanks, CR, LF
  const std::uint64_t (*maps)[3];  ///< the stretch's maps of the three, word by word
  int at;
};

/// The first position from q whose bit is set: in `first` for the line's first 64 bytes, in
/// bitsAt(k), the bits of the 64 bytes from k, behind them.
template <typename BitsAt>
inline int firstWhere(std::uint64_t first, int q, BitsAt bitsAt) {
  if (q < 64) {
    const std::uint64_t from = first >> q;
    if (from != 0) return q + std::countr_zero(from);
    q = 64;
  }
  for (;; q += 64)
    if (const std::uint64_t bits = bitsAt(q); bits != 0) return q + std::countr_zero(bits);
}

/// Moves q over blanks.
inline int skipBlanks(const Line& line, int q) {
  return firstWhere(~line.blank, q, [&line](int k) { return ~windowOf(line.maps, 0, line.at + k); });
}

/// The end of the run of name bytes at q.
inline int identEnd(const Line& line, int q) {
  return firstWhere(~line.ident, q, [&line](int k) { return ~windowOf(line.maps, 1, line.at + k); });
}

/// The first byte from q that may end an operand (with blanks or without).
inline int stopAt(const Line& line, int q, bool blankEnds) {
  return firstWhere(blankEnds ? line.stop : line.stop & ~line.blank, q, [&line, blankEnds](int k) {
    return windowOf(line.maps, 2, line.at + k) &
           (blankEnds ? ~std::uint64_t{0} : ~windowOf(line.maps, 0, line.at + k));
  });
}

/// True when only a comment or nothing follows q.
inline bool statementEndsAt(const Line& line, int q) {
  return cls(line.b[skipBlanks(line, q)]) & (kEnd | kSemi);
}

/// The position behind the comma that follows q with blanks around it, or -1 without one.
inline int commaAt(const Line& line, int q) {
  q = skipBlanks(line, q);
  if (line.b[q] != ',') return -1;
  return skipBlanks(line, q + 1);
}

constexpr int kOperandRoom = 256 + 64;

/// An operand as taken: upper-cased outside character constants, TABs made blanks, trimmed;
/// two CRs behind it, so that a look ahead of two bytes from its last byte sees the end.
struct Operand {
  char t[kOperandRoom];
  int n = 0;
};

/// Takes the operand at p into op and returns where it ends: at a comma, ";", the end, or
/// (when blanks end it) a blank; a quote and the two bytes behind it are taken as written.
int take(const Line& line, int p, Operand& op, bool blankEnds);

}  // namespace kestravo::fast
