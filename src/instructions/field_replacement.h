#pragma once

#include "scanner/scanner.h"

namespace kestravo {

/// Puts ident in place of the sourceLength bytes of the mnemonic, then operand in place of
/// the operand field from fieldStart to pos.
inline void replaceFields(TranslatorState& st, int sourceLength, int fieldStart) {
  replaceMnemonic(st, sourceLength, st.ident);
  replaceOperandField(st, fieldStart);
}

/// The operand field from the second operand (in operand) and the first (in firstOperand):
/// CALM writes the source first, so the second operand leads; only the exchange keeps NEC's
/// order (keepOrder).
inline void joinOperands(TranslatorState& st, bool keepOrder = false) {
  if (keepOrder) {
    st.operand.insert(1, ",");
    st.operand.insert(1, st.firstOperand.view());
  } else {
    st.operand.append(',');
    st.operand.append(st.firstOperand.view());
  }
}

}  // namespace kestravo
