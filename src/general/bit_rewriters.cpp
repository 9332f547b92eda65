#include "general/bit_operand.h"
#include "general/field_replacement.h"
#include "general/rewriters.h"

namespace kestravo::general {

namespace {

/// The carry flag CY becomes C; every other operand is a bit operand.
void convertBitLogicOperand(TranslatorState& st, Text& text, bool withBankPrefix) {
  if (text == "CY")
    text.assign("C");
  else
    convertBitOperand(text, withBankPrefix, st.scratch);
}

}  // namespace

void rewriteBitLogic(TranslatorState& st, int sourceLength, std::string_view calmMnemonic,
                     bool withBankPrefix) {
  const int fieldStart = st.pos;
  takeOperand(st, st.firstOperand);
  convertBitLogicOperand(st, st.firstOperand, withBankPrefix);
  expectComma(st);
  takeOperand(st);
  convertBitLogicOperand(st, st.operand, withBankPrefix);
  joinOperands(st);
  st.ident.assign(calmMnemonic);
  st.ident.append(st.size1.view());
  replaceFields(st, sourceLength, fieldStart);
}

void rewriteBitTest(TranslatorState& st, int sourceLength, std::string_view calmMnemonic,
                    std::string_view calmSuffix, bool withBankPrefix) {
  const int fieldStart = st.pos;
  takeOperand(st);
  if (st.operand == "CY") {
    // The carry has mnemonics of its own and no operand; the separator in front stays.
    if (calmMnemonic == "TESTSKIP" && calmSuffix == ",BS") {
      st.ident.assign("SKIP,CS");
    } else {
      st.ident.assign(calmMnemonic);
      st.ident.append('C');
    }
    st.operand.clear();
  } else {
    convertBitOperand(st.operand, withBankPrefix, st.scratch);
    st.ident.assign(calmMnemonic);
    st.ident.append(st.size4.view());
    st.ident.append(calmSuffix);
  }
  replaceFields(st, sourceLength, fieldStart);
}

}  // namespace kestravo::general
