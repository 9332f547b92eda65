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
