#pragma once

// NEC's expressions in the general core: numbers with their suffixes and quoted radixes,
// character constants, names, $, the operator words, rewritten in CALM's notation; and the
// note of a statement's doubtful expressions for the report and /W.
//
// Tested by: expression_test.cpp; the differential test (the fast core's walk against it).

#include "findings/finding.h"
#include "general/translator_state.h"

namespace kestravo::general {

/// Converts an expression in NEC notation to CALM notation, in place; with from, only the part
/// from that position on, as if the bytes in front of it were not there.
void rewriteExpression(Text& text, int from = 1);

/// rewriteExpression for the address or the bit of a bit operand, where NEC's bit notation
/// has been taken apart already.
void rewriteBitPart(Text& text);

/// What the porting report learns of a statement: its first doubt (an expression that is
/// empty, holds a byte that no expression holds outside a character constant, holds a point
/// of NEC's bit notation, or ends in an operator; or a form read otherwise than NEC reads it).
struct ExpressionNote {
  kestravo::Doubt doubt = kestravo::Doubt::kNone;
  int column = 0;  ///< in the source, of the field that holds it
  bool strayFound = false;
  char stray = 0;
  Text expression;                         ///< as rewritten
  const TranslatorState* state = nullptr;  ///< whose operandColumn locates a doubt
};

/// While note is set, on this thread, rewriteExpression fills it in.
void watchExpressions(ExpressionNote* note);

/// Notes an operand that takes a value but has none (an empty branch target).
void noteMissingExpression();

/// Notes a doubt of the statement unless it has one already: the text it concerns and the
/// source column of its field (0: the operand taken last).
void noteDoubt(kestravo::Doubt doubt, std::string_view text, int column = 0);

/// Notes a stray byte as noteDoubt does, with the byte.
void noteStrayByte(char stray, std::string_view text, int column);

/// True when a branch target, as taken, begins with the short-branch prefix "$" and nothing
/// or an operator follows it ("$", "$+2"): NEC's location counter may be meant.
bool mayMeanLocationCounter(std::string_view target);

/// True when the expression, as taken, ends in an operator (+ - * / or an operator word, or
/// an opening parenthesis): an operand is missing behind it.
bool endsInOperator(std::string_view text);

}  // namespace kestravo::general
