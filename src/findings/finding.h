#pragma once

// What the porting report records of a statement that needs a person's hand: why a
// translation is doubtful (Doubt), what caused a fault (Cause), and the finding itself, the
// statement's line, columns, texts and the rule that decided it. The translation makes them;
// the report reads them. Plain values: a Finding's views point into the record it was read
// from.
//
// Tested by: finding_record_test.cpp; the report fixtures (tests/fixtures/report_*).

#include <cstdint>
#include <string_view>

namespace kestravo {

/// Why a statement translated without a fault cannot be what its author meant: an operand
/// that takes a value or an address holds no valid NEC expression, or the mechanical rules
/// read the NEC text otherwise than NEC does.
enum class Doubt : unsigned char {
  kNone,
  kEmpty,               ///< nothing at all
  kImmediateSign,       ///< a "#" inside it
  kAtSign,              ///< an "@" inside it
  kStrayByte,           ///< a byte that no expression holds, such as a backtick
  kShortBranchPrefix,   ///< "$" in front of an operator or nothing, read as the short-branch prefix
  kBitNotation,         ///< address.bit left in a value
  kUnclosedString,      ///< a string in a data list without its closing quote
  kNoBank,              ///< SEL without MBn or RBn
  kTrailingOperator,    ///< an expression that ends in an operator
  kHPlusWithoutBit,     ///< @H+ in a bit operand without a bit number: dropped
  kPublicCommentedOut,  ///< PUBLIC made a comment: its names are not exported
  // What reading the CALM written back finds (the rest of its causes are the kinds above).
  kUnknownMnemonic,  ///< a mnemonic that CALM does not have
  kOperandCount,     ///< more or fewer operands than the CALM instruction takes
  kBadOperand,       ///< an operand of a kind that the CALM instruction does not take
  kNotAPort,         ///< a bare address where a register, memory or a port belongs
  kRadixDigit,       ///< a digit that its number's radix does not have
  kNoDigits,         ///< a number's radix with no digit behind it
  kLongConstant,     ///< a quoted text in a value that is not one character
  kOpenQuote,        ///< a quote that is not closed
  kMissingOperator,  ///< a word or value where an operator belongs
  kMissingValue,     ///< an operator where a value belongs
  kUnbalanced,       ///< parentheses that do not pair up
  kSecondBitNumber,  ///< a second bit number
  kNarrowRegister,   ///< a 4-bit register in an 8-bit instruction
  kWideRegister,     ///< a register pair in a 4-bit instruction
  kValueRange,       ///< an immediate whose value does not fit the instruction's size
  kNotAName,         ///< something other than a name in a list of names
  kBitByRegister,    ///< @H+ or .@L, forms of bit instructions, in a list of bit values
  kNoSuchFile,       ///< a file's name that names no file of the run beside the including file
};

/// What caused a fault, in a porting engineer's terms.
enum class Cause : unsigned char {
  kNone,
  kUntranslatedWord,      ///< a first word with no row, and an operand behind it
  kBlankEndsOperand,      ///< a blank inside an operand, where the operand ends
  kNameStart,             ///< a label or word that begins with "?", "_" or "@"
  kControlLine,           ///< a line that begins with "$"
  kNoMnemonic,            ///< no word where the mnemonic belongs
  kExtraText,             ///< more behind the operands than a comment
  kMissingSecondOperand,  ///< the line ends where the comma belongs
  kMissingComma,          ///< something else stands where the comma belongs
  kOpenConstant,          ///< a quote that the line ends in
  kLikelyTypo,            ///< as kUntranslatedWord, for a word one edit from one that KESTRAVO translates
};

/// A statement that needs a person's hand, as the pass records it for the porting report: a
/// fault, a first word left as written, a doubtful operand, or several of them; or one that a
/// rule of the word list decided.
struct Finding {
  std::int64_t line = 0;
  int errNo = 0;      ///< 0: no fault
  int errCol = 0;     ///< 1-based column of the fault in errLine, where the console's caret stands
  int sourceCol = 0;  ///< 1-based column of the fault in source (its length + 1: behind it)
  Cause cause = Cause::kNone;
  Doubt doubt = Doubt::kNone;
  int doubtCol = 0;             ///< 1-based column in source of the field that holds the doubt
  char stray = 0;               ///< the byte, for Doubt::kStrayByte
  std::string_view source;      ///< the statement as read (at most the bytes kept)
  std::string_view output;      ///< the lines written for it, CR LF and all
  std::string_view word;        ///< the first word left as written, upper-cased; empty: none
  std::string_view expression;  ///< the doubtful expression
  std::string_view errLine;     ///< the statement as the console showed it under the fault
  std::string_view ruleWord;    ///< the word of the word list's rule that decided it; empty: none
  int ruleLine = 0;             ///< that rule's line in the word list
  std::string_view name;        ///< the name in front of the directive the statement is named by

  bool leftAsWritten() const { return !word.empty(); }
  bool handledByRule() const { return !ruleWord.empty(); }
};

}  // namespace kestravo
