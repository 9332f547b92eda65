#pragma once

#include "general/translator_state.h"

namespace kestravo::general {

/// Translates the statement whose mnemonic, upper-cased, is in ident (pos just behind it);
/// standsFirst: the word stands first in the statement, without a colon, so that it may be a
/// name with its directive behind it (NAME BIT 20H.0).
void translateInstruction(TranslatorState& st, bool standsFirst);

/// The word that KESTRAVO translates which word (in capitals, a first word it leaves as
/// written) is one edit from, as a typo is: a swap of neighbours (MVO for MOV), a byte too
/// many (MOVV) or too few, or another byte in place of one; empty for none, and for NEC's own
/// directives near such words (ENDM beside END, DW beside DB). behindName: the word stands
/// behind a name (DEBNCE EUQ 4), where the words meant are the directives that define the name
/// in front of them (EQU, SET, CSEG, DSEG, BIT, MACRO, BSEG); a mnemonic is no typo there.
std::string_view likelyMeant(std::string_view word, bool behindName = false);

/// True for NEC's directives that never stand behind a name (EXTRN, PUBLIC, NAME, TITLE, END,
/// ORG, IF, ...; word in capitals): a statement that begins with one is that directive's,
/// whatever word follows it (EXTRN BIT (F_DIRTY) is an EXTRN).
bool neverBehindName(std::string_view word);
/// neverBehindName of a word by its key (wordKey of the word in capitals).
bool neverBehindName(std::uint64_t key);

/// True for a word (in capitals) that a word list's rule may decide: one that KESTRAVO leaves
/// as written, PUBLIC, which it makes a comment (CALM exports none of its names), and CSEG
/// and DSEG, whose statements without a name are left as written.
bool ruleMayDecide(std::string_view word);

/// True for NEC's directives that KESTRAVO leaves as written and that take the name they
/// define in front of them (NAME BIT 20H.0, NAME MACRO A,B): their statements are named by the
/// directive.
bool definesNameInFront(std::string_view word);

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
