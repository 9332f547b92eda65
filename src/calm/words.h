#pragma once

#include <string_view>

// CALM's own words, for what names them from outside the translation (a word list's rule):
// the pseudo-instructions that a CALM assembler reads, and how near a word stands to one.
// Tested by words_test.cpp.

namespace kestravo::calm {

/// How word is one edit from known, as a rank: 0 two neighbours swapped (MVO for MOV), 1 a
/// byte too many (MOVV), 2 a byte too few, 3 another byte in place of one; 4 not one edit
/// (the word itself among them). Bytes are compared as they are.
int oneEditRank(std::string_view word, std::string_view known);

/// True for one of CALM's pseudo-instructions (.IMPORT, .DATA.8, .16, ...), its letters in
/// either case.
bool isPseudoInstruction(std::string_view word);

/// The pseudo-instruction (in capitals) that word is one edit from, letter case aside; empty
/// for none.
std::string_view pseudoInstructionNear(std::string_view word);

}  // namespace kestravo::calm
