#pragma once

// A word list file: a porting engineer's decisions for the words that KESTRAVO leaves as
// written, read into the rules that the translation follows.
//
// Tested by: word_list_file_test.cpp (every rule form, every refusal); the words fixtures.

#include <string>
#include <string_view>

#include "words/word_list.h"

namespace kestravo {

/// Reads the rules of a word list into list, one rule a line:
///
///     # a comment; blank lines are allowed
///     WORD keep                  the statement stays as written, and is no fault
///     WORD comment               the statement becomes a comment line (";" in front of it)
///     WORD = NEW                 NEW in place of WORD, the operands as written
///     WORD = NEW expressions     NEW in place of WORD, the operands rewritten as a list of
///                                expressions, as a definition's value is
///     WORD = NEW names           the operands as a list of names, NEC's type wrapper dropped:
///                                CODE (A, B) gives A,B (DATA, BIT and NUMBER likewise)
///     WORD = NEW bits            the operands as expressions, NEC's bit notation address.bit
///                                written address:#bit
///     WORD = NEW file            the operand a file's name, written as its translation is named
///
/// WORD is a name (a letter, then letters, digits, "?" and "_"; at most 32 bytes), or one with
/// "$" in front for a control line; it is matched without regard to case. NEW is any text
/// without a blank or a "#"; one that begins with "." must be one of CALM's pseudo-instructions.
/// A "#" begins a comment anywhere on a line.
///
/// Returns empty when every line is a rule, a comment or blank, else "LINE: " and what was
/// expected there. A word that KESTRAVO translates (but PUBLIC, CSEG and DSEG, whose
/// statements it may leave as written), and a word with a rule already, are refused.
std::string readWordList(std::string_view text, words::WordList& list);

/// The word that names the form of a rule's operands in a list ("expressions", "names", "bits",
/// "file"); empty for operands as written.
std::string_view operandsWord(words::WordRule::Operands operands);

}  // namespace kestravo
