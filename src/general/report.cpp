/*
 * Records a statement's first error in the translator state and prints its text to the console,
 * with a caret and the error number under the column where scanning stood.
 */
#include "general/report.h"

namespace kestravo::general {

std::string_view errorText(int number) {
  switch (number) {
    case 2:
      return "character constant not closed";
    case 42:
      return "comma expected";
    case 46:
      return "end of statement expected";
    default:
      return "error";
  }
}

// Breaks the line only when one is open; at a line start not yet known, it writes nothing and sets
// consoleOpensWithNewLine.
void consoleNewLine(TranslatorState& st) {
  if (!st.consoleAtLineStart)
    st.console->write("\r\n");
  else if (!st.consoleStartKnown)
    st.consoleOpensWithNewLine = true;
  st.consoleAtLineStart = true;
  st.consoleStartKnown = true;
}

void writeMarker(OutputBuffer& out, std::string_view statement, int column) {
  // Column 5 gets four fill bytes; repeating TABs keeps the caret aligned.
  for (int k = 1; k < column; ++k) {
    const bool tab = k <= static_cast<int>(statement.size()) && statement[static_cast<size_t>(k - 1)] == '\t';
    out.put(tab ? '\t' : ' ');
  }
}

void reportError(TranslatorState& st, int number) {
  // While errCol is nonzero, further errors are neither counted nor printed.
  if (st.errCol != 0) return;
  // Drops the last byte, the statement's CR end.
  st.errLine.assign(st.line.slice(1, st.line.length() - 1));
  st.errCol = st.pos;
  ++st.errCount;
  st.errNo = number;
  consoleNewLine(st);
  OutputBuffer& con = *st.console;
  if (st.locatedReports) {
    // The form editors and CI annotate: INPUT:LINE:COLUMN: error N: TEXT
    con.write(st.inputName);
    con.put(':');
    con.writeNumber(st.lineCount);
    con.put(':');
    con.writeNumber(st.errCol);
    con.write(": error ");
    con.writeNumber(number);
    con.write(": ");
    con.writeLine(errorText(number));
  }
  con.writeLine(st.errLine.view());
  writeMarker(con, st.errLine.view(), st.errCol);
  con.write("^ ");
  con.writeNumber(number);
  con.write("\r\n");
  if (st.consoleIsTerminal) st.console->flush();
}

}  // namespace kestravo::general
