#pragma once

// Putting a rewritten field in place of the source's: the operand field replaced, the blanks
// and comment behind it kept, the columns of the report kept true.
//
// Tested by: two_operand_test.cpp, transfer_test.cpp (through the rewriters).

#include "general/scanner.h"

namespace kestravo::general {

/// Puts ident in place of the sourceLength bytes of the mnemonic, then operand in place of
/// the operand field from fieldStart (moved by the change in the mnemonic's length) to pos.
inline void replaceFields(TranslatorState& st, int sourceLength, int fieldStart) {
  replaceMnemonic(st, sourceLength, st.ident.view());
  replaceOperandField(st, fieldStart + st.ident.length() - sourceLength);
}

/// The operand field from the second operand (in operand) and the first (in firstOperand):
/// CALM writes the source first, so the second operand leads; only the exchange keeps NEC's
/// order (keepOrder).
inline void joinOperands(TranslatorState& st, bool keepOrder = false) {
  st.operandsReversed = !keepOrder;
  if (keepOrder) {
    st.operand.insert(1, ",");
    st.operand.insert(1, st.firstOperand.view());
  } else {
    st.operand.append(',');
    st.operand.append(st.firstOperand.view());
  }
}

}  // namespace kestravo::general
