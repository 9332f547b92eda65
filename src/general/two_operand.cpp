/*
 * Translates statements with two data operands, port transfers and counting skips. Each routine
 * saves the start of the operand field, converts the operands in the state's work texts while it
 * settles the size suffix, builds the mnemonic in ident, and last replaces both fields together.
 */
#include "general/data_operand.h"
#include "general/field_replacement.h"
#include "general/rewriters.h"
#include "general/scanner.h"

namespace kestravo::general {

void rewriteTwoOperand(TranslatorState& st, int sourceLength, std::string_view calmMnemonic,
                       std::string_view calmSuffix, bool allowAutoStep) {
  const int fieldStart = st.pos;
  const bool exchange = calmMnemonic == "EX";
  takeOperand(st, st.firstOperand);
  std::string_view sizeSuffix = st.size4.view();
  // Both conversions work on the same sizeSuffix, so a later register overrides an earlier one:
  // XA,A ends with .4 and A,XA with .8.
  convertDataOperand(st, st.firstOperand, sizeSuffix);
  expectComma(st);
  takeOperand(st);

  std::string_view skip;
  std::string_view condition = calmSuffix;
  // Only the second operand is tested for a step. Its condition takes the place of calmSuffix: MOV
  // A,@HL+ becomes MOVESKIP.4,LEQ0.
  if (allowAutoStep && st.operand == "@HL+") {
    skip = "SKIP";
    condition = ",LEQ0";
    st.operand.assign("[MBS]+{HL+}");
  } else if (allowAutoStep && st.operand == "@HL-") {
    skip = "SKIP";
    condition = ",LEQ15";
    st.operand.assign("[MBS]+{HL-}");
  } else {
    convertDataOperand(st, st.operand, sizeSuffix);
  }

  // EX keeps the operands in source order; every other mnemonic gets them reversed.
  joinOperands(st, exchange);
  st.ident.assign(calmMnemonic);
  st.ident.append(skip);
  st.ident.append(sizeSuffix);
  st.ident.append(condition);
  replaceFields(st, sourceLength, fieldStart);
}

void rewriteInOut(TranslatorState& st, int sourceLength) {
  const int fieldStart = st.pos;
  takeOperand(st, st.firstOperand);
  std::string_view sizeSuffix = st.size4.view();
  expectComma(st);
  takeOperand(st);
  // The match is exact, so XA' keeps the .4 size.
  if (st.firstOperand == "XA") sizeSuffix = st.size8.view();
  if (st.operand == "XA") sizeSuffix = st.size8.view();
  if (st.firstOperand.startsWith("PORT")) st.firstOperand.insert(1, "[MBS]+O_");
  if (st.operand.startsWith("PORT")) st.operand.insert(1, "[MBS]+O_");
  joinOperands(st, false);
  st.ident.assign("MOVE");
  st.ident.append(sizeSuffix);
  replaceFields(st, sourceLength, fieldStart);
}

void rewriteCountSkip(TranslatorState& st, int sourceLength, std::string_view calmMnemonic,
                      std::string_view calmSuffix, std::string_view pairSuffix) {
  const int fieldStart = st.pos;
  takeOperand(st);
  std::string_view sizeSuffix = st.size4.view();
  std::string_view condition = calmSuffix;
  // A pair needs its own condition as well as its size: DECS B ends in .4,15 and DECS DE in
  // .8,255.
  if (isRegisterPair(st.operand)) {
    sizeSuffix = st.size8.view();
    condition = pairSuffix;
  } else if (!isRegister(st.operand)) {
    // An empty operand also comes here and leaves [MBS]+ alone in the field.
    convertMemoryOperand(st.operand);
  }
  st.ident.assign(calmMnemonic);
  st.ident.append(sizeSuffix);
  st.ident.append(condition);
  replaceFields(st, sourceLength, fieldStart);
}

}  // namespace kestravo::general
