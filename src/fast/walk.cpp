#include "fast/walk.h"

#include "general/expression.h"

namespace kestravo::fast {

namespace {

/// The byte at t[k] as the walk reads it: upper-cased when the bytes are the line's own.
template <bool Raw>
inline char byteAt(const char* t, int k) {
  return Raw ? kT.upper[static_cast<unsigned char>(t[k])] : t[k];
}

/// Copies n name bytes: upper-cased when they are the line's own.
template <bool Raw>
inline char* copyOut(char* o, const char* from, int n) {
  return Raw ? copyName(o, from, n) : copy(o, from, n);
}

/// A number at t[i] (a digit): the base that its suffix letter gives, in front in CALM's way.
/// Returns where it ends.
template <bool Raw>
[[gnu::always_inline]] inline int number(const char* t, int i, char*& o) {
  int base = 2;
  int j = i;
  for (;;) {
    const char d = byteAt<Raw>(t, j);
    const int digitBase = kT.digitBase[static_cast<unsigned char>(d)];
    if (digitBase == 0) break;
    if ((d == 'B' && base <= 2) || (d == 'D' && base <= 10)) {  // a suffix, unless more follows
      const unsigned char next = static_cast<unsigned char>(byteAt<Raw>(t, j + 1));
      if ((kT.digitBase[next] | kT.suffixBase[next]) == 0) break;
    }
    if (digitBase > base) base = digitBase;
    ++j;
  }
  const int suffix = kT.suffixBase[static_cast<unsigned char>(byteAt<Raw>(t, j))];
  if (suffix == 0 || base > suffix) {
    o = copyOut<Raw>(o, t + i, j - i);
    return j;
  }
  static constexpr Calm kBases[] = {"2'", "8'", "10'", "16'"};
  o = put(o, kBases[(suffix > 2) + (suffix > 8) + (suffix > 10)]);
  const int from = i + (suffix == 16 && j - i >= 2 && t[i] == '0');  // one leading zero only
  o = copyOut<Raw>(o, t + from, j - from);
  return j + 1;
}

/// A character constant at t[i] of t[0..n): 'c' becomes "c", a double quote inside is
/// doubled, '''' becomes "'". Returns where it ends; -1 when it is not whole.
[[gnu::always_inline]] inline int characterConstant(const char* t, int i, int n, char*& o) {
  if (i + 2 >= n) return -1;
  if (t[i + 1] == '\'' && t[i + 2] == '\'' && i + 3 < n && t[i + 3] == '\'') {
    o = put(o, Calm("\"'\""));
    return i + 4;
  }
  *o++ = '"';
  *o++ = t[i + 1];
  if (t[i + 1] == '"') *o++ = '"';
  *o++ = '"';
  return i + 3;
}

/// What HIGH and LOW leave to put at the end of the expression, in order.
struct Tails {
  unsigned lows = 0;  ///< for each HIGH or LOW in order: 1 for LOW
  int count = 0;
};

/// A word at t[i] (a capital and a name byte): an operator word between points, SHL and SHR
/// as CALM's shifts, HIGH and LOW as an opening parenthesis (their tails noted), a name as it
/// stands. Returns where it ends; -1 for a 17th HIGH or LOW.
template <bool Raw>
[[gnu::always_inline]] inline int word(const char* t, int i, std::uint64_t names, char*& o, Tails& tails) {
  int end = i + 1;
  if (i < 63) end += std::countr_zero(~(names >> end));  // the name bytes that the bits show
  while (cls(t[end]) & kIdent) ++end;                    // and any behind them
  const int length = end - i;
  const std::uint64_t key = length <= 4 ? wordKeyAt(t + i, length) : 0;  // 8 bytes readable at t + i
  if (key == keyOf("HIGH") || key == keyOf("LOW")) {
    if (tails.count == 16) return -1;
    tails.lows |= static_cast<unsigned>(key == keyOf("LOW")) << tails.count++;
    *o++ = '(';
  } else if (key == keyOf("SHL") || key == keyOf("SHR")) {
    o = put(o, key == keyOf("SHL") ? Calm(".SL.") : Calm(".SR."));
  } else if (key == keyOf("MOD") || key == keyOf("NOT") || key == keyOf("AND") || key == keyOf("XOR") ||
             key == keyOf("OR")) {
    o = put(copyOut<Raw>(put(o, '.'), t + i, length), '.');
  } else {
    o = copyOut<Raw>(o, t + i, length);
  }
  return end;
}

/// A letter and a quote at t[i]: H'.., X'.., D'.., O'.., Q'.. and B'.. get the CALM base in
/// place of the letter; any other letter stands as it is. Returns where it ends.
[[gnu::always_inline]] inline int quotedNumber(const char* t, int i, char*& o) {
  const char c = t[i];
  const char e = upperCased(t[i + 2]);
  int base = 0;
  if ((c == 'H' || c == 'X') && isHexDigit(e))
    base = 16;
  else if (c == 'D' && isDigit(e))
    base = 10;
  else if ((c == 'O' || c == 'Q') && e >= '0' && e <= '7')
    base = 8;
  else if (c == 'B' && (e == '0' || e == '1'))
    base = 2;
  if (base == 0) {
    *o++ = c;
    return i + 1;
  }
  o = put(o, base == 16 ? Calm("16'") : base == 10 ? Calm("10'") : base == 8 ? Calm("8'") : Calm("2'"));
  int j = i + 3;  // the first digit, e, is in the base
  for (;;) {
    const char u = upperCased(t[j]);
    const bool inBase = base == 16 ? isHexDigit(u) : base == 10 ? isDigit(u) : u >= '0' && u < '0' + base;
    if (!inBase) break;
    ++j;
  }
  o = copy(o, t + i + 2, j - i - 2);
  return j;
}

/// The walk over n bytes at t, as taken or (Raw) the line's own; names: a bit set for each byte
/// known to be a name byte (a name's end is looked for in the bytes behind them).
template <bool Reporting, bool Raw>
char* walkBytes(const char* t, int n, std::uint64_t names, char* o, Work& w, bool bitPart) {
  static_assert(!(Reporting && Raw), "the report's walk reads operands as taken");
  bool& doubt = w.doubt;
  if (n == 0) {
    if constexpr (Reporting) doubt = true;
    return o;
  }
  if constexpr (Reporting)
    doubt = doubt || general::endsInOperator(std::string_view(t, static_cast<size_t>(n)));
  Tails tails;
  int i = 0;
  while (i < n) {
    const char c = byteAt<Raw>(t, i);
    const unsigned char step = kT.step[static_cast<unsigned char>(c)];
    // Names and numbers, most of what expressions hold, by branches of their own.
    const char next = byteAt<Raw>(t, i + 1);
    if (step == kCapital && (isCapital(next) || isDigit(next) || next == '?' || next == '_')) {
      i = word<Raw>(t, i, names, o, tails);
      if (i < 0) return nullptr;
      continue;
    }
    if (step == kDigit) {
      i = number<Raw>(t, i, o);
      continue;
    }
    switch (step) {
      case kPass:
        *o++ = c, ++i;
        break;
      case kQuote:
        i = characterConstant(t, i, n, o);
        if (i < 0) return nullptr;
        break;
      case kDollar:
        o = isDigit(t[i + 1]) || (cls(t[i + 1]) & kLetter) ? put(o, '$') : put(o, Calm("APC"));
        ++i;
        break;
      case kStray:
      case kPoint:  // a point is doubtful outside the parts of a bit operand
        if constexpr (Reporting) doubt = doubt || step == kStray || !bitPart;
        *o++ = c, ++i;
        break;
      default:  // a capital letter alone
        if (t[i + 1] == '\'')
          i = quotedNumber(t, i, o);
        else
          *o++ = c, ++i;
    }
  }
  // The texts that HIGH and LOW put at the end, as the walk leaves them.
  for (int k = 0; k < tails.count; ++k)
    o = put(o, (tails.lows >> k & 1) ? Calm(") .AND. 16'FF") : Calm(") .SR. 8"));
  return o;
}

}  // namespace

/// Whether the n bytes at t (name bytes, n from 1 to 4) are an operator word: OR; LOW, SHL,
/// SHR, MOD, NOT, AND, XOR; HIGH.
inline bool isOperatorWord(const char* t, int n) {
  const std::uint64_t key = wordKeyAt(t, n);
  if (n != 3) return key == keyOf("OR") || key == keyOf("HIGH");
  return key == keyOf("LOW") || key == keyOf("SHL") || key == keyOf("SHR") || key == keyOf("MOD") ||
         key == keyOf("NOT") || key == keyOf("AND") || key == keyOf("XOR");
}

template <bool Reporting>
char* walk(const Text& x, char* o, Work& w, bool bitPart) {
  if constexpr (!Reporting) {
    if (x.raw()) {
      const std::uint64_t names = windowOf(x.maps, 1, x.place);
      // A name alone, the expression of most operands: as it stands, upper-cased.
      if (x.n > 0 && x.n < 64 && (cls(x.t[0]) & kLetter) && (~names << (64 - x.n)) == 0 &&
          !(x.n <= 4 && isOperatorWord(x.t, x.n)))
        return copyName(o, x.t, x.n);
      return walkBytes<false, true>(x.t, x.n, names, o, w, bitPart);
    }
  }
  return walkBytes<Reporting, false>(x.t, x.n, 0, o, w, bitPart);
}

template char* walk<false>(const Text&, char*, Work&, bool);
template char* walk<true>(const Text&, char*, Work&, bool);

}  // namespace kestravo::fast
