#pragma once

// The report's words: the first words left as written and the rules that decided statements,
// for the page's tables and the starting word list.
//
// Tested by: the report fixtures (report_tree, words_tree).

#include "io/text_io.h"
#include "report/totals.h"
#include "words/word_list.h"

namespace kestravo {

/// Writes the report's starting word list (NAME.words): the rules of the list given (null:
/// none), then every word the translation left as written and every control word ("$WORD")
/// of a control line, the most frequent first, each with a rule that keeps its statements, and
/// how often and in how many files it stands. Edited and passed back with --words.
void writeWordList(OutputBuffer& out, const Totals& t, const words::WordList* words);

}  // namespace kestravo
