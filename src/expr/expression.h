#pragma once

#include "scanner/translator_state.h"

namespace kestravo {

/// Converts an expression in NEC notation to CALM notation, in place; with from, only the part
/// from that position on, as if the bytes in front of it were not there.
void rewriteExpression(Text& text, int from = 1);

/// Why an operand that takes a value or an address holds no valid NEC expression.
enum class Doubt : unsigned char {
  kNone,
  kEmpty,          ///< nothing at all
  kImmediateSign,  ///< a "#" inside it
  kAtSign,         ///< an "@" inside it
  kStrayByte,      ///< a byte that no expression holds, such as a backtick
};

/// The first doubtful expression of a statement, for the porting report.
struct DoubtNote {
  Doubt doubt = Doubt::kNone;
  bool strayFound = false;  ///< a stray byte was passed over in the statement
  char stray = 0;           ///< the first one
  Text expression;  ///< the expression as it stands in the output
};

/// While note is set, on this thread, rewriteExpression notes there the first expression of a
/// statement that is empty or holds a stray byte (the pass clears the note for each
/// statement). A valid expression holds names, numbers (with a suffix or a quoted radix),
/// character constants, $, the operators and their words, parentheses, points and blanks.
void watchExpressions(DoubtNote* note);

/// Notes an operand that takes a value but has none, given up before it is converted (an
/// empty branch target), as rewriteExpression notes an empty expression.
void noteMissingExpression();

}  // namespace kestravo
