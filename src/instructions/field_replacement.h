#pragma once

#include "scanner/scanner.h"

namespace kestravo {

/// Puts ident in place of the sourceLength bytes of the mnemonic, then operand in place of
/// the operand field from fieldStart (moved by the change in the mnemonic's length) to pos.
inline void replaceFields(TranslatorState& st, int sourceLength, int fieldStart) {
  replaceMnemonic(st, sourceLength, st.ident.view());
  replaceOperandField(st, fieldStart + st.ident.length() - sourceLength);
}

}  // namespace kestravo
