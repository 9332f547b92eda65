#include "fast/fields.h"

namespace kestravo::fast {

int take(const Line& line, int p, Operand& op, bool blankEnds) {
  const char* const b = line.b;
  // Most operands hold no quote: found in one step and taken 16 bytes at a time.
  int q = stopAt(line, p, blankEnds);
  copyUpper(op.t, b + p, q - p);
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
