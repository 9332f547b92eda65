#pragma once

// The bit operands of the general core: NEC's address.bit, @H+address.bit, address.@L and the
// carry, written in CALM's notation (address:#bit, [MBS]+{H}*16+..., address:L, C).
//
// Tested by: bit_operand_test.cpp; bit_rewriters_test.cpp.

#include "general/translator_state.h"

namespace kestravo::general {

/// Converts a bit operand to CALM bit notation, with "[MBS]+" before a plain address.bit
/// when withBankPrefix is set. work is a text the conversion may use.
void convertBitOperand(Text& bitText, bool withBankPrefix, Text& work);

}  // namespace kestravo::general
