#pragma once

#include "general/translator_state.h"

namespace kestravo::general {

/// Converts a bit operand to CALM bit notation, with "[MBS]+" before a plain address.bit
/// when withBankPrefix is set. work is a text the conversion may use.
void convertBitOperand(Text& bitText, bool withBankPrefix, Text& work);

}  // namespace kestravo::general
