#pragma once

#include <string_view>

#include "scanner/translator_state.h"

namespace kestravo {

constexpr char kCR = '\r';

/// The byte at position p of the statement; any position outside it reads as the CR end.
inline char charAt(const TranslatorState& st, int p) {
  return (p >= 1 && p <= st.line.length()) ? st.line.at(p) : kCR;
}

/// True if the byte at pos is a space or a TAB.
bool isBlank(TranslatorState& st);
/// True if the byte at pos is the CR end or a semicolon.
bool atStatementEnd(TranslatorState& st);
/// True if the byte at pos is a comma.
bool atComma(const TranslatorState& st);
/// Moves pos over spaces and TABs.
void skipBlanks(TranslatorState& st);
/// Reads a letter followed by letters, digits, "?" and "_" into ident, upper-cased.
void readIdentifier(TranslatorState& st);
/// Steps over c when it stands at pos.
bool acceptChar(TranslatorState& st, char c);
/// Moves pos to the end of the statement, over character constants; error 2 on an open quote.
void skipToStatementEnd(TranslatorState& st);
/// Moves pos to the end of one operand.
void scanOperandEnd(TranslatorState& st);
/// Takes one operand into operand: upper-cased outside constants, TABs made blanks, trimmed.
void takeOperand(TranslatorState& st);
/// Takes an optional comma with the blanks around it.
bool acceptComma(TranslatorState& st);
/// Takes a required comma with the blanks around it; error 42 without one.
void expectComma(TranslatorState& st);
/// Checks that only a comment follows; error 46 otherwise.
void expectStatementEnd(TranslatorState& st);
/// Replaces sourceLength bytes at identStart by text; pos moves by the change in length.
void replaceMnemonic(TranslatorState& st, int sourceLength, std::string_view text);
/// Replaces the statement from start up to pos - 1 by operand; pos ends behind it.
void replaceOperandField(TranslatorState& st, int start);

}  // namespace kestravo
