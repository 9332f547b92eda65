#include "fast/walk.h"

#include "general/expression.h"

namespace kestravo::fast {

template <bool Reporting>
char* walk(const char* t, int n, char* o, Work& w, bool bitPart) {
  bool& doubt = w.doubt;
  if (n == 0) {
    if constexpr (Reporting) doubt = true;
    return o;
  }
  if constexpr (Reporting) doubt = doubt || general::endsInOperator(std::string_view(t, static_cast<size_t>(n)));
  unsigned lows = 0;  // for each HIGH or LOW in order: 1 for LOW
  int tails = 0;
  int i = 0;
  while (i < n) {
    const char c = t[i];
    switch (kT.step[static_cast<unsigned char>(c)]) {
      case kPass:
        *o++ = c;
        ++i;
        break;
      case kDigit: {
        int base = 2;
        int j = i;
        for (;;) {
          const char d = t[j];
          const int digitBase = kT.digitBase[static_cast<unsigned char>(d)];
          if (digitBase == 0) break;
          const char next = t[j + 1];
          const bool follows = isHexDigit(next) || next == 'H' || next == 'O' || next == 'Q' || next == 'X';
          if ((d == 'B' && base <= 2 && !follows) || (d == 'D' && base <= 10 && !follows)) break;
          if (digitBase > base) base = digitBase;
          ++j;
        }
        const char d = t[j];
        int from = i;
        if (d == 'B' && base <= 2) {
          o = put(o, Calm("2'"));
        } else if ((d == 'O' || d == 'Q') && base <= 8) {
          o = put(o, Calm("8'"));
        } else if (d == 'D' && base <= 10) {
          o = put(o, Calm("10'"));
        } else if (d == 'H' || d == 'X') {
          o = put(o, Calm("16'"));
          if (j - i >= 2 && t[i] == '0') ++from;  // one leading zero only
        } else {
          o = copy(o, t + i, j - i);
          i = j;
          break;
        }
        o = copy(o, t + from, j - from);
        i = j + 1;
        break;
      }
      case kQuote:
        // 'c' becomes "c"; a double quote inside is doubled; '''' becomes "'".
        if (i + 2 >= n) return nullptr;
        if (t[i + 1] == '\'' && t[i + 2] == '\'' && i + 3 < n && t[i + 3] == '\'') {
          o = put(o, Calm("\"'\""));
          i += 4;
          break;
        }
        *o++ = '"';
        *o++ = t[i + 1];
        if (t[i + 1] == '"') *o++ = '"';
        *o++ = '"';
        i += 3;
        break;
      case kDollar: {
        const char next = t[i + 1];
        if (isDigit(next) || (cls(next) & kLetter)) {
          *o++ = '$';
        } else {
          o = put(o, Calm("APC"));
        }
        ++i;
        break;
      }
      case kStray:
        if constexpr (Reporting) doubt = true;
        *o++ = c;
        ++i;
        break;
      case kPoint:
        if constexpr (Reporting) doubt = doubt || !bitPart;
        *o++ = c;
        ++i;
        break;
      default: {  // a capital letter
        const char next = t[i + 1];
        if (isCapital(next) || isDigit(next) || next == '?' || next == '_') {
          int end = i + 1;
          while (cls(t[end]) & kIdent) ++end;
          const int length = end - i;
          std::uint64_t key = 0;
          if (length <= 4)
            for (int k = i; k < end; ++k) key = key << 8 | static_cast<unsigned char>(upperCased(t[k]));
          if (key == keyOf("HIGH") || key == keyOf("LOW")) {
            if (tails == 16) return nullptr;
            lows |= static_cast<unsigned>(key == keyOf("LOW")) << tails++;
            *o++ = '(';
          } else if (key == keyOf("SHL")) {
            o = put(o, Calm(".SL."));
          } else if (key == keyOf("SHR")) {
            o = put(o, Calm(".SR."));
          } else if (key == keyOf("MOD") || key == keyOf("NOT") || key == keyOf("AND") || key == keyOf("XOR") ||
                     key == keyOf("OR")) {
            *o++ = '.';
            o = copy(o, t + i, length);
            *o++ = '.';
          } else {
            o = copy(o, t + i, length);
          }
          i = end;
        } else if (next == '\'') {
          // H'.., X'.., D'.., O'.., Q'.. and B'..: the CALM base in place of the letter.
          const char e = upperCased(t[i + 2]);
          int base = 0;
          if ((c == 'H' || c == 'X') && isHexDigit(e)) {
            o = put(o, Calm("16'"));
            base = 16;
          } else if (c == 'D' && isDigit(e)) {
            o = put(o, Calm("10'"));
            base = 10;
          } else if ((c == 'O' || c == 'Q') && e >= '0' && e <= '7') {
            o = put(o, Calm("8'"));
            base = 8;
          } else if (c == 'B' && (e == '0' || e == '1')) {
            o = put(o, Calm("2'"));
            base = 2;
          }
          if (base == 0) {
            *o++ = c;
            ++i;
            break;
          }
          int j = i + 3;  // the first digit, e, is in the base
          for (;;) {
            const char u = upperCased(t[j]);
            const bool inBase = base == 16 ? isHexDigit(u) : base == 10 ? isDigit(u) : u >= '0' && u < '0' + base;
            if (!inBase) break;
            ++j;
          }
          o = copy(o, t + i + 2, j - i - 2);
          i = j;
        } else {
          *o++ = c;
          ++i;
        }
      }
    }
  }
  // The texts that HIGH and LOW put at the end, as the walk leaves them.
  for (int k = 0; k < tails; ++k) o = put(o, (lows >> k & 1) ? Calm(") .AND. 16'FF") : Calm(") .SR. 8"));
  return o;
}

template char* walk<false>(const char*, int, char*, Work&, bool);
template char* walk<true>(const char*, int, char*, Work&, bool);

}  // namespace kestravo::fast
