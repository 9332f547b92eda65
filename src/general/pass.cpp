#include "general/pass.h"

#include <cstring>

#include "findings/finding_record.h"
#include "general/console_report.h"
#include "general/dispatch.h"
#include "general/expression.h"
#include "general/read_back.h"
#include "general/scanner.h"

namespace kestravo::general {

using kestravo::Doubt;

namespace {

static_assert(4 * kTextCapacity + 4 * kReadLimit < static_cast<int>(kLineOutputRoom),
              "a line writes at most its statement, two marker lines, a .LOC line and its data strings");

}  // namespace

bool isRelocationAttribute(std::string_view value) {
  if (value.size() < 3 || value.size() > 7 || value[0] < 'A' || value[0] > 'Z') return false;
  // The uCOM-75X's, then those of NEC's other assemblers that a shared source may carry.
  for (std::string_view word :
       {"UNIT", "ENT", "PAGE", "INBLOCK", "IENT", "IXENT", "SENT", "PAGE0", "UNITP", "SADDR", "SADDRP",
        "CALLT0", "CALLF", "FIXED", "IHRAM", "LRAM", "DSPRAM", "IXRAM"})
    if (value == word) return true;
  return false;
}

std::string_view segmentAddress(std::string_view value) {
  if (value.empty() || value[0] < 'A' || value[0] > 'Z') return value;  // a number, mostly
  if (isRelocationAttribute(value)) return {};
  if (value.size() > 3 && value[0] == 'A' && value[1] == 'T' && value[2] == ' ') {
    size_t at = 3;
    while (at < value.size() && value[at] == ' ') ++at;
    return value.substr(at);
  }
  return value;
}

void writeHeader(TranslatorState& st) {
  if (!st.headerLines) return;  // an include file's translation, inserted where they stand already
  OutputBuffer& out = *st.outFile;
  out.writeLine("\t.PROC\tUCOM75X");
  out.writeLine(st.size4.empty() ? "\t.PROCSET NODATASIZE" : "\t.PROCSET DATASIZE");
  out.writeLine("\t.LAYOUT LENGTH 0");
  out.writeLine("\t.BASE   10'10");
  out.writeLine("\t.REF    UCOM75X");
}

namespace {

/// Takes the value of an EQU, SET, CSEG or DSEG statement: blanks inside it do not end it.
void takeValue(TranslatorState& st) {
  st.blankEndsOperand = false;
  takeOperand(st);
  st.blankEndsOperand = true;
}

void translateDefinition(TranslatorState& st, bool isSet) {
  replaceMnemonic(st, 3, isSet ? "==" : "=");
  skipBlanks(st);
  const int start = st.pos;
  takeValue(st);
  rewriteExpression(st.operand);
  replaceOperandField(st, start);
  st.ident.clear();
}

void translateSegment(TranslatorState& st, bool isData, int nameEnd) {
  replaceMnemonic(st, 4, isData ? ".APC 1 ; DSEG" : ".APC 0 ; CSEG");
  st.line.insert(nameEnd, ":");
  ++st.pos;
  skipBlanks(st);
  const int start = st.pos;
  takeValue(st);
  if (!st.operand.empty()) {
    rewriteExpression(st.operand);
    replaceOperandField(st, start);
    const std::string_view address = segmentAddress(st.operand.view());
    if (!address.empty()) {
      st.locLine.assign("\t.LOC\t");
      st.locLine.append(address);
      st.locPending = true;
    }
  }
  st.ident.clear();
}

/// A control line "$WORD ..." that the word list decides; false when it has no rule.
bool applyControlWordRule(TranslatorState& st) {
  if (st.words == nullptr || charAt(st, st.pos) != '$') return false;
  const int dollar = st.pos;
  ++st.pos;
  readIdentifier(st);
  char word[1 + kIdentCapacity];
  word[0] = '$';
  std::memcpy(word + 1, st.ident.data(), static_cast<size_t>(st.ident.length()));
  const WordRule* rule =
      st.ident.empty() ? nullptr
                       : st.words->find(std::string_view(word, 1 + static_cast<size_t>(st.ident.length())));
  if (rule == nullptr) {
    st.pos = dollar;
    return false;
  }
  st.identStart = dollar;
  skipBlanks(st);
  applyWordRule(st, *rule, st.identEnd - dollar);
  return true;
}

/// Translates the statement in st.line (with its CR sentinel, pos 1) in place.
void translateStatement(TranslatorState& st) {
  if (applyControlWordRule(st)) {
    expectStatementEnd(st);
    return;
  }
  readIdentifier(st);
  if (st.ident.empty()) {
    expectFirstWord(st, false);
    return;
  }
  bool haveMnemonic = true;
  const bool standsFirst = charAt(st, st.pos) != ':';
  if (!standsFirst) {
    ++st.pos;
    skipBlanks(st);
    readIdentifier(st);
    if (st.ident.empty()) {
      expectFirstWord(st, true);
      return;
    }
  } else {
    // A second word EQU, SET, CSEG or DSEG makes this a definition or a segment start; any
    // other word is the mnemonic's operand and is left for it, pos on its first byte.
    const int firstEnd = st.identEnd;
    skipBlanks(st);
    const char next = upperCased(charAt(st, st.pos));
    const bool mayBeDefinition = next == 'E' || next == 'S' || next == 'C' || next == 'D';
    const std::uint64_t second = mayBeDefinition ? identifierKeyAt(st, st.pos) : 0;
    if (second == wordKey("EQU") || second == wordKey("SET")) {
      readIdentifier(st);
      st.wordColumn = st.identStart;
      translateDefinition(st, second == wordKey("SET"));
      haveMnemonic = false;
    } else if (second == wordKey("CSEG") || second == wordKey("DSEG")) {
      readIdentifier(st);
      st.wordColumn = st.identStart;
      translateSegment(st, second == wordKey("DSEG"), firstEnd);
      haveMnemonic = false;
    }
  }
  if (haveMnemonic) translateInstruction(st, standsFirst);
  expectStatementEnd(st);
}

/// Writes the marker lines of the statement's first error into the output.
void writeErrorMarker(TranslatorState& st) {
  OutputBuffer& out = *st.outFile;
  if (!st.copyLine) {
    // The statement itself is not in the output: show it on a marker line of its own.
    out.write("^ ");
    out.writeLine(st.errLine.view());
    out.write("^ ");
  }
  writeMarker(out, st.errLine.view(), st.errCol);
  out.write("^ ");
  out.writeNumber(st.errNo);
  out.write("\r\n");
}

/// Writes the output lines of the statement just translated: the statement, error markers, .LOC.
void writeStatementOutput(TranslatorState& st) {
  OutputBuffer& out = *st.outFile;
  if (st.copyLine) out.writeLine(st.line.slice(1, st.line.length() - 1));
  if (st.errCol > 0) writeErrorMarker(st);
  if (st.locPending) out.writeLine(st.locLine.view());
}

}  // namespace

PassResult translateFile(TranslatorState& st, LineReader& in) {
  writeHeader(st);
  return translateLines(st, in);
}

void startLine(TranslatorState& st) {
  ++st.lineCount;
  ++st.progressCount;
  if (st.progressCount == kStarEvery) {
    // The first star comes when line 100 has been read, before it is translated.
    if (!st.echoSource && st.progressStars) {
      st.console->put('*');
      st.consoleAtLineStart = false;
      st.consoleStartKnown = true;
      if (st.consoleIsTerminal) st.console->flush();
    }
    st.progressCount = 0;
  }
}

void translateReadLine(TranslatorState& st, int kept, ExpressionNote* note) {
  st.line.buffer()[kept] = kCR;
  st.line.setLength(kept + 1);
  st.sourceLength = kept;
  st.errCol = 0;
  st.locPending = false;
  st.leftAsWritten = false;
  st.ruleApplied = nullptr;
  st.operandsTaken = 0;
  st.operandsReversed = false;
  st.definedName.clear();
  st.valuesFrom = 0;
  st.pos = 1;
  size_t outStart = 0;
  static thread_local Text source;  // not on the stack: a Text is set to zeros when made
  if (note != nullptr) {
    source.assign(st.line.slice(1, kept));
    outStart = st.outFile->buffered().size();
    note->doubt = Doubt::kNone;
    note->column = 0;
    note->strayFound = false;
    note->stray = 0;
  }
  skipBlanks(st);
  st.copyLine = true;
  const bool statement = !atStatementEnd(st);
  if (statement) {
    if (note != nullptr) ++st.statementCount;
    translateStatement(st);
  }
  writeStatementOutput(st);
  if (note == nullptr) return;
  // A statement translated without a fault or a doubt is read back as CALM: what it became
  // (a rule's values only, where a word list's rule decided it).
  if (statement && st.errCol == 0 && !st.leftAsWritten && note->doubt == Doubt::kNone &&
      (st.ruleApplied == nullptr || st.valuesFrom != 0))
    readBack(st, st.outFile->buffered().substr(outStart), source.view());
  if (st.warnings && st.errCol == 0 && note->doubt != Doubt::kNone) reportWarning(st, *note, source.view());
  if (st.findings != nullptr) kestravo::recordFinding(st, *note, source.view(), outStart);
}

PassResult translateLines(TranslatorState& st, LineReader& in) {
  st.blankEndsOperand = true;
  static_assert(kReadLimit + LineReader::kSlack < kTextCapacity);
  const size_t consoleRoom = kLineOutputRoom + st.inputName.size();
  ExpressionNote note;
  note.state = &st;
  const bool doubts = st.findings != nullptr || st.warnings;
  watchExpressions(doubts ? &note : nullptr);
  struct Unwatch {
    ~Unwatch() { watchExpressions(nullptr); }
  } unwatch;
  while (!in.atEnd()) {
    if (!reserveLineRoom(st, consoleRoom)) return PassResult::Paused;
    const int length = in.readLine(st.line.buffer(), kReadLimit);
    if (in.failed()) return PassResult::ReadFailed;
    if (st.echoSource) st.console->writeLine(std::string_view(st.line.data(), static_cast<size_t>(length)));
    startLine(st);
    translateReadLine(st, length < kStatementLimit ? length : kStatementLimit, doubts ? &note : nullptr);
    if (const PassResult failure = outputFailure(st); failure != PassResult::Done) return failure;
  }
  if (in.failed()) return PassResult::ReadFailed;
  return PassResult::Done;
}

}  // namespace kestravo::general
