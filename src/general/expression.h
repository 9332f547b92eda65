#pragma once

#include "general/translator_state.h"
#include "io/findings.h"

namespace kestravo::general {

/// Converts an expression in NEC notation to CALM notation, in place; with from, only the part
/// from that position on, as if the bytes in front of it were not there.
void rewriteExpression(Text& text, int from = 1);

/// What the porting report learns of a statement's expressions: the first one that is empty
/// or holds a byte that no expression holds outside a character constant.
struct ExpressionNote {
  kestravo::Doubt doubt = kestravo::Doubt::kNone;
  bool strayFound = false;
  char stray = 0;
  Text expression;  ///< as rewritten
};

/// While note is set, on this thread, rewriteExpression fills it in.
void watchExpressions(ExpressionNote* note);

/// Notes an operand that takes a value but has none (an empty branch target).
void noteMissingExpression();

}  // namespace kestravo::general
