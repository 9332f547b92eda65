/*
 * Rewrites an NEC data or memory operand in place as its CALM form, and sets the size suffix where
 * a register decides it. Exact names are compared first; what matches none of them goes to
 * rewriteWithPrefix as an expression. Text positions count from 1.
 */
#include "operands/data_operand.h"

#include "expr/expression.h"

namespace kestravo {

namespace {

/// The expression rewritten, with prefix in front.
void rewriteWithPrefix(Text& text, std::string_view prefix) {
  // Rewritten before the insertion, so that the expression rules never meet the prefix.
  rewriteExpression(text);
  text.insert(1, prefix);
}

}  // namespace

bool isRegisterPair(std::string_view text) {
  for (std::string_view pair : {"XA", "XA'", "HL", "HL'", "DE", "DE'", "BC", "BC'"})
    if (text == pair) return true;
  return false;
}

bool isRegister(std::string_view text) {
  return text.size() == 1 && std::string_view("AXHLDEBC").find(text[0]) != std::string_view::npos;
}

void convertDataOperand(const TranslatorState& st, Text& operandText, Ident& sizeSuffix) {
  if (isRegisterPair(operandText)) {
    sizeSuffix = st.size8;
  } else if (isRegister(operandText)) {
    sizeSuffix = st.size4;
  } else if (operandText == "@HL") {
    operandText.assign("[MBS]+{HL}");
  } else if (operandText == "@DE") {
    operandText.assign("{DE}");
  } else if (operandText == "@DL") {
    operandText.assign("{DL}");
  } else if (operandText.length() >= 2 && operandText.at(1) == '#') {
    // #12H loses its #, becomes 16'12 and gets the # back: #16'12. A lone # is too short to come
    // here.
    operandText.erase(1, 1);
    rewriteWithPrefix(operandText, "#");
  } else {
    rewriteWithPrefix(operandText, "[MBS]+");
  }
}

void convertMemoryOperand(Text& operandText) {
  if (operandText == "@HL")
    operandText.assign("[MBS]+{HL}");
  else
    rewriteWithPrefix(operandText, "[MBS]+");
}

}  // namespace kestravo
