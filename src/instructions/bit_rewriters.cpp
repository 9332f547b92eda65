#include "instructions/field_replacement.h"
#include "instructions/rewriters.h"
#include "operands/bit_operand.h"

namespace kestravo {

namespace {

/// The carry flag CY becomes C; every other operand is a bit operand.
void convertBitLogicOperand(TranslatorState& st, Text& text, bool withBankPrefix) {
  if (text == "CY")
    text.assign("C");
  else
    convertBitOperand(text, withBankPrefix, st.scratch);
}

}  // namespace

void rewriteBitLogic(TranslatorState& st, int sourceLength, CalmText calmMnemonic, bool withBankPrefix) {
  const int fieldStart = st.pos;
  takeOperand(st, st.firstOperand);
  convertBitLogicOperand(st, st.firstOperand, withBankPrefix);
  expectComma(st);
  takeOperand(st);
  convertBitLogicOperand(st, st.operand, withBankPrefix);
  replaceMnemonic(st, sourceLength, {calmMnemonic, st.size1});
  replaceOperandsBy(st, fieldStart, st.operand, st.firstOperand);
}

void rewriteBitTest(TranslatorState& st, int sourceLength, CalmText calmMnemonic, CalmText calmSuffix,
                    bool withBankPrefix) {
  const int fieldStart = st.pos;
  takeOperand(st);
  if (st.operand == "CY") {
    // The carry has mnemonics of its own and no operand; the separator in front stays.
    if (calmMnemonic == "TESTSKIP" && calmSuffix == ",BS")
      replaceMnemonic(st, sourceLength, {"SKIP,CS"_calm});
    else
      replaceMnemonic(st, sourceLength, {calmMnemonic, "C"_calm});
    st.operand.clear();
  } else {
    convertBitOperand(st.operand, withBankPrefix, st.scratch);
    replaceMnemonic(st, sourceLength, {calmMnemonic, st.size4, calmSuffix});
  }
  replaceOperandField(st, fieldStart);
}

}  // namespace kestravo
