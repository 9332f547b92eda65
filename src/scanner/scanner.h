#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "scanner/report.h"
#include "scanner/translator_state.h"

#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

namespace kestravo {

constexpr char kCR = '\r';

/// Classes of bytes, one bit each.
enum ByteClass : unsigned char {
  kBlankByte = 1,         ///< space, TAB
  kStatementEndByte = 2,  ///< CR, semicolon
  kLetterByte = 4,        ///< A to Z and a to z: starts an identifier
  kIdentByte = 8,         ///< letters, digits, "?", "_": continues an identifier
  kOperandStopByte = 16,  ///< comma, CR, semicolon, quote, space, TAB: may end an operand
};

struct ByteClasses {
  unsigned char of[256] = {};
  constexpr ByteClasses() {
    of[static_cast<unsigned char>(' ')] = of[static_cast<unsigned char>('\t')] = kBlankByte;
    of[static_cast<unsigned char>('\r')] = of[static_cast<unsigned char>(';')] = kStatementEndByte;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = of[c - 'A' + 'a'] = kLetterByte | kIdentByte;
    for (int c = '0'; c <= '9'; ++c) of[c] = kIdentByte;
    of[static_cast<unsigned char>('?')] = of[static_cast<unsigned char>('_')] = kIdentByte;
    for (unsigned char c : {',', '\r', ';', '\'', ' ', '\t'}) of[c] |= kOperandStopByte;
  }
};
inline constexpr ByteClasses kByteClasses;

/// True if byte c belongs to class.
inline bool inClass(char c, ByteClass byteClass) {
  return (kByteClasses.of[static_cast<unsigned char>(c)] & byteClass) != 0;
}

/// The byte at position p of the statement; any position outside it reads as the CR end.
inline char charAt(const TranslatorState& st, int p) {
  return static_cast<unsigned>(p - 1) < static_cast<unsigned>(st.line.length()) ? st.line.at(p) : kCR;
}

/// True if pos lies within the statement and the statement ends in its CR sentinel: a scan
/// from pos is then stopped by the CR in time and needs no test of the length.
inline bool sentinelEndsScan(const TranslatorState& st) {
  const int length = st.line.length();
  return static_cast<unsigned>(st.pos - 1) < static_cast<unsigned>(length) && st.line.at(length) == kCR;
}
/// True if the byte at pos is a space or a TAB.
inline bool isBlank(const TranslatorState& st) { return inClass(charAt(st, st.pos), kBlankByte); }
/// True if the byte at pos is the CR end or a semicolon.
inline bool atStatementEnd(const TranslatorState& st) {
  return inClass(charAt(st, st.pos), kStatementEndByte);
}
/// True if the byte at pos is a comma.
inline bool atComma(const TranslatorState& st) { return charAt(st, st.pos) == ','; }
namespace detail {
/// How many of the 8 bytes at p, from the first, are spaces or TABs: 8 when all of them are.
inline int blanksIn8(const char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    // A byte is a blank when it equals a space or a TAB; the high bit of each byte that is
    // not zero is found without carries between bytes, and the lowest byte is the first.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    const std::uint64_t space = bytes ^ 0x2020202020202020ull;
    const std::uint64_t tab = bytes ^ 0x0909090909090909ull;
    const std::uint64_t notSpace = (((space & kLow7) + kLow7) | space) & kHigh;
    const std::uint64_t notTab = (((tab & kLow7) + kLow7) | tab) & kHigh;
    const std::uint64_t other = notSpace & notTab;
    return other != 0 ? __builtin_ctzll(other) / 8 : 8;
  } else {
    int n = 0;
    while (n < 8 && (p[n] == ' ' || p[n] == '\t')) ++n;
    return n;
  }
}
}  // namespace detail

/// Moves pos over a run of spaces and TABs, eight bytes at a time.
void skipBlankRun(TranslatorState& st);
/// Moves pos over spaces and TABs.
inline void skipBlanks(TranslatorState& st) {
  // Tidy sources put one blank between fields; a longer run, of a length that varies from
  // field to field, is measured eight bytes at a time rather than in a loop whose end would
  // be mispredicted.
  if (!isBlank(st)) return;
  ++st.pos;
  if (isBlank(st)) skipBlankRun(st);
}
/// Steps over c when it stands at pos.
inline bool acceptChar(TranslatorState& st, char c) {
  if (charAt(st, st.pos) != c) return false;
  ++st.pos;
  return true;
}

namespace detail {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
/// All ones in each of 16 bytes that lies between lo and hi. The comparisons are signed, so
/// bytes from 0x80 up never lie in a range of ASCII bytes.
inline __m128i inRange(__m128i bytes, char lo, char hi) {
  return _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(lo - 1))),
                       _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(hi + 1))));
}
/// The 16 bytes with a to z upper-cased: 0x20 taken from each of them.
inline __m128i upperCased16(__m128i bytes) {
  return _mm_sub_epi8(bytes, _mm_and_si128(inRange(bytes, 'a', 'z'), _mm_set1_epi8(0x20)));
}
#endif

/// Copies 16 bytes with a to z upper-cased.
inline void copyUpperCased16(char* dst, const char* src) {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), upperCased16(bytes));
#else
  for (int k = 0; k < 16; ++k) dst[k] = upperCased(src[k]);
#endif
}

/// Copies 16 bytes with a to z upper-cased, and tells how many of them, from the first, may
/// continue an identifier (letters, digits, "?", "_"): 16 when all of them may.
inline int copyIdentifier16(char* dst, const char* src) {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), upperCased16(bytes));
  const __m128i letters = inRange(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z');
  const __m128i marks =
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('?')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')));
  const unsigned inName = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letters, inRange(bytes, '0', '9')), marks)));
  return __builtin_ctz(~inName);  // bits 16 and up of ~inName are set
#else
  copyUpperCased16(dst, src);
  int n = 0;
  while (n < 16 && inClass(src[n], kIdentByte)) ++n;
  return n;
#endif
}

/// Copies count bytes with a to z upper-cased, one at a time (for the end of a full buffer).
[[gnu::noinline]] inline void copyUpperCased(char* dst, const char* src, int count) {
  for (int k = 0; k < count; ++k) dst[k] = upperCased(src[k]);
}

}  // namespace detail

/// Reads a letter followed by letters, digits, "?" and "_" into ident, upper-cased.
inline void readIdentifier(TranslatorState& st) {
  const int start = st.pos;
  const int length = st.line.length();
  int kept = 0;
  int end = start;
  if (static_cast<unsigned>(start - 1) < static_cast<unsigned>(length) &&
      inClass(st.line.at(start), kLetterByte)) {
    const char* const first = st.lineBytes + start - 1;
    const char* const stop = st.lineBytes + length;
    const char* p;
    char* ident = st.ident.buffer();
    if (sentinelEndsScan(st) && start - 1 + kIdentCapacity <= Text::kCapacity) {
      // Sixteen bytes at a time; the bytes behind the identifier are not kept. Names and
      // mnemonics differ in length from line to line: measured in one step, not by a loop
      // whose end would be mispredicted. The CR that ends the statement ends the name in time.
      p = first + detail::copyIdentifier16(ident, first);
      if (p == first + 16) {
        while (p < stop && inClass(*p, kIdentByte)) ++p;
        detail::copyUpperCased16(ident + 16, first + 16);
      }
    } else {
      p = first + 1;
      while (p < stop && inClass(*p, kIdentByte)) ++p;
      const int taken = static_cast<int>(p - first);
      detail::copyUpperCased(ident, first, taken < kIdentCapacity ? taken : kIdentCapacity);
    }
    end = start + static_cast<int>(p - first);
    kept = end - start < kIdentCapacity ? end - start : kIdentCapacity;  // the first 32
  }
  st.ident.setLength(kept);
  st.identStart = start;
  st.pos = end;
  st.identEnd = end;
}

/// Moves pos to the end of the statement, over character constants; error 2 on an open quote.
void skipToStatementEnd(TranslatorState& st);
/// Moves pos to the end of one operand.
void scanOperandEnd(TranslatorState& st);
/// Takes one operand into `into`: upper-cased outside constants, TABs made blanks, trimmed.
void takeOperand(TranslatorState& st, Text& into);
/// Takes one operand into operand.
inline void takeOperand(TranslatorState& st) { takeOperand(st, st.operand); }
/// Takes an optional comma with the blanks around it.
inline bool acceptComma(TranslatorState& st) {
  skipBlanks(st);
  const bool taken = acceptChar(st, ',');
  skipBlanks(st);
  return taken;
}
/// Takes a required comma with the blanks around it; error 42 without one.
inline void expectComma(TranslatorState& st) {
  skipBlanks(st);
  if (acceptChar(st, ','))
    skipBlanks(st);
  else
    reportError(st, 42);
}
/// Checks that only a comment follows; error 46 otherwise.
inline void expectStatementEnd(TranslatorState& st) {
  // The blanks in front of a comment, which one statement has and the next has not, are
  // measured in one step where the line lies (see lineBytes), not tested one by one: the
  // CR that ends the statement ends them in time.
  if (sentinelEndsScan(st)) st.pos += detail::blanksIn8(st.lineBytes + st.pos - 1);
  skipBlanks(st);
  if (!atStatementEnd(st)) reportError(st, 46);
}
// The statement is written forward: what precedes an edit is copied from the source as it
// stands, the edit's text follows, and the source bytes the edit replaces are passed over.
// Positions (pos, identStart, ...) stay those of the source.

/// Starts the output of the statement in line, with nothing of it written. The output
/// buffer must have room reserved for a whole line.
inline void beginStatement(TranslatorState& st) {
  st.statementOut = st.emitted = st.outFile->tail();
  st.copied = 1;
  st.inPlace = false;
}

namespace detail {
/// Copies n bytes 32 at a time, without a test of their number when it is 32 or less: up to
/// 31 bytes behind them are read and written as well.
inline char* copyInBlocks(char* dst, const char* src, int n) {
  int k = 0;
  do {
    std::memcpy(dst + k, src + k, 32);
    k += 32;
  } while (k < n);
  return dst + n;
}
}  // namespace detail

/// Writes the source bytes from `copied` up to position p - 1 to the output.
inline void copyThrough(TranslatorState& st, int p) {
  const int from = st.copied;
  st.emitted = detail::copyInBlocks(st.emitted, st.line.data() + from - 1, p > from ? p - from : 0);
  if (p > from) st.copied = p;
}
/// Writes text to the output at the point reached.
inline void emitText(TranslatorState& st, std::string_view text) {
  // The state is read before the bytes are moved: a store through a char pointer could be
  // any of its fields, and would make the compiler read them again.
  char* const to = st.emitted;
  moveBytes(to, text.data(), text.size());
  st.emitted = to + text.size();
}
/// Writes a work text to the output at the point reached: its buffer may be read whole.
template <int N>
inline void emitText(TranslatorState& st, const ShortString<N>& text) {
  static_assert(N >= 32);
  if (text.length() > N - 32) {  // the last block would pass the buffer's end
    emitText(st, text.view());
    return;
  }
  st.emitted = detail::copyInBlocks(st.emitted, text.data(), text.length());
}
/// Writes the pieces, one after the other, in place of the sourceLength bytes of the mnemonic
/// at identStart.
inline void replaceMnemonic(TranslatorState& st, int sourceLength, std::initializer_list<CalmText> pieces) {
  copyThrough(st, st.identStart);
  // The pieces' lengths differ from one kind of statement to the next: each is written whole,
  // 16 bytes, with no branch on its length.
  char* to = st.emitted;
  for (const CalmText& piece : pieces) to = piece.writeTo(to);
  st.emitted = to;
  st.copied = st.identStart + sourceLength;
}
/// Writes text in place of the sourceLength bytes of the mnemonic at identStart.
inline void replaceMnemonic(TranslatorState& st, int sourceLength, CalmText text) {
  replaceMnemonic(st, sourceLength, {text});
}
/// Writes operand in place of the statement's bytes from start up to pos - 1.
inline void replaceOperandField(TranslatorState& st, int start) {
  copyThrough(st, start);
  emitText(st, st.operand);
  st.copied = st.pos;
}
/// The statement as edited so far (the output written, then the source from `copied` on)
/// into `into`, without its CR; returns the column of pos in it.
int editedStatement(const TranslatorState& st, Text& into);
/// Turns to editing the statement in line itself: line becomes the statement as edited so
/// far, pos its place in it, and nothing of it is written yet.
void editInPlace(TranslatorState& st);

}  // namespace kestravo
