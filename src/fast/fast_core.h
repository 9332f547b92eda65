#pragma once

#include "general/pass.h"
#include "io/text_io.h"

// The fast core: each line read where it lies, its fields found once, the row of its first
// word found with one probe, and its output written once, forward. It takes the statements
// that are common and clean; any other (a fault, a first word without a row, a string in a
// data list, a doubtful operand when the porting report is asked for, ...) it hands whole to
// the general core, which translates it the plain way. The two give the same bytes for every
// statement: the differential test and the fuzz target hold them to it.

namespace kestravo::fast {

/// Writes the CALM header and translates every line of the input into st.outFile.
general::PassResult translateFile(general::TranslatorState& st, LineReader& in);

/// Translates the lines of the input, counting on from st.lineCount with the console state in
/// st, as general::translateLines does.
general::PassResult translateLines(general::TranslatorState& st, LineReader& in);

/// Lines that the fast core has handed to the general core on this thread so far.
std::int64_t linesHandedOn();

/// How many rows of the vocabulary are found with one probe of their key (all of them).
int rowsFoundAtOnce();
/// The rows of the vocabulary.
int rowCount();

}  // namespace kestravo::fast
