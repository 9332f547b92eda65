#pragma once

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
