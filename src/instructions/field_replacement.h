#pragma once

#include <initializer_list>

#include "scanner/scanner.h"

namespace kestravo {

/// Writes the pieces, one after the other, in place of the sourceLength bytes of the mnemonic.
inline void replaceMnemonicBy(TranslatorState& st, int sourceLength,
                              std::initializer_list<std::string_view> pieces) {
  copyThrough(st, st.identStart);
  for (std::string_view piece : pieces) emitText(st, piece);
  st.copied = st.identStart + sourceLength;
}

/// Writes lead, a comma and tail in place of the operand field from fieldStart to pos.
inline void replaceOperandsBy(TranslatorState& st, int fieldStart, const Text& lead, const Text& tail) {
  copyThrough(st, fieldStart);
  emitText(st, lead);
  *st.emitted++ = ',';
  emitText(st, tail);
  st.copied = st.pos;
}

}  // namespace kestravo
