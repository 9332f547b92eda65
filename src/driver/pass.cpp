#include "driver/pass.h"

#include <cstdint>
#include <cstring>

#include "driver/findings.h"
#include "scanner/report.h"
#include "expr/expression.h"
#include "instructions/dispatch.h"
#include "scanner/scanner.h"

namespace kestravo {

namespace {

static_assert(4 * kTextCapacity + 4 * kReadLimit < static_cast<int>(kLineOutputRoom),
              "a line writes at most its statement, two marker lines, a .LOC line and its data strings");

}  // namespace

void writeHeader(TranslatorState& st) {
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

std::uint32_t fourBytes(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

enum DefinitionWord { kNoDefinitionWord, kEquWord, kSetWord, kCsegWord, kDsegWord };

/// Which of EQU, SET, CSEG and DSEG, in either case, is the word at pos; pos stays.
DefinitionWord definitionWordAt(const TranslatorState& st) {
  // The four words are compared at once, without a branch until the answer, rather than
  // byte by byte: the byte at pos is the start of most statements' operand, which differs
  // from line to line, and tests of it would be mispredicted. A word cut short by the
  // statement's end differs from each at its end, so the bytes behind it never decide. They
  // are read where the line lies (see lineBytes).
  const char* word = st.lineBytes + st.pos - 1;
  const std::uint32_t folded = fourBytes(word) & fourBytes("\xDF\xDF\xDF\xDF");  // a-z as A-Z
  const std::uint32_t three = folded & fourBytes("\xFF\xFF\xFF");
  const unsigned threeEnds = !inClass(word[3], kIdentByte);
  const unsigned fourEnds = !inClass(word[4], kIdentByte);
  const unsigned equ = static_cast<unsigned>(three == fourBytes("EQU")) & threeEnds;
  const unsigned set = static_cast<unsigned>(three == fourBytes("SET")) & threeEnds;
  const unsigned cseg = static_cast<unsigned>(folded == fourBytes("CSEG")) & fourEnds;
  const unsigned dseg = static_cast<unsigned>(folded == fourBytes("DSEG")) & fourEnds;
  if ((equ | set | cseg | dseg) == 0) return kNoDefinitionWord;
  return equ ? kEquWord : set ? kSetWord : cseg ? kCsegWord : kDsegWord;
}

void translateDefinition(TranslatorState& st, bool isSet) {
  replaceMnemonic(st, 3, isSet ? "=="_calm : "="_calm);
  skipBlanks(st);
  const int start = st.pos;
  takeValue(st);
  rewriteExpression(st.operand);
  replaceOperandField(st, start);
  st.ident.clear();
}

void translateSegment(TranslatorState& st, bool isData, int nameEnd) {
  copyThrough(st, nameEnd);
  emitText(st, ":");
  replaceMnemonic(st, 4, isData ? ".APC 1 ; DSEG"_calm : ".APC 0 ; CSEG"_calm);
  skipBlanks(st);
  const int start = st.pos;
  takeValue(st);
  if (!st.operand.empty()) {
    rewriteExpression(st.operand);
    replaceOperandField(st, start);
    st.locLine.assign("\t.LOC\t");
    st.locLine.append(st.operand.view());
    st.locPending = true;
  }
  st.ident.clear();
}

}  // namespace

void translateStatement(TranslatorState& st) {
  readIdentifier(st);
  if (st.ident.empty()) {
    expectStatementEnd(st);
    return;
  }
  bool haveMnemonic = true;
  if (charAt(st, st.pos) == ':') {
    ++st.pos;
    skipBlanks(st);
    readIdentifier(st);
    haveMnemonic = !st.ident.empty();
  } else {
    // A second word EQU, SET, CSEG or DSEG makes this a definition or a segment start; any
    // other word is the mnemonic's operand and is left for it, pos on its first byte.
    const int firstEnd = st.identEnd;
    skipBlanks(st);
    if (const DefinitionWord second = definitionWordAt(st)) {
      readIdentifier(st);
      if (second == kEquWord || second == kSetWord)
        translateDefinition(st, second == kSetWord);
      else
        translateSegment(st, second == kDsegWord, firstEnd);
      haveMnemonic = false;
    }
  }
  if (haveMnemonic) translateInstruction(st);
  expectStatementEnd(st);
}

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

void writeStatementOutput(TranslatorState& st) {
  OutputBuffer& out = *st.outFile;
  if (st.inPlace) {
    if (st.copyLine) out.writeLine(st.line.slice(1, st.line.length() - 1));
  } else {
    // The rest of the statement, without its CR sentinel, and the line end. This is
    // copyThrough's copy, written out here so that the end stays in a local up to setTail:
    // handed through the state once more per piece, it made comment lines measurably slower.
    const int from = st.copied;
    const int rest = st.line.length() - from;
    char* end = detail::copyInBlocks(st.emitted, st.line.data() + from - 1, rest > 0 ? rest : 0);
    end[0] = '\r';
    end[1] = '\n';
    out.setTail(end + 2);
  }
  if (st.errCol > 0) writeErrorMarker(st);
  if (st.locPending) out.writeLine(st.locLine.view());
}

PassResult translateFile(TranslatorState& st, LineReader& in) {
  writeHeader(st);
  return translateLines(st, in);
}

namespace {

/// Watches the expressions of one run of lines for the porting report, when it is asked for.
class ExpressionWatch {
 public:
  ExpressionWatch(DoubtNote* note) { watchExpressions(note); }
  ~ExpressionWatch() { watchExpressions(nullptr); }
  ExpressionWatch(const ExpressionWatch&) = delete;
  ExpressionWatch& operator=(const ExpressionWatch&) = delete;
};

/// The loop over the lines, made twice: with the porting report's records, and without them,
/// so that a run without the report does none of their work, not even the tests for it.
template <bool reporting>
PassResult translateLinesOf(TranslatorState& st, LineReader& in) {
  st.blankEndsOperand = true;
  static_assert(kReadLimit + LineReader::kSlack < kTextCapacity);
  const size_t consoleRoom = kLineOutputRoom + st.inputName.size();
  // For the porting report: the statement as read, and its first doubtful expression.
  char source[kReadLimit + 1];
  std::string_view sourceLine;
  DoubtNote doubt;
  const ExpressionWatch watch(reporting ? &doubt : nullptr);
  while (!in.atEnd()) {
    if (!st.outFile->reserve(kLineOutputRoom) || !st.console->reserve(consoleRoom)) return PassResult::Paused;
    if constexpr (reporting)
      if (!st.findings->reserve(kFindingRoom)) return PassResult::Paused;
    const int length = in.readLine(st.line.buffer(), kReadLimit);
    if (in.failed()) return PassResult::ReadFailed;
    st.lineBytes = in.lineInBlock() != nullptr ? in.lineInBlock() : st.line.data();
    if (st.echoSource) st.console->writeLine(std::string_view(st.line.data(), static_cast<size_t>(length)));
    const int kept = length < kStatementLimit ? length : kStatementLimit;
    // Most lines end in a CR already: the byte is then not stored again, so that the wide
    // reads of the line that follow need not wait for a store of one byte into it.
    if (st.line.buffer()[kept] != kCR) st.line.buffer()[kept] = kCR;
    st.line.setLength(kept + 1);
    st.pos = 1 + in.leadingBlanks();
    ++st.lineCount;
    ++st.progressCount;
    st.errCol = 0;
    st.locPending = false;
    if (st.progressCount == kStarEvery) {
      if (!st.echoSource && st.progressStars) {
        st.console->put('*');
        st.consoleAtLineStart = false;
        st.consoleStartKnown = true;
        if (st.consoleIsTerminal) st.console->flush();
      }
      st.progressCount = 0;
    }
    size_t outStart = 0;
    if constexpr (reporting) {
      // The reader's block keeps the line as read; a line that is not there whole is copied,
      // since its copy in `line` may be edited.
      const size_t sourceLength = static_cast<size_t>(kept);
      if (in.lineInBlock() != nullptr) {
        sourceLine = std::string_view(in.lineInBlock(), sourceLength);
      } else {
        std::memcpy(source, st.line.data(), sourceLength);
        sourceLine = std::string_view(source, sourceLength);
      }
      outStart = st.outFile->buffered().size();
      st.leftAsWritten = false;
      doubt.doubt = Doubt::kNone;
      doubt.strayFound = false;
      doubt.stray = 0;
    }
    beginStatement(st);
    // The indentation: pos was set behind the blanks that the reader counted where it looked
    // for the line's end, in one step rather than by a loop whose end a varying indentation
    // would have mispredicted. The loop goes on behind 16 blanks and for a line not counted.
    while (isBlank(st)) ++st.pos;
    st.copyLine = true;
    if (!atStatementEnd(st)) {
      if constexpr (reporting) ++st.statementCount;
      translateStatement(st);
    }
    writeStatementOutput(st);
    if constexpr (reporting) recordFinding(st, doubt, sourceLine, outStart);
    if (st.outFile->failed()) return PassResult::WriteFailed;
    if (st.console->failed()) return PassResult::ConsoleFailed;
  }
  if (in.failed()) return PassResult::ReadFailed;
  return PassResult::Done;
}

}  // namespace

PassResult translateLines(TranslatorState& st, LineReader& in) {
  return st.findings != nullptr ? translateLinesOf<true>(st, in) : translateLinesOf<false>(st, in);
}

}  // namespace kestravo
