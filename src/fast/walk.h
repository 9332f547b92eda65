#pragma once

// The expression walk: an expression, read where it lies in the line (or taken into a buffer),
// written in CALM notation (numbers with their bases in front, character constants in double
// quotes, operator words between points, HIGH and LOW as shifts and masks), noting what the
// porting report calls doubtful.

#include "fast/fields.h"
#include "general/translator_state.h"

namespace kestravo::fast {

/// What a pass over many lines keeps for the statements: the size suffixes, the operands.
struct Work {
  Calm size1, size2, size4, size8;
  bool reporting = false;
  bool statement = false;  ///< the line held a statement (for the report's count)
  /// A doubt of the porting report's, looked for only when the report is asked for: an
  /// expression that is empty, holds a stray byte or a point of NEC's bit notation, or ends in
  /// an operator; or a form read otherwise than NEC reads it.
  bool doubt = false;
  bool publicRule = false;  ///< the word list has a rule for PUBLIC, which then decides it
  /// The pass's state: its word list, and the console and error count that a fault of a word
  /// left as written is reported on.
  general::TranslatorState* st = nullptr;
  /// Below it a line may start without reserving room: the output, the console and the
  /// report have room for one more line. At or below the output's end when they may not, as
  /// when a fault shown on the console has left less than consoleRoom there.
  char* roomEnd = nullptr;
  size_t consoleRoom = 0;  ///< the console's room that a line may need
  Operand first, second;
};

/// An expression's bytes as the walk reads them: taken into an operand's buffer (upper-cased
/// outside character constants), or where they lie in the line (`raw`: upper-cased as they are
/// read; only for an expression without a quote, and not for the report's walk).
struct Text {
  const char* t;
  int n;
  /// Raw: the class maps of the stretch that the line lies in, and where the text starts
  /// there; null for a text taken.
  const std::uint64_t (*maps)[3] = nullptr;
  int place = 0;
  bool raw() const { return maps != nullptr; }
  /// The bytes from k on.
  Text from(int k) const { return {t + k, n - k, maps, place + k}; }
  /// The first k bytes.
  Text first(int k) const { return {t, k, maps, place}; }
  /// The byte at k, upper-cased when raw.
  char at(int k) const { return raw() ? kT.upper[static_cast<unsigned char>(t[k])] : t[k]; }
};

/// The bytes of an operand taken.
inline Text textOf(const Operand& op) { return {op.t, op.n}; }

/// The first n (1 to 8) bytes of the text as a key, upper-cased, first byte highest.
inline std::uint64_t keyOf(const Text& x, int n) {
  return x.raw() ? operandKeyAt(x.t, n) : firstBytes(x.t, n);
}

/// The text as a key; 0 when it is longer than 8 bytes, or when it begins with a NUL, whose
/// key would be that of the bytes behind it.
inline std::uint64_t keyOf(const Text& x) { return x.n == 0 || x.n > 8 || x.t[0] == 0 ? 0 : keyOf(x, x.n); }

/// Copies the text at o, upper-cased when raw.
inline char* copy(char* o, const Text& x) { return x.raw() ? copyUpper(o, x.t, x.n) : copy(o, x.t, x.n); }

/// Writes the expression x in CALM notation at o. The bytes behind x must not continue a name,
/// a number or a constant (a CR, a stop, or the point of a bit operand). Notes a doubt in w:
/// a byte that no expression holds, an empty expression, a point (unless the expression is a
/// part of a bit operand, bitPart) and, for the report, an operator at its end. Returns
/// nullptr for what it leaves to the general core: a quote without two bytes of the
/// expression behind it, and more than 16 HIGH or LOW. Reporting: the porting report is asked
/// for, so that doubts are looked for at all (made twice, with it and without).
template <bool Reporting>
char* walk(const Text& x, char* o, Work& w, bool bitPart = false);

}  // namespace kestravo::fast
