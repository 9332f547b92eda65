#include "fast/fields.h"

#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

namespace kestravo::fast {

namespace {

/// Copies n operand bytes with a to z upper-cased and TABs made blanks, 16 at a time: up to 15
/// bytes behind them are read and written as well.
inline void copyOperand(char* t, const char* from, int n) {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  for (int k = 0; k < n; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(x, _mm_set1_epi8('z' + 1)));
    const __m128i tab = _mm_cmpeq_epi8(x, _mm_set1_epi8('\t'));
    const __m128i flip = _mm_or_si128(_mm_and_si128(lower, _mm_set1_epi8(0x20)), _mm_and_si128(tab, _mm_set1_epi8(0x29)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(t + k), _mm_xor_si128(x, flip));
  }
#else
  for (int k = 0; k < n; ++k) t[k] = kT.upper[static_cast<unsigned char>(from[k])];
#endif
}

}  // namespace

void classify(Line& line) {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  // No byte of the line is a CR or an LF: its end byte is put into `stop` by its place. A line
  // of fewer than 32 bytes, which most are, needs only the first two blocks of 16.
  const auto block = [&line](int k) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.b + k));
    const auto is = [&](char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
    // A byte from lo to hi, by one signed compare: lo moved to -128.
    const auto within = [](__m128i v, char lo, char hi) {
      return _mm_cmplt_epi8(_mm_add_epi8(v, _mm_set1_epi8(static_cast<char>(-128 - lo))),
                            _mm_set1_epi8(static_cast<char>(-128 + (hi - lo) + 1)));
    };
    const __m128i blank = _mm_or_si128(is(' '), is('\t'));
    const __m128i ident = _mm_or_si128(_mm_or_si128(within(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 'z'),
                                                    within(x, '0', '9')),
                                       _mm_or_si128(is('?'), is('_')));
    const __m128i stop = _mm_or_si128(_mm_or_si128(blank, is(',')), _mm_or_si128(is(';'), is('\'')));
    line.blank |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(blank))) << k;
    line.ident |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(ident))) << k;
    line.stop |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(stop))) << k;
  };
  block(0);
  block(16);
  if (line.n >= 32) {
    block(32);
    block(48);
  }
  if (line.n < 64) {
    const std::uint64_t end = std::uint64_t{1} << line.n;
    const std::uint64_t before = end - 1;
    line.blank &= before;
    line.ident &= before;
    line.stop = (line.stop & before) | end;
  }
#else
  const int count = line.n < 63 ? line.n + 1 : 64;
  for (int k = 0; k < count; ++k) {
    const unsigned char c = cls(line.b[k]);
    line.blank |= static_cast<std::uint64_t>((c & kBlank) != 0) << k;
    line.ident |= static_cast<std::uint64_t>((c & kIdent) != 0) << k;
    line.stop |= static_cast<std::uint64_t>((c & kStop) != 0) << k;
  }
#endif
}

int take(const Line& line, int p, Operand& op, bool blankEnds) {
  const char* const b = line.b;
  // Most operands hold no quote: found in one step and taken 16 bytes at a time.
  int q = stopAt(line, p, blankEnds);
  copyOperand(op.t, b + p, q - p);
  char* t = op.t + (q - p);
  if (b[q] == '\'') {
    // Scanned to its end first: a quote followed by a byte and a quote is a character
    // constant; one followed by the end, a blank, a comma or ";" ends the operand.
    for (;;) {
      for (;;) {
        const unsigned char k = cls(b[q]);
        if ((k & kStop) && (blankEnds || !(k & kBlank))) break;
        ++q;
      }
      if (b[q] != '\'') break;
      ++q;
      const char inside = b[q];
      if (cls(inside) & kEnd) break;
      if (b[q + 1] == '\'') {
        q += 2;
        continue;
      }
      if (isBlank(inside) || inside == ',' || inside == ';') break;
    }
    t = op.t;
    for (int k = p; k < q;) {
      if (b[k] == '\'') {
        for (const int end = k + 3 < q ? k + 3 : q; k < end; ++k) *t++ = b[k];
      } else {
        *t++ = kT.upper[static_cast<unsigned char>(b[k++])];
      }
    }
  }
  while (t > op.t && t[-1] == ' ') --t;
  op.n = static_cast<int>(t - op.t);
  t[0] = t[1] = '\r';
  return q;
}


}  // namespace kestravo::fast
