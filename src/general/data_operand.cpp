/*
 * Sorts an operand by its exact text and rewrites it in place: registers stay, pointers go in
 * braces, immediates keep their "#", and whatever is left counts as memory behind "[MBS]+".
 */
#include "general/data_operand.h"

#include "general/expression.h"

namespace kestravo::general {

namespace {

/// The expression rewritten, with prefix in front.
void rewriteWithPrefix(Text& text, std::string_view prefix) {
  rewriteExpression(text);
  // Inserted after the rewriting, so the prefix is not read as part of the expression: 20H becomes
  // [MBS]+16'20.
  text.insert(1, prefix);
}

}  // namespace

bool isRegisterPair(std::string_view text) {
  // A third character must be the prime: XA' passes, XAB does not.
  if (text.size() == 3 ? text[2] != '\'' : text.size() != 2) return false;
  const std::uint64_t pair = wordKey(text.substr(0, 2));
  return pair == wordKey("XA") || pair == wordKey("HL") || pair == wordKey("DE") || pair == wordKey("BC");
}

bool isRegister(std::string_view text) {
  if (text.size() != 1) return false;
  switch (text[0]) {
    case 'A':
    case 'X':
    case 'H':
    case 'L':
    case 'D':
    case 'E':
    case 'B':
    case 'C':
      return true;
    default:
      return false;
  }
}

// Only the two register branches set sizeSuffix; otherwise the caller's value stands.
void convertDataOperand(const TranslatorState& st, Text& operandText, std::string_view& sizeSuffix) {
  if (isRegisterPair(operandText)) {
    sizeSuffix = st.size8.view();
  } else if (isRegister(operandText)) {
    sizeSuffix = st.size4.view();
  } else if (operandText == "@HL") {
    operandText.assign("[MBS]+{HL}");
  } else if (operandText == "@DE") {
    operandText.assign("{DE}");
  } else if (operandText == "@DL") {
    // A lone "#" fails the length test and becomes memory, [MBS]+#.
    operandText.assign("{DL}");
  } else if (operandText.length() >= 2 && operandText.at(1) == '#') {
    rewriteExpression(operandText, 2);  // behind the "#"
  } else {
    rewriteWithPrefix(operandText, "[MBS]+");
  }
}

void convertMemoryOperand(Text& operandText) {
  // No other pointer or immediate is special here: @DE becomes [MBS]+@DE.
  if (operandText == "@HL")
    operandText.assign("[MBS]+{HL}");
  else
    rewriteWithPrefix(operandText, "[MBS]+");
}

}  // namespace kestravo::general
