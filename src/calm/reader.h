#pragma once

#include <string_view>

// The CALM reader: whether a line of CALM source for the uCOM-75X is well formed, and where
// not, the first place that is not and why. It knows CALM and nothing of NEC's notation or of
// how the line was written: a reader that fails where the writer's author did not foresee a
// case. Its parts: scan.h (its bytes), values (expressions and what they compute to), and
// reader.cpp (operands, mnemonics, statements). Tested by reader_test.cpp (every form the
// translation writes, every fault class).
//
// It reads:
// - the fields: a label (a name and a colon), an assignment (NAME = value, NAME == value), the
//   mnemonic with its data size (.1 .2 .4 .8) and its condition (",EQ"), the operands parted
//   by commas, and a comment from ";" to the end; blanks and TABs between them;
// - the mnemonics and pseudo-instructions, each with the sizes, conditions and operands it
//   takes: MOVE MOVESKIP EX EXSKIP ADDSKIP ADDC SUBSKIP SUBC AND OR XOR COMPSKIP INCSKIP
//   DECSKIP TESTSKIP TCLRSKIP SET CLR SKIP SETC CLRC NOTC JUMP CALL GETIJUMP GETICALL GETI
//   ION IOFF NOT RRC PUSH POP SLEEP RETSKIP RET RETI STOP NOP, and .DATA .8 .ASCII .BLK .LOC
//   .APC .END .BASE; mnemonics in either letter case;
// - registers A X H L D E B C, pairs XA HL DE BC (primed with '), MBS, RBS and BS;
// - operands: #value, [MBS]+address, [MBS]+{HL} {HL+} {HL-}, {DE}, {DL}, [PCmsb]+{DE} and
//   [PCmsb]+{XA}; bits address:#bit and address:L, with [MBS]+ or [MBS]+{H}*16+ in front of
//   the address, a bit's name, and C; targets behind 14^ 15^ 11^ R5^ or !; a string;
// - expressions: numbers (decimal digits, or a radix of 2, 8, 10 or 16, a quote and digits
//   of that radix), names (letters, digits, "?" and "_", not beginning with a digit), one
//   character in double quotes (a double quote doubled inside), the operators + - * / and
//   .AND. .OR. .XOR. .MOD. .SL. .SR., the signs + - and .NOT. in front of a value,
//   parentheses that pair up, and a value between every two operators;
// - widths: in an instruction on data, every register and pair against the size written
//   (.4 or .8; without one, the size of its first register), and every immediate whose value
//   is known (numbers, characters and the operators, no name) against it: an n-bit size holds
//   -2^(n-1) to 2^n-1. Data lists are not checked.
// It allocates nothing and reads a line of any length.

namespace kestravo::calm {

/// Why a line is not well-formed CALM.
enum class Fault : unsigned char {
  kNone,
  kEmpty,             ///< no value where an operand or an item belongs
  kUnknownMnemonic,   ///< a mnemonic, with its size and condition, that CALM does not have
  kOperandCount,      ///< more or fewer operands than the mnemonic takes
  kBadOperand,        ///< an operand of a kind that the mnemonic does not take
  kNotAPort,          ///< a bare address where a register, a memory operand or a port belongs
  kStrayByte,         ///< a byte that has no place where it stands
  kRadixDigit,        ///< a digit that its number's radix does not have
  kNoDigits,          ///< a number's radix with no digit behind it
  kLongConstant,      ///< a quoted text in a value that is not one character
  kOpenQuote,         ///< a quote that is not closed
  kMissingOperator,   ///< a value, or an opening parenthesis, where an operator belongs
  kMissingValue,      ///< an operator or a closing parenthesis where a value belongs
  kTrailingOperator,  ///< a value that ends in an operator
  kUnbalanced,        ///< parentheses that do not pair up
  kSecondBitNumber,   ///< a point in a bit's number
  kBitNotation,       ///< a point that begins no operator, in a value
  kNarrowRegister,    ///< a 4-bit register in an 8-bit instruction
  kWideRegister,      ///< a register pair in a 4-bit instruction
  kValueRange,        ///< an immediate whose value does not fit the instruction's size
  kNotAName,          ///< something other than a name where a list of names belongs
};

/// What reading found: nothing, or the first fault.
struct Reading {
  Fault fault = Fault::kNone;
  int at = 0;          ///< where the fault lies: an offset into the text read
  int operand = -1;    ///< the operand that holds it, from 0, counted over the lines read; -1: none
  int fieldStart = 0;  ///< the field that holds it (the operand, or the mnemonic): offsets
  int fieldEnd = 0;
  char byte = 0;     ///< the byte, for kStrayByte
  int operands = 0;  ///< the operands read, on every line read
  bool ok() const { return fault == Fault::kNone; }
};

/// Reads one line of CALM (without its line end).
Reading readLine(std::string_view line);

/// Reads the lines of text, each ended by CR LF (a last one without), one by one, up to the
/// first that is not well formed.
Reading readLines(std::string_view text);

/// Reads a list of values parted by commas, up to the end or a comment.
Reading readValues(std::string_view text);

/// Reads a list of values parted by commas, each of which may be a bit (address:#bit), up to
/// the end or a comment.
Reading readBitValues(std::string_view text);

/// Reads a list of names parted by commas (as .IMPORT and .EXPORT take them), up to the end or
/// a comment.
Reading readNames(std::string_view text);

}  // namespace kestravo::calm
