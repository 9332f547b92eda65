#pragma once

// The rewriters of the general core, one for each shape of operands: two data operands, IN and
// OUT, counts, bit logic and tests, transfers, the table forms, bank selection, data lists and
// single expressions, and the word list's rule forms.
//
// Tested by: two_operand_test.cpp, transfer_test.cpp, bit_rewriters_test.cpp,
// data_directives_test.cpp; dispatch_test.cpp (every row).

#include <string_view>

#include "general/translator_state.h"

// The rewriters that the mnemonic table calls. Each starts with pos on the first operand.

namespace kestravo::general {

// Two-operand data instructions; they replace the mnemonic themselves.

/// MOV, XCH, ADDS, ADDC, SUBS, SUBC, AND, OR, XOR, SKE.
void rewriteTwoOperand(TranslatorState& st, int sourceLength, std::string_view calmMnemonic,
                       std::string_view calmSuffix, bool allowAutoStep);
/// IN and OUT.
void rewriteInOut(TranslatorState& st, int sourceLength);
/// INCS and DECS.
void rewriteCountSkip(TranslatorState& st, int sourceLength, std::string_view calmMnemonic,
                      std::string_view calmSuffix, std::string_view pairSuffix);

// Bit instructions; they replace the mnemonic themselves.

/// AND1, OR1, XOR1, MOV1.
void rewriteBitLogic(TranslatorState& st, int sourceLength, std::string_view calmMnemonic,
                     bool withBankPrefix);
/// SKT, SKF, SKTCLR, SET1, CLR1.
void rewriteBitTest(TranslatorState& st, int sourceLength, std::string_view calmMnemonic,
                    std::string_view calmSuffix, bool withBankPrefix);

// Transfers and single operands; the mnemonic is already in place, except for SEL.

/// Branch and call targets with their "!" and "$" marks.
void rewriteTransferTarget(TranslatorState& st, std::string_view targetPrefix);
/// EI and DI: an operand becomes an immediate.
void rewriteImmediate(TranslatorState& st);
/// GETI: the operand converted and framed by the two texts.
void rewriteTableOperand(TranslatorState& st, std::string_view leadText, std::string_view tailText);
/// MOVT: the two operands swapped, the table forms converted.
void rewriteTableRead(TranslatorState& st);
/// SEL: bank selection becomes a move into MBS or RBS.
void rewriteBankSelect(TranslatorState& st);

// Data and location directives; the directive is already in place.

/// DB: expression items stay in the statement, strings become .ASCII lines.
void translateDataList(TranslatorState& st);
/// A list of expressions parted by commas, each rewritten in place (blanks do not end them).
void rewriteExpressionList(TranslatorState& st);
/// A list of names parted by commas, NEC's type wrappers (CODE (A, B), and DATA, BIT, NUMBER)
/// dropped, each name written as rewriteExpressionList writes it, joined by "," without
/// blanks, the comment directly behind; a list that is none of these (a wrapper not closed, a
/// quote) is rewritten as rewriteExpressionList does.
void rewriteNameList(TranslatorState& st);
/// A list of values parted by commas, rewritten as rewriteExpressionList does, NEC's bit
/// notation address.bit written address:#bit; @H+ and .@L, forms of bit instructions, stay as
/// written, a doubt.
void rewriteBitValueList(TranslatorState& st);
/// DS and ORG: one expression.
void rewriteSingleExpression(TranslatorState& st);
/// BASE: the radix keyword becomes its CALM base.
void rewriteBaseDirective(TranslatorState& st);

}  // namespace kestravo::general
