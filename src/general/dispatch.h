#pragma once

// The general core's dispatch: a row for every word of the vocabulary (vocabulary/nec_words.h)
// with the rewriting of its statement; the word list's rules for the words without a row, and
// the directives written behind the name they define.
//
// Tested by: dispatch_test.cpp (every row; both cores know the same words); the statement
// tables (testing/statement_cases.h).

#include "general/translator_state.h"
#include "vocabulary/nec_words.h"

namespace kestravo::general {

/// Translates the statement whose mnemonic, upper-cased, is in ident (pos just behind it);
/// standsFirst: the word stands first in the statement, without a colon, so that it may be a
/// name with its directive behind it (NAME BIT 20H.0).
void translateInstruction(TranslatorState& st, bool standsFirst);

/// Does what a word list's rule decides for the statement whose first word (of wordLength
/// bytes at identStart) it names; pos ends behind what the rule translated.
void applyWordRule(TranslatorState& st, const WordRule& rule, int wordLength);

/// The number of rows of the dispatch: one for each word of the vocabulary.
int mnemonicCount();
/// True when the dispatch has a row for the word.
bool translates(vocabulary::NecWord word);

}  // namespace kestravo::general
