#pragma once

#include "reference/translator_state.h"

namespace kestravo::reference {

/// Converts a bit operand to CALM bit notation, with "[MBS]+" before a plain address.bit
/// when withBankPrefix is set. work is a text the conversion may use.
void convertBitOperand(Text& bitText, bool withBankPrefix, Text& work);

}  // namespace kestravo::reference
