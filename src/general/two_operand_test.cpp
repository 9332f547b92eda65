/*
 * Checks two-operand statements, port transfers and counting skips from source line to translated
 * line. Most cases hold three texts: the source, the result with size suffixes, and the result
 * without them. The tables cover the ordinary forms first, then layout, letter case and the choice
 * of size, the stepping operands, and faulty statements, whose expected text includes the marker
 * line of the report.
 */
#include <gtest/gtest.h>

#include "testing/statement_cases.h"

namespace kestravo {
namespace {

// Every mnemonic but XCH has its operands reversed, so MOV A,@HL reads [MBS]+{HL},A while XCH
// A,@HL keeps A in front. @HL and plain memory names get the [MBS]+ lead; @DE, @DL, registers and
// # values do not. The size comes from the register: A gives .4, and XA, HL or DE gives .8.
TEST(TwoOperand, WorkedExamples) {
  expectStatementCases({
      {"|MOV|A,@HL", "|MOVE.4|[MBS]+{HL},A", "|MOVE|[MBS]+{HL},A"},
      {"|MOV|XA,@HL", "|MOVE.8|[MBS]+{HL},XA", "|MOVE|[MBS]+{HL},XA"},
      {"|MOV|@HL,A", "|MOVE.4|A,[MBS]+{HL}", "|MOVE|A,[MBS]+{HL}"},
      {"|MOV|@HL,XA", "|MOVE.8|XA,[MBS]+{HL}", "|MOVE|XA,[MBS]+{HL}"},
      {"|MOV|A,@DE", "|MOVE.4|{DE},A", "|MOVE|{DE},A"},
      {"|MOV|A,@DL", "|MOVE.4|{DL},A", "|MOVE|{DL},A"},
      {"|MOV|A,#5", "|MOVE.4|#5,A", "|MOVE|#5,A"},
      {"|MOV|A,#0FH", "|MOVE.4|#16'F,A", "|MOVE|#16'F,A"},
      {"|MOV|XA,#12H", "|MOVE.8|#16'12,XA", "|MOVE|#16'12,XA"},
      {"|MOV|HL,#TABLE", "|MOVE.8|#TABLE,HL", "|MOVE|#TABLE,HL"},
      {"|MOV|A,MEM1", "|MOVE.4|[MBS]+MEM1,A", "|MOVE|[MBS]+MEM1,A"},
      {"|MOV|MEM1,XA", "|MOVE.8|XA,[MBS]+MEM1", "|MOVE|XA,[MBS]+MEM1"},
      {"|MOV|A,B", "|MOVE.4|B,A", "|MOVE|B,A"},
      {"|MOV|XA,HL'", "|MOVE.8|HL',XA", "|MOVE|HL',XA"},
      {"|MOV|DE,XA", "|MOVE.8|XA,DE", "|MOVE|XA,DE"},
      {"|MOV|A,@HL+", "|MOVESKIP.4,LEQ0|[MBS]+{HL+},A", "|MOVESKIP,LEQ0|[MBS]+{HL+},A"},
      {"|MOV|A,@HL-", "|MOVESKIP.4,LEQ15|[MBS]+{HL-},A", "|MOVESKIP,LEQ15|[MBS]+{HL-},A"},
      {"|XCH|A,@HL", "|EX.4|A,[MBS]+{HL}", "|EX|A,[MBS]+{HL}"},
      {"|XCH|A,@HL+", "|EXSKIP.4,LEQ0|A,[MBS]+{HL+}", "|EXSKIP,LEQ0|A,[MBS]+{HL+}"},
      {"|XCH|A,@HL-", "|EXSKIP.4,LEQ15|A,[MBS]+{HL-}", "|EXSKIP,LEQ15|A,[MBS]+{HL-}"},
      {"|XCH|XA,BC'", "|EX.8|XA,BC'", "|EX|XA,BC'"},
      {"|XCH|A,@DE", "|EX.4|A,{DE}", "|EX|A,{DE}"},
      {"|XCH|A,MEM1", "|EX.4|A,[MBS]+MEM1", "|EX|A,[MBS]+MEM1"},
      {"|ADDS|A,#1", "|ADDSKIP.4,CS|#1,A", "|ADDSKIP,CS|#1,A"},
      {"|ADDS|XA,#12H", "|ADDSKIP.8,CS|#16'12,XA", "|ADDSKIP,CS|#16'12,XA"},
      {"|ADDC|A,@HL", "|ADDC.4|[MBS]+{HL},A", "|ADDC|[MBS]+{HL},A"},
      {"|SUBS|A,@HL", "|SUBSKIP.4,CS|[MBS]+{HL},A", "|SUBSKIP,CS|[MBS]+{HL},A"},
      {"|SUBC|A,@HL", "|SUBC.4|[MBS]+{HL},A", "|SUBC|[MBS]+{HL},A"},
      {"|AND|A,#0CH", "|AND.4|#16'C,A", "|AND|#16'C,A"},
      {"|OR|A,@HL", "|OR.4|[MBS]+{HL},A", "|OR|[MBS]+{HL},A"},
      {"|XOR|A,#0FH", "|XOR.4|#16'F,A", "|XOR|#16'F,A"},
      {"|SKE|A,#5", "|COMPSKIP.4,EQ|#5,A", "|COMPSKIP,EQ|#5,A"},
      {"|SKE|A,@HL", "|COMPSKIP.4,EQ|[MBS]+{HL},A", "|COMPSKIP,EQ|[MBS]+{HL},A"},
      {"|SKE|XA,HL", "|COMPSKIP.8,EQ|HL,XA", "|COMPSKIP,EQ|HL,XA"},
  });
}

TEST(TwoOperand, LayoutCaseAndSize) {
  expectStatementCases({
      {"LOOP:|MOV|A,@HL", "LOOP:|MOVE.4|[MBS]+{HL},A", "LOOP:|MOVE|[MBS]+{HL},A"},
      {"|MOV|A , @HL|;comment", "|MOVE.4|[MBS]+{HL},A|;comment", "|MOVE|[MBS]+{HL},A|;comment"},
      {"L: MOV A,B ; c", "L: MOVE.4 B,A ; c", "L: MOVE B,A ; c"},
      {"|mov|a,@hl", "|MOVE.4|[MBS]+{HL},A", "|MOVE|[MBS]+{HL},A"},
      {"|MOV|XA,A", "|MOVE.4|A,XA", "|MOVE|A,XA"},
      {"|XCH|A,XA", "|EX.8|A,XA", "|EX|A,XA"},
      {"|MOV|@HL+,A", "|MOVE.4|A,[MBS]+@HL+", "|MOVE|A,[MBS]+@HL+"},
      {"|ADDC|A,@HL+", "|ADDC.4|[MBS]+@HL+,A", "|ADDC|[MBS]+@HL+,A"},
      {"|MOV|A,#'a'", "|MOVE.4|#\"a\",A", "|MOVE|#\"a\",A"},
  });
}

// The auto-step forms @HL+ and @HL- become skips only for MOV and XCH, as either operand and
// with either register; for every other two-operand mnemonic they stay a plain memory operand.
TEST(TwoOperand, AutoStepOnlyForMoveAndExchange) {
  // A step is recognised in the second operand only. As the first operand, @HL- goes through the
  // ordinary conversion and keeps its @, as in [MBS]+@HL-, and the mnemonic stays MOVE or EX
  // without SKIP. The size still follows the register, so XA gives MOVESKIP.8,LEQ15.
  expectStatementCases({
      {"|MOV|XA,@HL-", "|MOVESKIP.8,LEQ15|[MBS]+{HL-},XA", "|MOVESKIP,LEQ15|[MBS]+{HL-},XA"},
      {"|XCH|XA,@HL+", "|EXSKIP.8,LEQ0|XA,[MBS]+{HL+}", "|EXSKIP,LEQ0|XA,[MBS]+{HL+}"},
      {"|MOV|@HL-,A", "|MOVE.4|A,[MBS]+@HL-", "|MOVE|A,[MBS]+@HL-"},
      {"|XCH|@HL+,A", "|EX.4|[MBS]+@HL+,A", "|EX|[MBS]+@HL+,A"},
      {"|AND|A,@HL+", "|AND.4|[MBS]+@HL+,A", "|AND|[MBS]+@HL+,A"},
      {"|AND|A,@HL-", "|AND.4|[MBS]+@HL-,A", "|AND|[MBS]+@HL-,A"},
      {"|OR|A,@HL+", "|OR.4|[MBS]+@HL+,A", "|OR|[MBS]+@HL+,A"},
      {"|XOR|A,@HL-", "|XOR.4|[MBS]+@HL-,A", "|XOR|[MBS]+@HL-,A"},
      {"|ADDS|A,@HL+", "|ADDSKIP.4,CS|[MBS]+@HL+,A", "|ADDSKIP,CS|[MBS]+@HL+,A"},
      {"|SUBS|A,@HL-", "|SUBSKIP.4,CS|[MBS]+@HL-,A", "|SUBSKIP,CS|[MBS]+@HL-,A"},
      {"|ADDC|A,@HL-", "|ADDC.4|[MBS]+@HL-,A", "|ADDC|[MBS]+@HL-,A"},
      {"|SUBC|A,@HL+", "|SUBC.4|[MBS]+@HL+,A", "|SUBC|[MBS]+@HL+,A"},
      {"|SKE|A,@HL+", "|COMPSKIP.4,EQ|[MBS]+@HL+,A", "|COMPSKIP,EQ|[MBS]+@HL+,A"},
  });
}

// A fault is reported, yet the statement is still translated as far as it goes. An empty operand
// becomes a bare [MBS]+, and A B without a comma is still read as two operands. Text behind the
// second operand stays in the line, such as ,B or the + 4 that a blank cut off.
TEST(TwoOperand, Faults) {
  // The two reports measure their column on different texts. For 42 the marker fits the source,
  // with three columns for MOV in both results. For 46 it fits the rewritten statement:
  // [MBS]+{HL},A takes 12 columns, so the marker stands under the comma behind it, and it moves
  // left by two when .4 is dropped.
  expectStatementCases({
      {"|MOV|A", "|MOVE.4|[MBS]+,A\n|   | ^ 42", "|MOVE|[MBS]+,A\n|   | ^ 42"},
      {"|MOV|,A", "|MOVE.4|A,[MBS]+", "|MOVE|A,[MBS]+"},
      {"|MOV|A,@HL,B", "|MOVE.4|[MBS]+{HL},A,B\n|      |            ^ 46",
       "|MOVE|[MBS]+{HL},A,B\n|    |            ^ 46"},
      {"|MOV|A,#3 + 4", "|MOVE.4|#3,A + 4\n|      |     ^ 46", "|MOVE|#3,A + 4\n|    |     ^ 46"},
      {"|MOV|A B", "|MOVE.4|B,A\n|   |  ^ 42", "|MOVE|B,A\n|   |  ^ 42"},
  });
}

// The comma is looked for before the fields are replaced, so the console must still show MOV and
// not MOVE.4. A change that renames the mnemonic earlier would alter this text.
TEST(TwoOperand, MissingCommaIsReportedOnTheSourceStatement) {
  const PassOutput r = translateText(tabs("|MOV|A\r\n"));
  EXPECT_EQ(r.console, tabs("|MOV|A\r\n|   | ^ 42\r\n"));
  // The output holds the final statement, the marker follows the statement as reported.
  EXPECT_EQ(r.file, tabs("|MOVE.4|[MBS]+,A\r\n|   | ^ 42\r\n"));
}

// Only operands that begin with PORT get the lead [MBS]+O_, even PORT without a number; PT3 and
// 0FH pass through unchanged, since no expression is rewritten here. Only XA exactly gives .8, so
// XA' stays at .4. With the second operand missing, the result begins with the comma.
TEST(InOut, WorkedExamples) {
  expectStatementCases({
      {"|IN|A,PORT0", "|MOVE.4|[MBS]+O_PORT0,A", "|MOVE|[MBS]+O_PORT0,A"},
      {"|IN|XA,PORT4", "|MOVE.8|[MBS]+O_PORT4,XA", "|MOVE|[MBS]+O_PORT4,XA"},
      {"|OUT|PORT3,A", "|MOVE.4|A,[MBS]+O_PORT3", "|MOVE|A,[MBS]+O_PORT3"},
      {"|OUT|PORT3,XA", "|MOVE.8|XA,[MBS]+O_PORT3", "|MOVE|XA,[MBS]+O_PORT3"},
      {"|OUT|PORTA,A", "|MOVE.4|A,[MBS]+O_PORTA", "|MOVE|A,[MBS]+O_PORTA"},
      {"|IN|A,PT3", "|MOVE.4|PT3,A", "|MOVE|PT3,A"},
      {"|IN|A,0FH", "|MOVE.4|0FH,A", "|MOVE|0FH,A"},
      {"|OUT|PORT,XA'", "|MOVE.4|XA',[MBS]+O_PORT", "|MOVE|XA',[MBS]+O_PORT"},
      {"|in|a,port3 ; read", "|MOVE.4|[MBS]+O_PORT3,A ; read", "|MOVE|[MBS]+O_PORT3,A ; read"},
      {"|IN|A", "|MOVE.4|,A\n|  | ^ 42", "|MOVE|,A\n|  | ^ 42"},
  });
}

// INCS takes the condition 0 for either size, while DECS takes 15 for four bits and 255 for eight,
// the largest value each size holds. Register pairs, also with a prime as in HL', select the wider
// form. Unlike in the two-operand statements, @DE counts as plain memory here and becomes
// [MBS]+@DE.
TEST(CountSkip, WorkedExamples) {
  // INCS without an operand still gets the [MBS]+ lead. With no separator behind the mnemonic, the
  // lead follows the condition directly, as in INCSKIP.4,0[MBS]+. In the last case the second
  // operand C is left standing and reported at its comma.
  expectStatementCases({
      {"|INCS|B", "|INCSKIP.4,0|B", "|INCSKIP,0|B"},
      {"|INCS|HL", "|INCSKIP.8,0|HL", "|INCSKIP,0|HL"},
      {"|INCS|XA'", "|INCSKIP.8,0|XA'", "|INCSKIP,0|XA'"},
      {"|INCS|@HL", "|INCSKIP.4,0|[MBS]+{HL}", "|INCSKIP,0|[MBS]+{HL}"},
      {"|INCS|MEM1", "|INCSKIP.4,0|[MBS]+MEM1", "|INCSKIP,0|[MBS]+MEM1"},
      {"|INCS|20H", "|INCSKIP.4,0|[MBS]+16'20", "|INCSKIP,0|[MBS]+16'20"},
      {"|INCS|@DE", "|INCSKIP.4,0|[MBS]+@DE", "|INCSKIP,0|[MBS]+@DE"},
      {"|DECS|B", "|DECSKIP.4,15|B", "|DECSKIP,15|B"},
      {"|DECS|DE", "|DECSKIP.8,255|DE", "|DECSKIP,255|DE"},
      {"|DECS|HL'", "|DECSKIP.8,255|HL'", "|DECSKIP,255|HL'"},
      {"|DECS|@HL", "|DECSKIP.4,15|[MBS]+{HL}", "|DECSKIP,15|[MBS]+{HL}"},
      {"|DECS|COUNT", "|DECSKIP.4,15|[MBS]+COUNT", "|DECSKIP,15|[MBS]+COUNT"},
      {"|INCS", "|INCSKIP.4,0[MBS]+", "|INCSKIP,0[MBS]+"},
      {"|INCS|", "|INCSKIP.4,0|[MBS]+", "|INCSKIP,0|[MBS]+"},
      {"|INCS|B,C", "|INCSKIP.4,0|B,C\n|           | ^ 46", "|INCSKIP,0|B,C\n|         | ^ 46"},
  });
}

}  // namespace
}  // namespace kestravo
