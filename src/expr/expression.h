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
  char stray = 0;   ///< the byte, for kStrayByte
  Text expression;  ///< the expression as taken (upper-cased as the operand was)
};

/// The doubt about an expression in NEC notation; kNone for a valid one: names, numbers
/// (with a suffix or a quoted radix), character constants, $, the operators and their words,
/// parentheses, points and blanks. stray receives the byte for the other kinds.
Doubt doubtAbout(std::string_view expression, char& stray);

/// While note is set, on this thread, every expression that rewriteExpression converts is
/// checked, and the first doubtful one is noted there (the pass clears it for each
/// statement). Null stops the checks: they cost nothing then.
void watchExpressions(DoubtNote* note);

/// Checks the part of text from `from` on as rewriteExpression does, for an operand that takes
/// a value but is given up before it is converted (an empty branch target).
void noteExpression(const Text& text, int from = 1);

}  // namespace kestravo
