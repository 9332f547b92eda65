#pragma once

// The record of a finding, as the passes write it into a buffer (and the report's spool into
// a temporary file) and the report reads it back: a fixed head, then its texts. A record is
// never larger than kFindingRoom, so that a line's room holds it.
//
// Tested by: finding_record_test.cpp (what is recorded, read back whole); parallel_pass_test.cpp
// (the same records over chunks).

#include <cstddef>
#include <string_view>

#include "findings/finding.h"
#include "io/text_io.h"

namespace kestravo {

/// Room a record may take: no line's finding is larger.
constexpr size_t kFindingRoom = 2 * OutputBuffer::kLineRoom;

/// Appends the record of a finding; the room must have been reserved.
void writeFinding(OutputBuffer& out, const Finding& f);

/// Appends the record of the statement just written when it needs a hand: a fault, a first
/// word left as written, a rule of the word list that decided it, or (without a fault) a
/// doubtful expression. For either core: State has TranslatorState's fields of the report
/// (findings, lineCount, errCol, errSourceCol, errNo, errCause, errLine, leftAsWritten,
/// ruleApplied, ident, definedName, outFile); Note, the note of the statement's expressions,
/// has doubt, column, stray and expression. outStart is where the statement's output began in
/// outFile.
template <typename State, typename Note>
void recordFinding(State& st, const Note& note, std::string_view source, size_t outStart) {
  const bool doubtful = note.doubt != Doubt::kNone && st.errCol == 0;
  if (st.errCol == 0 && !st.leftAsWritten && !doubtful && st.ruleApplied == nullptr) return;
  Finding f;
  f.line = st.lineCount;
  if (st.errCol > 0) {
    f.errNo = st.errNo;
    f.errCol = st.errCol;
    f.sourceCol = st.errSourceCol;
    f.cause = st.errCause;
    f.errLine = st.errLine.view();
  }
  if (doubtful) {
    f.doubt = note.doubt;
    f.doubtCol = note.column;
    f.stray = note.stray;
    f.expression = note.expression;
  }
  if (st.leftAsWritten) f.word = st.ident.view();
  if (st.leftAsWritten || st.ruleApplied != nullptr) f.name = st.definedName.view();
  if (st.ruleApplied != nullptr) {
    f.ruleWord = st.ruleApplied->word;
    f.ruleLine = st.ruleApplied->line;
  }
  f.source = source;
  f.output = st.outFile->buffered().substr(outStart);
  writeFinding(*st.findings, f);
}

/// Reads the record at the start of bytes into f (whose views point into bytes) and moves
/// bytes behind it; false when bytes hold no whole record.
bool readFinding(std::string_view& bytes, Finding& f);

}  // namespace kestravo
