#pragma once

// The general core's scanner: the byte at a position (any position outside the statement reads
// as its CR end), identifiers, operands taken and upper-cased outside constants, the end of a
// statement. Predicates read the state and write nothing.
//
// Tested by: scanner_test.cpp.

#include <string_view>

#include "general/translator_state.h"
#include "vocabulary/nec_words.h"
#include "vocabulary/word_bytes.h"

namespace kestravo::general {

constexpr char kCR = '\r';

using vocabulary::ByteClass;
using vocabulary::definesNameInFront;
using vocabulary::inClass;
using vocabulary::kBlankByte;
using vocabulary::kIdentByte;
using vocabulary::kLetterByte;
using vocabulary::kOperandStopByte;
using vocabulary::kStatementEndByte;
using vocabulary::likelyMeant;
using vocabulary::neverBehindName;

/// The byte at position p of the statement; any position outside it reads as the CR end.
inline char charAt(const TranslatorState& st, int p) {
  return static_cast<unsigned>(p - 1) < static_cast<unsigned>(st.line.length()) ? st.line.at(p) : kCR;
}

/// True if the byte at pos is a space or a TAB.
inline bool atBlank(const TranslatorState& st) { return inClass(charAt(st, st.pos), kBlankByte); }
/// True if the byte at pos is the CR end or a semicolon.
inline bool atStatementEnd(const TranslatorState& st) {
  return inClass(charAt(st, st.pos), kStatementEndByte);
}
/// Moves pos over spaces and TABs.
inline void skipBlanks(TranslatorState& st) {
  while (atBlank(st)) ++st.pos;
}
/// The start of the bytes from..to without the spaces and TABs in front of them.
inline int startAfterBlanks(const TranslatorState& st, int from, int to) {
  while (from < to && inClass(charAt(st, from), kBlankByte)) ++from;
  return from;
}
/// The end of the bytes from..to without the spaces and TABs at their end.
inline int endBeforeBlanks(const TranslatorState& st, int from, int to) {
  while (to > from && inClass(charAt(st, to - 1), kBlankByte)) --to;
  return to;
}
/// Steps over c when it stands at pos.
inline bool acceptChar(TranslatorState& st, char c) {
  if (charAt(st, st.pos) != c) return false;
  ++st.pos;
  return true;
}
/// Reads a letter followed by letters, digits, "?" and "_" into ident, upper-cased.
void readIdentifier(TranslatorState& st);
/// The identifier at position p, upper-cased, as a wordKey; pos stays. 0 when there is none.
std::uint64_t identifierKeyAt(const TranslatorState& st, int p);
/// Moves pos to the end of the statement, over character constants; error 2 on an open quote.
void skipToStatementEnd(TranslatorState& st);
/// Moves pos to the end of one operand.
void scanOperandEnd(TranslatorState& st);
/// Counts an operand of the statement, whose source column is column (takeOperand does).
void noteOperandColumn(TranslatorState& st, int column);
/// Takes one operand into `into`: upper-cased outside constants, TABs made blanks, trimmed.
void takeOperand(TranslatorState& st, Text& into);
/// Takes one operand into operand.
inline void takeOperand(TranslatorState& st) { takeOperand(st, st.operand); }
/// Takes an optional comma with the blanks around it.
bool acceptComma(TranslatorState& st);
/// Takes a required comma with the blanks around it; error 42 without one.
void expectComma(TranslatorState& st);
/// Checks that only a comment follows; error 46 otherwise.
void expectStatementEnd(TranslatorState& st);
/// Where a statement's first word (or the word behind its label) belongs and none begins:
/// error 46 unless only a comment follows.
void expectFirstWord(TranslatorState& st, bool behindLabel);
/// Replaces sourceLength bytes at identStart by text; pos moves by the change in length.
void replaceMnemonic(TranslatorState& st, int sourceLength, std::string_view text);
/// Replaces the statement from start up to pos - 1 by operand; pos ends behind it.
void replaceOperandField(TranslatorState& st, int start);

}  // namespace kestravo::general
