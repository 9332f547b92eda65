#pragma once

#include "general/translator_state.h"

namespace kestravo::general {

/// Translates the statement whose mnemonic, upper-cased, is in ident (pos just behind it).
void translateInstruction(TranslatorState& st);

/// Does what a word list's rule decides for the statement whose first word (of wordLength
/// bytes at identStart) it names; pos ends behind what the rule translated.
void applyWordRule(TranslatorState& st, const WordRule& rule, int wordLength);

/// True for a first word that KESTRAVO translates (word in capitals): a mnemonic or directive
/// of the table, or a definition's word (EQU, SET, CSEG, DSEG).
bool isTranslatedWord(std::string_view word);

/// The number of NEC mnemonics and directives that the table knows.
int mnemonicCount();
/// How many mnemonics are found with a single comparison; all of them, while the hash
/// constant suits the table.
int mnemonicsFoundAtOnce();

}  // namespace kestravo::general
