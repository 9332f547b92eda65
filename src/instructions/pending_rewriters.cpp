/*
 * Gives each rewriter here the same behaviour: the mnemonic and suffix arguments are ignored, and
 * the scan runs on to the statement's end.
 */
#include "instructions/rewriters.h"
#include "scanner/scanner.h"

// Rewriters whose operand conversion is not built yet: the statement stays as written.

namespace kestravo {

namespace {
// Only pos moves. Nothing is emitted and copied stays where it was, so the text passed over is
// still due to be copied unchanged.
void leaveAsWritten(TranslatorState& st) {
  while (!atStatementEnd(st)) ++st.pos;
}
}  // namespace

void rewriteBitLogic(TranslatorState& st, int, std::string_view, bool) { leaveAsWritten(st); }
void rewriteBitTest(TranslatorState& st, int, std::string_view, std::string_view, bool) { leaveAsWritten(st); }
void rewriteTransferTarget(TranslatorState& st, std::string_view) { leaveAsWritten(st); }
void rewriteImmediate(TranslatorState& st) { leaveAsWritten(st); }
void rewriteTableOperand(TranslatorState& st, std::string_view, std::string_view) { leaveAsWritten(st); }
void rewriteTableRead(TranslatorState& st) { leaveAsWritten(st); }
void rewriteBankSelect(TranslatorState& st) { leaveAsWritten(st); }

}  // namespace kestravo
