#include "scanner/scanner.h"

#include "driver/report.h"

namespace kestravo {

namespace {

bool isLetter(char c) { return c >= 'A' && c <= 'Z'; }

bool isIdentChar(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '?' || c == '_'; }

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool isBlank(TranslatorState& st) {
  st.ch = charAt(st, st.pos);
  return isSpaceOrTab(st.ch);
}

bool atStatementEnd(TranslatorState& st) {
  st.ch = charAt(st, st.pos);
  return st.ch == kCR || st.ch == ';';
}

bool atComma(const TranslatorState& st) { return charAt(st, st.pos) == ','; }

void skipBlanks(TranslatorState& st) {
  while (isBlank(st)) ++st.pos;
}

void readIdentifier(TranslatorState& st) {
  st.identStart = st.pos;
  char c = upperCased(charAt(st, st.pos));
  st.ch = c;
  st.ident.clear();
  if (isLetter(c)) {
    do {
      st.ident.append(c);  // keeps the first 32 characters
      ++st.pos;
      c = upperCased(charAt(st, st.pos));
      st.ch = c;
    } while (isIdentChar(c));
  }
  st.identEnd = st.pos;
}

bool acceptChar(TranslatorState& st, char c) {
  if (charAt(st, st.pos) != c) return false;
  ++st.pos;
  return true;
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
  st.operand.assign(st.line.slice(start, st.pos - start));
  Text& op = st.operand;
  int k = 1;
  while (k <= op.length()) {
    const char c = op.at(k);
    if (c == '\'') {
      k += 3;  // the quote and the two bytes behind it stay as written
      continue;
    }
    if (c == '\t')
      op.set(k, ' ');
    else
      op.set(k, upperCased(c));
    ++k;
  }
  int n = op.length();
  while (n > 0 && op.at(n) == ' ') --n;
  op.truncate(n);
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
  st.line.erase(st.identStart, sourceLength);
  st.line.insert(st.identStart, text);
  st.pos += static_cast<int>(text.size()) - sourceLength;
}

void replaceOperandField(TranslatorState& st, int start) {
  st.line.erase(start, st.pos - start);
  st.line.insert(start, st.operand.view());
  st.pos = start + st.operand.length();
}

}  // namespace kestravo
