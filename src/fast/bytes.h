#pragma once

// The fast core's byte level: the classes of bytes that its scans look for, the CALM texts it
// writes, and the fixed-width copies that write them.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "general/short_string.h"

#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

namespace kestravo::fast {

enum : unsigned char {
  kBlank = 1,    ///< space, TAB
  kEnd = 2,      ///< CR, LF: the line's end (no line holds one)
  kSemi = 4,     ///< ";"
  kIdent = 8,    ///< letters, digits, "?", "_"
  kLetter = 16,  ///< A to Z, a to z
  kStop = 32,    ///< what may end an operand: "," ";" quote, blanks, the end
};

/// What a byte starts in an expression.
enum Step : unsigned char { kPass, kDigit, kQuote, kDollar, kCapital, kStray, kPoint };

struct Tables {
  unsigned char cls[256] = {};
  char upper[256] = {};  ///< a to z upper-cased, a TAB made a space: an operand byte as taken
  unsigned char step[256] = {};
  unsigned char digitBase[256] = {};   ///< the smallest base of a digit; 0 for other bytes
  unsigned char suffixBase[256] = {};  ///< the base that a number's suffix letter gives; 0 for other bytes
  constexpr Tables() {
    const auto u = [](char c) { return static_cast<unsigned char>(c); };  // a byte as an index
    for (int c = 0; c < 256; ++c) upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    upper[u('\t')] = ' ';
    cls[u(' ')] = cls[u('\t')] = kBlank | kStop;
    cls[u('\r')] = cls[u('\n')] = kEnd | kStop;
    cls[u(';')] = kSemi | kStop;
    cls[u(',')] = cls[u('\'')] = kStop;
    for (int c = 'A'; c <= 'Z'; ++c) cls[c] = cls[c + 32] = kIdent | kLetter;
    for (int c = '0'; c <= '9'; ++c) cls[c] = kIdent;
    cls[u('?')] = cls[u('_')] = kIdent;
    for (int c = 0; c < 256; ++c) step[c] = kStray;
    for (unsigned char c : {'?', '_', '+', '-', '*', '/', '(', ')', ' ', '\t'}) step[c] = kPass;
    step[u('.')] = kPoint;
    for (int c = 'a'; c <= 'z'; ++c) step[c] = kPass;
    for (int c = '0'; c <= '9'; ++c) step[c] = kDigit;
    step[u('\'')] = kQuote;
    step[u('$')] = kDollar;
    for (int c = 'A'; c <= 'Z'; ++c) step[c] = kCapital;
    for (int c = '0'; c <= '9'; ++c) digitBase[c] = c <= '1' ? 2 : c <= '7' ? 8 : 10;
    for (int c = 'A'; c <= 'F'; ++c) digitBase[c] = 16;
    suffixBase[u('B')] = 2, suffixBase[u('O')] = suffixBase[u('Q')] = 8, suffixBase[u('D')] = 10,
    suffixBase[u('H')] = suffixBase[u('X')] = 16;
  }
};
inline constexpr Tables kT;

inline unsigned char cls(char c) { return kT.cls[static_cast<unsigned char>(c)]; }
inline bool isBlank(char c) { return cls(c) & kBlank; }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }
inline bool isHexDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'F'); }
using general::upperCased;

/// A CALM text of at most 16 bytes, stored in 16 so that it is written by one copy of all 16.
struct Calm {
  char bytes[16] = {};
  int length = 0;
  constexpr Calm() = default;
  template <size_t N>
  constexpr Calm(const char (&text)[N]) : length(static_cast<int>(N - 1)) {  // NOLINT: from literals
    static_assert(N <= 17);
    for (size_t k = 0; k + 1 < N; ++k) bytes[k] = text[k];
  }
};

/// Writes the text, and up to 15 bytes behind it; returns its end.
inline char* put(char* o, const Calm& text) {
  std::memcpy(o, text.bytes, 16);
  return o + text.length;
}
inline char* put(char* o, char c) {
  *o = c;
  return o + 1;
}
/// Copies n bytes 16 at a time: up to 15 bytes behind them are read and written as well.
inline char* copy(char* o, const char* from, int n) {
  std::memcpy(o, from, 16);  // most copies are short: one step, one branch
  for (int k = 16; k < n; k += 16) std::memcpy(o + k, from + k, 16);
  return o + n;
}

/// Copies n bytes with a to z upper-cased and TABs made blanks, 16 at a time: up to 15 bytes
/// behind them are read and written as well. Returns the copy's end.
inline char* copyUpper(char* o, const char* from, int n) {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  for (int k = 0; k < n; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
    const __m128i lower =
        _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(x, _mm_set1_epi8('z' + 1)));
    const __m128i tab = _mm_cmpeq_epi8(x, _mm_set1_epi8('\t'));
    const __m128i flip =
        _mm_or_si128(_mm_and_si128(lower, _mm_set1_epi8(0x20)), _mm_and_si128(tab, _mm_set1_epi8(0x29)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k), _mm_xor_si128(x, flip));
  }
#else
  for (int k = 0; k < n; ++k) o[k] = kT.upper[static_cast<unsigned char>(from[k])];
#endif
  return o + n;
}

/// The first n (1 to 8) of the 8 readable bytes at p as a number, the first byte highest.
inline std::uint64_t firstBytes(const char* p, int n) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word >> (64 - 8 * n);
}

/// A word of up to 8 bytes as a key, its first byte highest.
constexpr std::uint64_t keyOf(std::string_view word) {
  std::uint64_t k = 0;
  for (char c : word) k = k << 8 | static_cast<unsigned char>(c);
  return k;
}

/// The key of the n (1 to 8) bytes at p with a to z upper-cased, whatever the bytes.
inline std::uint64_t operandKeyAt(const char* p, int n) {
  const std::uint64_t word = firstBytes(p, n);
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const std::uint64_t low7 = word & ~kHigh;
  // A byte's high bit: set in from when its low seven bits are 'a' or more, in past when more than 'z'.
  const std::uint64_t from = low7 + 0x1F1F1F1F1F1F1F1Full, past = low7 + 0x0505050505050505ull;
  return word - ((from & ~past & ~word & kHigh) >> 2);
}

/// Writes the n (1 to 8) bytes of a key, first byte first, and up to 8 - n behind them.
inline char* putKey(char* o, std::uint64_t key, int n) {
  std::uint64_t word = key << (64 - 8 * n);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  std::memcpy(o, &word, sizeof word);
  return o + n;
}

/// Eight name bytes with a to z upper-cased: of the name bytes, only a to z have both 0x40 and
/// 0x20 set, and 0x20 is taken from those (other bytes may change).
inline std::uint64_t upperNameBytes(std::uint64_t word) {
  return word - ((word & (word << 1) & 0x4040404040404040ull) >> 1);
}

/// The word of `length` (1 to 8) name bytes at p, upper-cased, as a key (first byte highest).
inline std::uint64_t wordKeyAt(const char* p, int length) { return upperNameBytes(firstBytes(p, length)); }

/// Copies n name bytes upper-cased, 8 at a time: up to 7 bytes behind them are read and
/// written as well (as anything).
inline char* copyName(char* o, const char* from, int n) {
  for (int k = 0; k < n; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, from + k, sizeof word);
    word = upperNameBytes(word);
    std::memcpy(o + k, &word, sizeof word);
  }
  return o + n;
}

}  // namespace kestravo::fast
