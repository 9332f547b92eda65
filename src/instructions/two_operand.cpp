/*
 * Rewrites statements whose operands decide the size written on the mnemonic. Each function notes
 * where the operand field starts, takes and examines the operands, and only then writes the
 * mnemonic and the new field. That order matters: the size is known only after the operands, yet
 * the output is written from left to right.
 */
#include "instructions/field_replacement.h"
#include "instructions/rewriters.h"
#include "operands/data_operand.h"
#include "scanner/scanner.h"

namespace kestravo {

void rewriteTwoOperand(TranslatorState& st, int sourceLength, CalmText calmMnemonic, CalmText calmSuffix,
                       bool allowAutoStep) {
  const int fieldStart = st.pos;
  takeOperand(st, st.firstOperand);
  CalmText sizeSuffix = st.size4;
  convertDataOperand(st, st.firstOperand, sizeSuffix);
  expectComma(st);
  takeOperand(st);

  // Stays empty unless the second operand steps HL; it then goes between the mnemonic and the
  // size.
  CalmText skip;
  CalmText condition = calmSuffix;
  if (allowAutoStep && st.operand == "@HL+") {
    skip = "SKIP"_calm;
    // The step brings its own condition, which takes the place of calmSuffix: LEQ0 for HL+, LEQ15
    // for HL-.
    condition = ",LEQ0"_calm;
    st.operand.assign("[MBS]+{HL+}");
  } else if (allowAutoStep && st.operand == "@HL-") {
    skip = "SKIP"_calm;
    condition = ",LEQ15"_calm;
    st.operand.assign("[MBS]+{HL-}");
  } else {
    convertDataOperand(st, st.operand, sizeSuffix);
  }

  replaceMnemonic(st, sourceLength, {calmMnemonic, skip, sizeSuffix, condition});
  // CALM writes the source first, so the second operand leads; only the exchange keeps
  // NEC's order.
  if (calmMnemonic == "EX")
    replaceOperandsBy(st, fieldStart, st.firstOperand, st.operand);
  else
    replaceOperandsBy(st, fieldStart, st.operand, st.firstOperand);
}

void rewriteInOut(TranslatorState& st, int sourceLength) {
  const int fieldStart = st.pos;
  takeOperand(st, st.firstOperand);
  CalmText sizeSuffix = st.size4;
  expectComma(st);
  takeOperand(st);
  // XA on either side makes the whole move 8 bits wide, so the direction does not matter.
  if (st.firstOperand == "XA") sizeSuffix = st.size8;
  if (st.operand == "XA") sizeSuffix = st.size8;
  if (st.firstOperand.startsWith("PORT")) st.firstOperand.insert(1, "[MBS]+O_");
  if (st.operand.startsWith("PORT")) st.operand.insert(1, "[MBS]+O_");
  replaceMnemonic(st, sourceLength, {"MOVE"_calm, sizeSuffix});
  replaceOperandsBy(st, fieldStart, st.operand, st.firstOperand);
}

void rewriteCountSkip(TranslatorState& st, int sourceLength, CalmText calmMnemonic, CalmText calmSuffix,
                      CalmText pairSuffix) {
  const int fieldStart = st.pos;
  takeOperand(st);
  CalmText sizeSuffix = st.size4;
  CalmText condition = calmSuffix;
  // A pair changes both the size and the condition. A single register keeps the defaults and its
  // spelling; anything else is converted as a memory operand.
  if (isRegisterPair(st.operand)) {
    sizeSuffix = st.size8;
    condition = pairSuffix;
  } else if (!isRegister(st.operand)) {
    convertMemoryOperand(st.operand);
  }
  replaceMnemonic(st, sourceLength, {calmMnemonic, sizeSuffix, condition});
  replaceOperandField(st, fieldStart);
}

}  // namespace kestravo
