#include "general/scanner.h"

#include "general/console_report.h"
#include "general/dispatch.h"

#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
#include <emmintrin.h>
#endif

namespace kestravo::general {

using kestravo::Cause;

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

/// Copies 16 bytes with a to z upper-cased.
void copyUpperCased16(char* dst, const char* src) {
#if defined(__SSE2__) && !defined(KESTRAVO_PORTABLE_SCANS)
  // 0x20 is taken from every byte between a and z. The comparisons are signed, so bytes
  // from 0x80 up are never taken for letters.
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('a' - 1)),
                                      _mm_cmplt_epi8(bytes, _mm_set1_epi8('z' + 1)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                   _mm_sub_epi8(bytes, _mm_and_si128(lower, _mm_set1_epi8(0x20))));
#else
  for (int k = 0; k < 16; ++k) dst[k] = upperCased(src[k]);
#endif
}

/// Copies count bytes with a to z upper-cased, one at a time (for the end of a full buffer).
[[gnu::noinline]] void copyUpperCased(char* dst, const char* src, int count) {
  for (int k = 0; k < count; ++k) dst[k] = upperCased(src[k]);
}

}  // namespace

void readIdentifier(TranslatorState& st) {
  const int start = st.pos;
  const int length = st.line.length();
  const char* text = st.line.data();
  int kept = 0;
  int end = start;
  if (static_cast<unsigned>(start - 1) < static_cast<unsigned>(length) &&
      inClass(text[start - 1], kLetterByte)) {
    const char* p = text + start;  // behind the first letter
    const char* stop = text + length;
    while (p < stop && inClass(*p, kIdentByte)) ++p;
    end = static_cast<int>(p - text) + 1;
    kept = end - start < kIdentCapacity ? end - start : kIdentCapacity;  // the first 32
    char* ident = st.ident.buffer();
    if (start - 1 + kIdentCapacity <= Text::kCapacity) {
      // Sixteen bytes at a time; the bytes behind the identifier are not kept.
      copyUpperCased16(ident, text + start - 1);
      if (kept > 16) copyUpperCased16(ident + 16, text + start + 15);
    } else {
      copyUpperCased(ident, text + start - 1, kept);
    }
  }
  st.ident.setLength(kept);
  st.identStart = start;
  st.pos = end;
  st.identEnd = end;
}

std::uint64_t identifierKeyAt(const TranslatorState& st, int p) {
  if (!inClass(charAt(st, p), kLetterByte)) return 0;
  std::uint64_t key = 0;
  for (int k = 0; k < 9; ++k, ++p) {
    const char c = charAt(st, p);
    if (!inClass(c, kIdentByte)) return key;
    key = key << 8 | static_cast<unsigned char>(upperCased(c));
  }
  return 0;  // longer than eight bytes
}

void skipToStatementEnd(TranslatorState& st) {
  while (!atStatementEnd(st)) {
    if (acceptChar(st, '\'')) {
      if (charAt(st, st.pos) == kCR) {
        reportError(st, 2, Cause::kOpenConstant);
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

void noteOperandColumn(TranslatorState& st, int column) {
  st.operandColumn = column;
  if (st.operandsTaken < TranslatorState::kOperandColumns) st.operandColumns[st.operandsTaken] = column;
  ++st.operandsTaken;
}

void takeOperand(TranslatorState& st, Text& into) {
  noteOperandColumn(st, sourceColumn(st, st.pos));
  // Most operands hold no quote and end at a comma, a blank or the statement end: those are
  // scanned and taken in one go. The CR at the end of the statement stops the scan, so the
  // loop needs no test of the length.
  const char* text = st.line.data();
  const int length = st.line.length();
  if (static_cast<unsigned>(st.pos - 1) >= static_cast<unsigned>(length) || text[length - 1] != kCR) {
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
    reportError(st, 42, atStatementEnd(st) ? Cause::kMissingSecondOperand : Cause::kMissingComma);
}

void expectStatementEnd(TranslatorState& st) {
  const int from = st.pos;
  skipBlanks(st);
  if (atStatementEnd(st)) return;
  // A first word without a row leaves its operands unread; an operand that a blank ended
  // leaves the rest of it.
  // Whether a word left as written is a typo is told only where the cause is shown: the report
  // and /L.
  const bool causeShown = st.findings != nullptr || st.locatedReports;
  const bool typo =
      st.leftAsWritten && causeShown && !likelyMeant(st.ident.view(), !st.definedName.empty()).empty();
  const Cause cause = st.leftAsWritten ? (typo ? Cause::kLikelyTypo : Cause::kUntranslatedWord)
                      : st.pos > from  ? Cause::kBlankEndsOperand
                                       : Cause::kExtraText;
  reportError(st, 46, cause);
}

void expectFirstWord(TranslatorState& st, bool behindLabel) {
  skipBlanks(st);
  if (atStatementEnd(st)) return;
  const char c = charAt(st, st.pos);
  const Cause cause = c == '$' && !behindLabel           ? Cause::kControlLine
                      : c == '?' || c == '_' || c == '@' ? Cause::kNameStart
                                                         : Cause::kNoMnemonic;
  reportError(st, 46, cause);
}

void replaceMnemonic(TranslatorState& st, int sourceLength, std::string_view text) {
  st.line.replace(st.identStart, sourceLength, text);
  st.pos += static_cast<int>(text.size()) - sourceLength;
}

void replaceOperandField(TranslatorState& st, int start) {
  st.line.replace(start, st.pos - start, st.operand.view());
  st.pos = start + st.operand.length();
}

}  // namespace kestravo::general
