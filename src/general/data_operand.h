#pragma once

// The data operands of the general core: registers, pairs, @HL and its kin, immediates and
// memory addresses, each written in CALM's notation with its size.
//
// Tested by: data_operand_test.cpp; two_operand_test.cpp.

#include "general/translator_state.h"

namespace kestravo::general {

/// True for XA, HL, DE, BC and their primed forms.
bool isRegisterPair(std::string_view text);
/// True for A, X, H, L, D, E, B, C.
bool isRegister(std::string_view text);
/// Converts a data operand to CALM; a register or register pair sets sizeSuffix to its size.
void convertDataOperand(const TranslatorState& st, Text& operandText, std::string_view& sizeSuffix);
/// Converts a memory operand to CALM.
void convertMemoryOperand(Text& operandText);

}  // namespace kestravo::general
