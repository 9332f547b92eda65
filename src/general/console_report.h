#pragma once

// The console's fault lines: a fault's message, the statement under it with a caret at its
// column (and /L's gcc line in front), doubts as warnings under /W, progress stars; and the
// error texts by number. Everything goes through the state's console buffer.
//
// Tested by: pass_test.cpp; the fixtures' consoles (tests/fixtures/*/expected/console).

#include "general/expression.h"
#include "general/translator_state.h"

namespace kestravo::general {

/// Records the first error of the statement, with its cause, and shows it on the console;
/// later ones are ignored.
void reportError(TranslatorState& st, int number, kestravo::Cause cause);
/// The source column of position p of the statement, a position at or behind every
/// rewritten field.
inline int sourceColumn(const TranslatorState& st, int p) {
  const int column = p + st.sourceLength - (st.line.length() - 1);
  return column < 1 ? 1 : column;
}
/// Shows a statement's fault on the console, as reportError does: statement (as it stood when
/// the fault was found) with a caret under column, the error number, and with located reports
/// the line in front naming the source column and the cause (word: the word it names; it
/// stands behind a name where st.definedName holds one).
void writeErrorReport(TranslatorState& st, std::string_view statement, int column, int sourceColumn,
                      int number, kestravo::Cause cause, std::string_view word);
/// Shows a fault as writeErrorReport does, its statement and marker lines made already (as
/// the output file has them): the line in front with located reports, then `lines`;
/// behindName: the word the cause names stands behind a name.
void writeErrorReportLines(TranslatorState& st, std::string_view lines, int sourceColumn, int number,
                           kestravo::Cause cause, std::string_view word, bool behindName = false);
/// A short description of an error number.
std::string_view errorText(int number);
/// Shows the statement's doubt on the console as a warning: the statement as read, a caret
/// under the field that holds the doubt, and its cause; with located reports a
/// FILE:LINE:COLUMN: warning: CAUSE line in front, which then holds the cause.
void reportWarning(TranslatorState& st, const ExpressionNote& note, std::string_view source);
/// Ends the console line unless the cursor already stands at a line start.
void consoleNewLine(TranslatorState& st);
/// Writes the marker for columns 1 to column - 1 of statement: TABs kept, every other byte a blank.
void writeMarker(OutputBuffer& out, std::string_view statement, int column);

}  // namespace kestravo::general
