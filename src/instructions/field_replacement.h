#pragma once

#include "scanner/scanner.h"

namespace kestravo {

/// Writes lead, a comma and tail in place of the operand field from fieldStart to pos.
inline void replaceOperandsBy(TranslatorState& st, int fieldStart, const Text& lead, const Text& tail) {
  copyThrough(st, fieldStart);
  emitText(st, lead);
  *st.emitted++ = ',';
  emitText(st, tail);
  st.copied = st.pos;
}

}  // namespace kestravo
