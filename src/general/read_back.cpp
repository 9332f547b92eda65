#include "general/read_back.h"

#include <algorithm>

#include "calm/reader.h"
#include "general/expression.h"
#include "general/scanner.h"

namespace kestravo::general {

namespace {

using calm::Fault;
using kestravo::Doubt;

/// The doubt of a fault of the CALM written.
Doubt doubtOf(Fault fault) {
  switch (fault) {
    case Fault::kEmpty:
      return Doubt::kEmpty;
    case Fault::kUnknownMnemonic:
      return Doubt::kUnknownMnemonic;
    case Fault::kOperandCount:
      return Doubt::kOperandCount;
    case Fault::kBadOperand:
      return Doubt::kBadOperand;
    case Fault::kNotAPort:
      return Doubt::kNotAPort;
    case Fault::kStrayByte:
      return Doubt::kStrayByte;
    case Fault::kRadixDigit:
      return Doubt::kRadixDigit;
    case Fault::kNoDigits:
      return Doubt::kNoDigits;
    case Fault::kLongConstant:
      return Doubt::kLongConstant;
    case Fault::kOpenQuote:
      return Doubt::kOpenQuote;
    case Fault::kMissingOperator:
      return Doubt::kMissingOperator;
    case Fault::kMissingValue:
      return Doubt::kMissingValue;
    case Fault::kTrailingOperator:
      return Doubt::kTrailingOperator;
    case Fault::kUnbalanced:
      return Doubt::kUnbalanced;
    case Fault::kSecondBitNumber:
      return Doubt::kSecondBitNumber;
    case Fault::kBitNotation:
      return Doubt::kBitNotation;
    case Fault::kNarrowRegister:
      return Doubt::kNarrowRegister;
    case Fault::kWideRegister:
      return Doubt::kWideRegister;
    case Fault::kValueRange:
      return Doubt::kValueRange;
    case Fault::kNotAName:
      return Doubt::kNotAName;
    case Fault::kNone:
      break;
  }
  return Doubt::kNone;
}

/// The source column of the field that holds what reading found: the statement's word, or
/// the operand in the source that the CALM operand was made of (two operands the other way
/// round where the CALM statement turns them; one source operand that gave two, SEL's, the
/// same for both).
int sourceColumnOf(const TranslatorState& st, const calm::Reading& r) {
  const int taken = std::min(st.operandsTaken, TranslatorState::kOperandColumns);
  if (r.operand < 0 || taken == 0) return st.wordColumn;
  int k = r.operand;
  if (st.operandsReversed && st.operandsTaken == 2) k = 1 - std::min(k, 1);
  return st.operandColumns[std::min(k, taken - 1)];
}

/// The source column of the byte at `offset` in the field written (`field`), which begins at
/// `column` in the source: where no byte of the field in front of it was rewritten (the same
/// bytes in the source, letter case aside); else the field's own column.
int byteColumn(std::string_view field, size_t offset, std::string_view source, int column) {
  const size_t from = static_cast<size_t>(column - 1);
  if (offset == 0 || offset > field.size() || from > source.size() || source.size() - from < offset)
    return column;
  for (size_t k = 0; k < offset; ++k)
    if (upperCased(field[k]) != upperCased(source[from + k])) return column;
  return column + static_cast<int>(offset);
}

thread_local bool readingBack = true;

}  // namespace

void setReadBackForTesting(bool on) { readingBack = on; }

void readBack(TranslatorState& st, std::string_view written, std::string_view source) {
  if (!readingBack) return;
  const bool values = st.ruleApplied != nullptr;
  const std::string_view text = values
                                    ? st.line.view().substr(static_cast<size_t>(st.valuesFrom - 1),
                                                            static_cast<size_t>(st.valuesTo - st.valuesFrom))
                                    : written;
  const calm::Reading r = !values                                                  ? calm::readLines(text)
                          : st.ruleApplied->operands == WordRule::Operands::kNames ? calm::readNames(text)
                          : st.ruleApplied->operands == WordRule::Operands::kBits  ? calm::readBitValues(text)
                                                                                   : calm::readValues(text);
  if (r.ok()) return;
  const std::string_view field =
      text.substr(static_cast<size_t>(r.fieldStart), static_cast<size_t>(r.fieldEnd - r.fieldStart));
  const int fieldColumn = sourceColumnOf(st, r);
  const int column = r.at >= r.fieldStart
                         ? byteColumn(field, static_cast<size_t>(r.at - r.fieldStart), source, fieldColumn)
                         : fieldColumn;
  if (r.fault == Fault::kStrayByte)
    noteStrayByte(r.byte, field, column);
  else
    noteDoubt(doubtOf(r.fault), field, column);
}

}  // namespace kestravo::general
