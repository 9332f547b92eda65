#pragma once

// Finding a line's fields: scans over its class bits (blanks, name bytes, what may end an
// operand) for its first 64 bytes, byte by byte behind them; and taking an operand into a
// buffer of its own, upper-cased, trimmed, with the end bytes that the expression walk looks
// ahead to.

#include <bit>
#include <cstdint>

#include "fast/bytes.h"

namespace kestravo::fast {

/// A line to translate: its bytes (b[n] is an end byte, and every byte has 32 readable bytes
/// behind it) and, for its first 64 bytes, a bit a byte for each class that the scans look for.
/// Bits behind the end byte may be anything: no scan passes the end.
struct Line {
  const char* b;
  int n;
  std::uint64_t blank = 0;  ///< spaces and TABs
  std::uint64_t ident = 0;  ///< letters, digits, "?", "_"
  std::uint64_t stop = 0;   ///< what may end an operand: "," ";" quote, blanks, CR, LF
};

/// The first position from q whose bit in bits (the line's first 64 bytes) is set, or behind
/// them the first byte that `is` takes.
template <typename Is>
inline int firstWhere(std::uint64_t bits, const char* b, int q, Is is) {
  if (q < 64) {
    const std::uint64_t from = bits >> q;
    if (from != 0) return q + std::countr_zero(from);
    q = 64;
  }
  while (!is(b[q])) ++q;
  return q;
}

/// Moves q over blanks.
inline int skipBlanks(const Line& line, int q) {
  return firstWhere(~line.blank, line.b, q, [](char c) { return !isBlank(c); });
}

/// The end of the run of name bytes at q.
inline int identEnd(const Line& line, int q) {
  return firstWhere(~line.ident, line.b, q, [](char c) { return !(cls(c) & kIdent); });
}

/// The first byte from q that may end an operand (with blanks or without).
inline int stopAt(const Line& line, int q, bool blankEnds) {
  return firstWhere(blankEnds ? line.stop : line.stop & ~line.blank, line.b, q, [blankEnds](char c) {
    const unsigned char k = cls(c);
    return (k & kStop) && (blankEnds || !(k & kBlank));
  });
}

/// True when only a comment or nothing follows q.
inline bool statementEndsAt(const Line& line, int q) { return cls(line.b[skipBlanks(line, q)]) & (kEnd | kSemi); }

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
  /// Its first eight bytes as a key (first byte highest); 0 when it is longer, or when it
  /// begins with a NUL, whose key would be that of the bytes behind it.
  std::uint64_t key() const {
    if (n == 0 || n > 8 || t[0] == 0) return 0;
    return firstBytes(t, n);
  }
};

/// Takes the operand at p into op and returns where it ends: at a comma, ";", the end, or
/// (when blanks end it) a blank; a quote and the two bytes behind it are taken as written.
int take(const Line& line, int p, Operand& op, bool blankEnds);

}  // namespace kestravo::fast
