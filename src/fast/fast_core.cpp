#include "fast/fast_core.h"

#include <cstring>

#include "fast/statements.h"

namespace kestravo::fast {

namespace {

Calm sizeText(const general::Ident& size) {
  Calm text;
  for (int k = 0; k < size.length() && k < 15; ++k) text.bytes[k] = size.view()[static_cast<size_t>(k)];
  text.length = size.length();
  return text;
}

thread_local std::int64_t handedOn = 0;

}  // namespace

std::int64_t linesHandedOn() { return handedOn; }


general::PassResult translateFile(general::TranslatorState& st, LineReader& in) {
  general::writeHeader(st);
  return fast::translateLines(st, in);
}

general::PassResult translateLines(general::TranslatorState& st, LineReader& in) {
  using general::PassResult;
  st.blankEndsOperand = true;
  const size_t consoleRoom = general::kLineOutputRoom + st.inputName.size();
  Work w;
  w.size1 = sizeText(st.size1);
  w.size2 = sizeText(st.size2);
  w.size4 = sizeText(st.size4);
  w.size8 = sizeText(st.size8);
  w.reporting = st.findings != nullptr;
  general::ExpressionNote note;
  note.state = &st;
  general::watchExpressions(w.reporting ? &note : nullptr);
  struct Unwatch {
    ~Unwatch() { general::watchExpressions(nullptr); }
  } unwatch;
  while (!in.atEnd()) {
    if (!general::reserveLineRoom(st, consoleRoom)) return PassResult::Paused;
    // Most lines are translated where they lie in the reader's block; the others are read
    // into the statement buffer first.
    int length;
    const char* b = in.takeShortLine(length);
    bool copied = b == nullptr;
    if (copied) {
      length = in.readLine(st.line.buffer(), general::kReadLimit);
      if (in.failed()) return PassResult::ReadFailed;
      b = st.line.data();
    }
    if (st.echoSource) st.console->writeLine(std::string_view(b, static_cast<size_t>(length)));
    general::startLine(st);
    const int kept = length < general::kStatementLimit ? length : general::kStatementLimit;
    if (copied) st.line.buffer()[kept] = '\r';
    Line line{b, kept};
    classify(line);
    char* end = w.reporting ? translateLine<true>(line, skipBlanks(line, 0), st.outFile->tail(), w)
                            : translateLine<false>(line, skipBlanks(line, 0), st.outFile->tail(), w);
    if (end != nullptr) {
      st.outFile->setTail(end);
      if (w.reporting && w.statement) ++st.statementCount;
    } else {
      ++handedOn;
      if (!copied) std::memcpy(st.line.buffer(), b, static_cast<size_t>(kept));
      general::translateReadLine(st, kept, w.reporting ? &note : nullptr);
    }
    if (const PassResult failure = general::outputFailure(st); failure != PassResult::Done) return failure;
  }
  if (in.failed()) return PassResult::ReadFailed;
  return PassResult::Done;
}

}  // namespace kestravo::fast
