#pragma once

#include "scanner/translator_state.h"

namespace kestravo {

/// Translates the statement whose mnemonic, upper-cased, is in ident (pos just behind it).
void translateInstruction(TranslatorState& st);

}  // namespace kestravo
