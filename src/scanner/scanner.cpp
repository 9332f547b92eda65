#include "scanner/scanner.h"

#include "driver/report.h"

namespace kestravo {

namespace {

bool isSpaceOrTab(char c) { return inClass(c, kBlankByte); }

}  // namespace

void readIdentifier(TranslatorState& st) {
  st.identStart = st.pos;
  int kept = 0;
  int end = st.pos;
  if (inClass(charAt(st, end), kLetterByte)) {
    const char* text = st.line.data() - 1;  // 1-based
    const int length = st.line.length();
    char* ident = st.ident.buffer();
    do {
      if (kept < kIdentCapacity) ident[kept++] = upperCased(text[end]);  // the first 32 are kept
      ++end;
    } while (end <= length && inClass(text[end], kIdentByte));
  }
  st.ident.setLength(kept);
  st.pos = end;
  st.identEnd = end;
  st.ch = upperCased(charAt(st, end));
}

void skipToStatementEnd(TranslatorState& st) {
  while (!atStatementEnd(st)) {
    if (acceptChar(st, '\'')) {
      if (charAt(st, st.pos) == kCR) {
        reportError(st, 2);
        return;
      }
      ++st.pos;
      acceptChar(st, '\'');
    } else {
      ++st.pos;
    }
  }
}

void scanOperandEnd(TranslatorState& st) {
  for (;;) {
    const char c = charAt(st, st.pos);
    if (c == ',' || c == kCR || c == ';') return;
    if (c == '\'') {
      ++st.pos;
      const char inside = charAt(st, st.pos);
      if (inside == kCR) return;
      if (charAt(st, st.pos + 1) == '\'') {
        st.pos += 2;  // a character constant: its character and closing quote
        continue;
      }
      if (isSpaceOrTab(inside) || inside == ',' || inside == ';') return;
      continue;
    }
    if (st.blankEndsOperand && isSpaceOrTab(c)) return;
    ++st.pos;
  }
}

void takeOperand(TranslatorState& st) {
  const int start = st.pos;
  scanOperandEnd(st);
  const std::string_view taken = st.line.slice(start, st.pos - start);
  const int length = static_cast<int>(taken.size());
  char* op = st.operand.buffer();
  int k = 0;
  while (k < length) {
    const char c = taken[static_cast<size_t>(k)];
    if (c == '\'') {
      // The quote and the two bytes behind it stay as written.
      for (int stop = k + 3 < length ? k + 3 : length; k < stop; ++k) op[k] = taken[static_cast<size_t>(k)];
      continue;
    }
    op[k++] = c == '\t' ? ' ' : upperCased(c);
  }
  while (k > 0 && op[k - 1] == ' ') --k;
  st.operand.setLength(k);
}

bool acceptComma(TranslatorState& st) {
  skipBlanks(st);
  const bool taken = acceptChar(st, ',');
  skipBlanks(st);
  return taken;
}

void expectComma(TranslatorState& st) {
  skipBlanks(st);
  if (acceptChar(st, ','))
    skipBlanks(st);
  else
    reportError(st, 42);
}

void expectStatementEnd(TranslatorState& st) {
  skipBlanks(st);
  if (!atStatementEnd(st)) reportError(st, 46);
}

void replaceMnemonic(TranslatorState& st, int sourceLength, std::string_view text) {
  st.line.replace(st.identStart, sourceLength, text);
  st.pos += static_cast<int>(text.size()) - sourceLength;
}

void replaceOperandField(TranslatorState& st, int start) {
  st.line.replace(start, st.pos - start, st.operand.view());
  st.pos = start + st.operand.length();
}

}  // namespace kestravo
