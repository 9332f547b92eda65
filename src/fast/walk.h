#pragma once

// The expression walk: an expression, as taken into an operand's buffer, written in CALM
// notation (numbers with their bases in front, character constants in double quotes, operator
// words between points, HIGH and LOW as shifts and masks), noting what the porting report
// calls doubtful.

#include "fast/fields.h"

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
  Operand first, second;
};

/// Writes the expression t[0..n) in CALM notation at o. t[n] and the bytes behind it must not
/// continue a name, a number or a constant (a CR, or the point of a bit operand). Notes a
/// doubt in w: a byte that no expression holds, an empty expression, a point (unless the
/// expression is a part of a bit operand, bitPart) and, for the report, an operator at its
/// end. Returns nullptr for what it leaves to the general core: a quote without two bytes of
/// the expression behind it, and more than 16 HIGH or LOW. Reporting: the porting report is
/// asked for, so that doubts are looked for at all (made twice, with it and without).
template <bool Reporting>
char* walk(const char* t, int n, char* o, Work& w, bool bitPart = false);

}  // namespace kestravo::fast
