#pragma once

#include "general/translator_state.h"

namespace kestravo::general {

/// Translates the statement whose mnemonic, upper-cased, is in ident (pos just behind it).
void translateInstruction(TranslatorState& st);

/// The number of NEC mnemonics and directives that the table knows.
int mnemonicCount();
/// How many mnemonics are found with a single comparison; all of them, while the hash
/// constant suits the table.
int mnemonicsFoundAtOnce();

}  // namespace kestravo::general
