#include "scanner/scanner.h"

#include "scanner/report.h"

namespace kestravo {

namespace {

bool isSpaceOrTab(char c) { return inClass(c, kBlankByte); }

/// An operand byte as taken: a to z upper-cased, a TAB made a space, every other byte as it is.
struct OperandBytes {
  char of[256] = {};
  constexpr OperandBytes() {
    for (int c = 0; c < 256; ++c) of[c] = static_cast<char>(c);
    for (int c = 'a'; c <= 'z'; ++c) of[c] = static_cast<char>(c - 'a' + 'A');
    of[static_cast<unsigned char>('\t')] = ' ';
  }
};
constexpr OperandBytes kOperandBytes;

}  // namespace

void skipBlankRun(TranslatorState& st) {
  // Eight bytes at a time while the text's buffer holds them. Bytes behind the text do not
  // count: the run ends at its end at the latest. The bytes are read where the line lies (see
  // lineBytes), whose buffer holds at least as many behind the text.
  const int end = st.line.length() + 1;
  const char* text = st.lineBytes - 1;  // 1-based
  for (int p = st.pos; p < end && p - 1 + 8 <= Text::kCapacity; p += 8) {
    const int blanks = detail::blanksIn8(text + p);
    if (blanks < 8) {
      p += blanks;
      st.pos = p < end ? p : end;
      return;
    }
    st.pos = p + 8 < end ? p + 8 : end;
  }
  while (isBlank(st)) ++st.pos;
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
  const char* text = st.line.data() - 1;  // 1-based
  const int length = st.line.length();
  for (;;) {
    int p = st.pos;  // a local, so that the loop keeps it in a register
    while (p >= 1 && p <= length && !inClass(text[p], kOperandStopByte)) ++p;
    st.pos = p;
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
    if (st.blankEndsOperand) return;  // a space or a TAB
    ++st.pos;
  }
}

namespace {

/// takeOperand for an operand with a quote, or one that blanks do not end: scanned first,
/// then taken.
[[gnu::noinline]] void takeOperandByScanning(TranslatorState& st, Text& into) {
  const int start = st.pos;
  scanOperandEnd(st);
  const std::string_view taken = st.line.slice(start, st.pos - start);
  const int length = static_cast<int>(taken.size());
  char* op = into.buffer();
  int k = 0;
  while (k < length) {
    const char c = taken[static_cast<size_t>(k)];
    if (c == '\'') {
      // The quote and the two bytes behind it stay as written.
      for (int stop = k + 3 < length ? k + 3 : length; k < stop; ++k) op[k] = taken[static_cast<size_t>(k)];
      continue;
    }
    op[k++] = kOperandBytes.of[static_cast<unsigned char>(c)];
  }
  while (k > 0 && op[k - 1] == ' ') --k;
  into.setLength(k);
}

}  // namespace

void takeOperand(TranslatorState& st, Text& into) {
  // Most operands hold no quote and end at a comma, a blank or the statement end: those are
  // scanned and taken in one go. The CR at the end of the statement stops the scan, so the
  // loop needs no test of the length.
  const char* text = st.line.data();
  if (!sentinelEndsScan(st)) {
    takeOperandByScanning(st, into);
    return;
  }
  const char* from = text + st.pos - 1;
  const char* p = from;
  char* op = into.buffer();
  while (!inClass(*p, kOperandStopByte)) *op++ = kOperandBytes.of[static_cast<unsigned char>(*p++)];
  const char c = *p;
  if (c == '\'' || (!st.blankEndsOperand && isSpaceOrTab(c))) {
    takeOperandByScanning(st, into);
    return;
  }
  into.setLength(static_cast<int>(p - from));
  st.pos += static_cast<int>(p - from);
}

int editedStatement(const TranslatorState& st, Text& into) {
  if (st.inPlace) {
    into.assign(st.line.slice(1, st.line.length() - 1));
    return st.pos;
  }
  const int written = static_cast<int>(st.emitted - st.statementOut);
  into.assign(std::string_view(st.statementOut, static_cast<size_t>(written)));
  into.append(st.line.slice(st.copied, st.line.length() - st.copied));
  return written + st.pos - st.copied + 1;
}

void editInPlace(TranslatorState& st) {
  st.pos = editedStatement(st, st.scratch);
  st.line.assign(st.scratch.view());
  st.line.append(kCR);
  st.lineBytes = st.line.data();
  st.emitted = st.statementOut;
  st.copied = 1;
  st.inPlace = true;
}

}  // namespace kestravo
