#include "general/console_report.h"

#include "findings/finding_texts.h"
#include "general/scanner.h"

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

void consoleNewLine(TranslatorState& st) {
  if (!st.consoleAtLineStart)
    st.console->write("\r\n");
  else if (!st.consoleStartKnown)
    st.consoleOpensWithNewLine = true;
  st.consoleAtLineStart = true;
  st.consoleStartKnown = true;
}

void writeMarker(OutputBuffer& out, std::string_view statement, int column) {
  for (int k = 1; k < column; ++k) {
    const bool tab = k <= static_cast<int>(statement.size()) && statement[static_cast<size_t>(k - 1)] == '\t';
    out.put(tab ? '\t' : ' ');
  }
}

namespace {

/// Starts a report on the console: on a line of its own, behind the report heading if one is due.
void startReport(TranslatorState& st) {
  consoleNewLine(st);
  if (st.reportHeading.empty()) return;
  st.console->writeLine(st.reportHeading);
  st.reportHeading = {};
}

/// Writes "INPUT:LINE:COLUMN: " of the line under way on the console.
void writeLocation(TranslatorState& st, int column) {
  OutputBuffer& con = *st.console;
  con.write(st.inputName);
  con.put(':');
  con.writeNumber(st.lineCount);
  con.put(':');
  con.writeNumber(column);
  con.write(": ");
}

}  // namespace

void reportError(TranslatorState& st, int number, kestravo::Cause cause) {
  if (st.errCol != 0) return;
  st.errLine.assign(st.line.slice(1, st.line.length() - 1));
  st.errCol = st.pos;
  st.errSourceCol = sourceColumn(st, st.pos);
  st.errCause = cause;
  ++st.errCount;
  st.errNo = number;
  writeErrorReport(st, st.errLine.view(), st.errCol, st.errSourceCol, number, cause, st.ident.view());
}

namespace {

/// The line that located reports put in front of a fault's statement: INPUT:LINE:COLUMN: error:
/// TEXT; CAUSE [N], the column counted in bytes of the source line as read, the error number
/// where gcc puts the option behind a diagnostic: the form that editors' and CI's problem
/// matchers for gcc read.
void writeFaultLocation(TranslatorState& st, int sourceColumn, int number, kestravo::Cause cause,
                        std::string_view word, bool behindName) {
  OutputBuffer& con = *st.console;
  writeLocation(st, sourceColumn);
  con.write("error: ");
  con.write(errorText(number));
  if (cause != kestravo::Cause::kNone) {
    con.write("; ");
    writeCause(con, cause, word,
               cause == kestravo::Cause::kLikelyTypo ? likelyMeant(word, behindName) : std::string_view());
  }
  con.write(" [");
  con.writeNumber(number);
  con.write("]\r\n");
}

}  // namespace

void writeErrorReport(TranslatorState& st, std::string_view statement, int column, int sourceColumn,
                      int number, kestravo::Cause cause, std::string_view word) {
  startReport(st);
  if (st.locatedReports) writeFaultLocation(st, sourceColumn, number, cause, word, !st.definedName.empty());
  OutputBuffer& con = *st.console;
  con.writeLine(statement);
  writeMarker(con, statement, column);
  con.write("^ ");
  con.writeNumber(number);
  con.write("\r\n");
  if (st.consoleIsTerminal) st.console->flush();
}

void writeErrorReportLines(TranslatorState& st, std::string_view lines, int sourceColumn, int number,
                           kestravo::Cause cause, std::string_view word, bool behindName) {
  startReport(st);
  if (st.locatedReports) writeFaultLocation(st, sourceColumn, number, cause, word, behindName);
  st.console->write(lines);
  if (st.consoleIsTerminal) st.console->flush();
}

void reportWarning(TranslatorState& st, const ExpressionNote& note, std::string_view source) {
  ++st.warningCount;
  startReport(st);
  OutputBuffer& con = *st.console;
  if (st.locatedReports) {
    writeLocation(st, note.column);
    con.write("warning: ");
    writeDoubtMessage(con, note.doubt, note.stray, note.expression.view());
    con.write("\r\n");
  }
  con.writeLine(source);
  writeMarker(con, source, note.column);
  con.write("^ warning");
  if (!st.locatedReports) {
    con.write(": ");
    writeDoubtMessage(con, note.doubt, note.stray, note.expression.view());
  }
  con.write("\r\n");
  if (st.consoleIsTerminal) st.console->flush();
}

}  // namespace kestravo::general
