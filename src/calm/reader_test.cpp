/*
 * Pins which CALM texts the reader accepts and, for those it refuses, the fault, its column, the
 * operand and the field. A case for a single line is written with bars for TABs, goes through
 * readLineOf to readLine, and the Reading is flattened into a short text that is compared with
 * "ok" or with what fault() builds. The tests of several lines and of lists call their readers
 * directly and flatten the result the same way. Both text builders must keep one format, since the
 * comparison is by whole string.
 */
#include "calm/reader.h"

#include <gtest/gtest.h>

#include <string>

namespace kestravo::calm {
namespace {

/// "|" stands for a TAB.
std::string tabs(std::string_view text) {
  // The replacement is byte for byte, so a bar counts as one column and the expected columns can
  // be read off the case as written. In "|MOVE.3|A,B" the mnemonic is at column 2. A case cannot
  // hold a literal bar.
  std::string s(text);
  for (char& c : s)
    if (c == '|') c = '\t';
  return s;
}

/// What reading a line found, as one text: "ok", or "CAUSE@COLUMN op OPERAND [FIELD]".
std::string readingOf(std::string_view line, const Reading& r) {
  // A clean reading is reduced to one word, which drops its operand count; tests that care about
  // the count look at Reading::operands themselves.
  if (r.ok()) return "ok";
  // The fault is printed as its enumerator's number and the offset becomes a column from 1, while
  // the operand stays counted from 0, with -1 for a fault in the mnemonic. The field is cut from
  // the text by its offsets, so the line passed here must be the very text that was read. An empty
  // field is valid, even at the line's end: "MOVE.4 A" lacks its second operand and gives column
  // 9, operand 1 and "[]".
  return std::to_string(static_cast<int>(r.fault)) + "@" + std::to_string(r.at + 1) + " op " +
         std::to_string(r.operand) + " [" +
         std::string(
             line.substr(static_cast<size_t>(r.fieldStart), static_cast<size_t>(r.fieldEnd - r.fieldStart))) +
         "]";
}

std::string readLineOf(std::string_view text) {
  // The converted line goes both to the reader and to readingOf, because a Reading holds offsets
  // and no text of its own.
  const std::string line = tabs(text);
  return readingOf(line, readLine(line));
}

// Builds the expected text in the format of readingOf. The column is already counted from 1 here,
// so nothing is added to it, and f is printed as a number, so a failure message shows the
// enumerator's position in Fault. The byte that a Reading keeps for kStrayByte is in neither text.
std::string fault(Fault f, int column, int operand, std::string_view field) {
  return std::to_string(static_cast<int>(f)) + "@" + std::to_string(column) + " op " +
         std::to_string(operand) + " [" + std::string(field) + "]";
}

// Every form of statement that the translation writes reads as CALM: each mnemonic with and
// without its data size, every kind of operand, labels, definitions, data lists and strings,
// comments and the blanks between fields.
TEST(CalmReader, EveryFormTheTranslationWrites) {
  // Several of these lines fit only a later form of their mnemonic. "MOVE.4 #3,MBS" fails the form
  // for data at MBS and passes the one for bank registers; "OR 16'FB0:#2,C" without a size fails
  // as data and passes as bits, where C is the carry. Others hold the borders of strings and
  // comments: the ";" in "ab;c" ends nothing, and a string in .ASCII may be empty, though a quoted
  // text in a value must be one character. Blank lines, labels alone and comments alone are well
  // formed too.
  const char* const lines[] = {
      // Two data operands, every kind, with and without sizes.
      "|MOVE.4|[MBS]+{HL},A",
      "|MOVE|[MBS]+{HL},A",
      "|MOVE.8|[MBS]+{HL},XA",
      "|MOVE.4|A,[MBS]+{HL}",
      "|MOVE.4|{DE},A",
      "|MOVE.4|{DL},A",
      "|MOVE.4|#5,A",
      "|MOVE.4|#16'F,A",
      "|MOVE.8|#16'12,XA",
      "|MOVE.8|#TABLE,HL",
      "|MOVE.4|[MBS]+MEM1,A",
      "|MOVE.8|XA,[MBS]+MEM1",
      "|MOVE.4|B,A",
      "|MOVE.8|HL',XA",
      "|MOVE.8|XA,DE",
      "|MOVESKIP.4,LEQ0|[MBS]+{HL+},A",
      "|MOVESKIP,LEQ15|[MBS]+{HL-},A",
      "|EX.4|A,[MBS]+{HL}",
      "|EXSKIP.4,LEQ0|A,[MBS]+{HL+}",
      "|EXSKIP,LEQ15|A,[MBS]+{HL-}",
      "|EX.8|XA,BC'",
      "|EX|A,{DE}",
      "|ADDSKIP.4,CS|#1,A",
      "|ADDSKIP,CS|#16'12,XA",
      "|ADDC.4|[MBS]+{HL},A",
      "|SUBSKIP.4,CS|[MBS]+{HL},A",
      "|SUBC|[MBS]+{HL},A",
      "|AND.4|#16'C,A",
      "|OR.4|[MBS]+{HL},A",
      "|XOR|#16'F,A",
      "|COMPSKIP.4,EQ|#5,A",
      "|COMPSKIP,EQ|HL,XA",
      "|COMPSKIP.4,EQ|#6,[MBS]+{HL}",
      // Ports, tables, banks.
      "|MOVE.4|[MBS]+O_PORT0,A",
      "|MOVE.8|XA,[MBS]+O_PORT3",
      "|MOVE|A,[MBS]+O_PORTA",
      "|MOVE.8|[PCmsb]+{DE},XA",
      "|MOVE|[PCmsb]+{XA},XA",
      "|MOVE.4|#3,MBS",
      "|MOVE.2|#1,RBS",
      "|MOVE|#15,MBS",
      // Counting, bits and the carry.
      "|INCSKIP.4,0|B",
      "|INCSKIP.8,0|HL",
      "|INCSKIP,0|XA'",
      "|INCSKIP.4,0|[MBS]+{HL}",
      "|INCSKIP.4,0|[MBS]+16'20",
      "|DECSKIP.4,15|B",
      "|DECSKIP.8,255|DE",
      "|DECSKIP,255|HL'",
      "|AND.1|16'FB0:#2,C",
      "|OR|16'FB0:#2,C",
      "|MOVE.1|C,16'FB0:#2",
      "|MOVE|C,16'FB0:#2",
      "|AND.1|16'FC0:L,C",
      "|OR.1|[MBS]+{H}*16+16'D:#1,C",
      "|XOR.1|[MBS]+{H}*16+FLAG:#1,C",
      "|AND.1|FLAGS:#3,C",
      "|MOVE.1|C,C",
      "|AND.1|FLAG1,C ; c",
      "|TESTSKIP.4,BS|[MBS]+16'FB0:#2",
      "|TESTSKIP,BC|[MBS]+16'FB0:#2",
      "|TCLRSKIP.4,BS|[MBS]+16'FB0:#2",
      "|SET.4|[MBS]+LAB:#1",
      "|CLR|16'FC0:L",
      "|SET.4|[MBS]+{H}*16+16'D:#1",
      "|TESTSKIP.4,BS|FLAG1",
      "|TESTSKIP.4,BS|F1",
      "|SKIP,CS|",
      "|SETC|",
      "|CLRC|",
      "|SETC||; carry",
      "|NOTC ",
      "NOTC  ; carry",
      "|NOTC",
      // Transfers and single operands.
      "JUMP 14^LOOP",
      "JUMP R5^LOOP",
      "JUMP LOOP",
      "JUMP [PCmsb]+{DE}",
      "JUMP [PCmsb]+{XA}",
      "JUMP 15^LOOP",
      "JUMP !LOOP",
      "CALL 14^SUB",
      "CALL SUB",
      "CALL 11^SUB",
      "GETIJUMP LAB",
      "GETICALL SUB",
      "GETICALL R5^X",
      "JUMP 14^16'100",
      "JUMP 14^APC+2",
      "JUMP 14^PCDE",
      "JUMP PCDE+1",
      "call 14^SUB",
      "ION",
      "ION #IEBT",
      "IOFF #16'F",
      "ION ; enable",
      "GETI 16'A",
      "geti LAB",
      "NOT.4 A",
      "NOT a",
      "RRC.4 A",
      "POP.8 HL",
      "PUSH BC",
      "PUSH.8 bs",
      "POP.8 hl",
      "SLEEP",
      "RETSKIP",
      "RET",
      "RETI",
      "STOP",
      "NOP",
      "nop",
      "start:|SLEEP",
      // Data and location directives.
      "|.DATA.8|1,2,3",
      "|.DATA.8|16'F,10",
      "|.DATA.8|1, 2,3",
      "|.ASCII|\"HELLO\"",
      "|.8|0",
      "|.8|2,3; comment",
      "MSG:|.DATA.8|1",
      "|.DATA.8|\"A\",\"B\"",
      "|.ASCII|\"SAY \"\"HI\"\"\"",
      "|.ASCII|\"ab;c\"",
      ".DATA.8 1",
      "|.8|( 16'1234) .AND. 16'FF",
      "|.ASCII|\"\"",
      "|.ASCII|\"IT'S\"",
      "|.DATA.8|\"'\",\"\"\"\"",
      "|; greeting",
      "MSG:",
      "  MSG:",
      ".BLK.8 4",
      ".BLK.8 16'10",
      ".BLK.8 2*3",
      ".BLK.8 4 ; four",
      ".LOC 16'100",
      ".LOC 0",
      ".LOC LAB+1",
      ".END",
      ".END START",
      ".END start ; c",
      "; PUBLIC A,B,C",
      "LAB: ; PUBLIC X",
      ".BASE 10'16",
      ".BASE 10'2",
      ".BASE XYZ",
      ".BASE",
      // Definitions and segments.
      "X|=|16'FF",
      "X = 1 + 2; c",
      "V == V+1",
      "X = ( LABEL) .SR. 8",
      "X = ((TABLE+1)) .SR. 8",
      "X = ( X) .AND. 16'FF",
      "X = A .SL. 2",
      "X = .NOT. X",
      "X = A .XOR. B",
      "X = -1",
      "X = 2'101+8'17-10'9*16'1F/3",
      "X = 16'F-\"\"\"\"",
      "V = X_?AND .OR. X_OR",
      "Q? = APC",
      "CODE: .APC 0 ; CSEG",
      "CODE:|.APC 0 ; CSEG|16'100",
      "|.LOC|16'100",
      "DATA: .APC 1 ; DSEG",
      "X = \" \"",
      "X = \";\"",
      "X = (1)",
      "X = -(-1)",
      "X = 16'ff",
      // Comments, labels and nothing.
      "",
      "; only a comment",
      "LOOP:",
      "L1: NOP ; n",
      "LOOP:|MOVE.4|[MBS]+{HL},A",
      "L:MOVE.4 B,A",
  };
  // EXPECT_EQ does not stop the test and the line is streamed into the message, so one run reports
  // each failing case by its text.
  for (const char* line : lines) EXPECT_EQ(readLineOf(line), "ok") << line;
}

// The statements of a third party's source, as the translation writes them.
TEST(CalmReader, TheSamplesStatementsAsWritten) {
  // C is both a register and the carry, and the size decides: "COMPSKIP.4,EQ A,C" compares
  // registers, "MOVE.1 16'FE4:L,C" moves a bit. MBE in "SET.4 MBE" is no register's name, so it
  // reads as a bare value that may name a bit. Runs of blanks, and blanks mixed with TABs, part
  // the fields just as one TAB does.
  const char* const lines[] = {
      "|CLR.4|[MBS]+16'40:#2",
      "|INCSKIP.4,0|D",
      "|JUMP|R5^PC+5",
      "|MOVE.8|BC',XA",
      "|NOTC|",
      "|SET.4|BIT1",
      "|TESTSKIP.4,BC |[MBS]+16'40:#2",
      "ADDC.8|BC,XA",
      "ADDSKIP.8,CS|HL',XA",
      "ADDSKIP.8,CS|XA',XA",
      "ADDSKIP.8,CS|XA,DE",
      "AND.1|16'FF2:#3,C",
      "CALL|11^16'200",
      "CALL|16'200",
      "CLR.4    BIT4",
      "COMPSKIP.4,EQ|A,C",
      "COMPSKIP.8,EQ|XA,[MBS]+{HL}",
      "DECSKIP.8,255|DE'",
      "EX.4|[MBS]+16'12,A",
      "EX.8|XA,[MBS]+16'34",
      "IOFF|#IEW",
      "ION|#IEKS",
      "JUMP|14^PC+16'2000",
      "JUMP|PC-5",
      "JUMP|R5^PC-5",
      "MOVE.1|16'FE4:L,C",
      "MOVE.1|C,16'FF4:#1",
      "MOVE.1|C,[MBS]+{H}*16+13:#3",
      "MOVE.2|#2,RBS",
      "MOVE.4|#10,MBS",
      "MOVE.4|C,A",
      "MOVE.4     #4,MBS",
      "MOVE.8|#16'55,DE",
      "MOVE.8|XA,[MBS]+O_PORT7",
      "MOVE.8|[PCmsb]+{XA},XA",
      "NOT.4|a",
      "POP.8|bc",
      "POP.8|bs",
      "PUSH.8|bs",
      "PUSH.8|hl",
      "RRC.4|a",
      "SET.4|MBE",
      "SKIP,CS |",
      "TCLRSKIP.4,BS|[MBS]+16'FF2:#3",
      "call|14^16'2000",
      "geti|15",
      "ret",
      "reti",
  };
  for (const char* line : lines) EXPECT_EQ(readLineOf(line), "ok") << line;
}

// Each class of wrong CALM is found with its cause, its place and its field.
TEST(CalmReader, FaultsAndTheirCauses) {
  // When no form fits, the fault reported is that of the form read furthest, and on a tie that of
  // the earlier form. For "MOVE.4 A" the data form gets to the missing operand at column 9, while
  // the bank form already fails at column 8, so kOperandCount wins. For "MOVE.4 PT3,A" both fail
  // at column 8 and the data form's kNotAPort stands. Changing the order of a mnemonic's forms can
  // therefore change these expectations.
  const struct {
    // The line in bar notation. In the first case the doubled quote keeps the string open, so the
    // comma does not part the operands and the field runs on to the line's end.
    const char* line;
    // Holds what fault() returns. For kUnknownMnemonic the operand is -1 and the field runs to the
    // next blank or ";", so it covers size and condition: "NOT.8" is reported whole because no
    // form of NOT takes .8.
    std::string reading;
  } cases[] = {
      // A quoted text of more than one character, or not closed.
      {"MOVE.8 #\"A\"\",XA", fault(Fault::kLongConstant, 9, 0, "#\"A\"\",XA")},
      {"MOVE.4 #\"AB\",A", fault(Fault::kLongConstant, 9, 0, "#\"AB\"")},
      {"X = \"\"", fault(Fault::kLongConstant, 5, 0, "\"\"")},
      {"X = H\"", fault(Fault::kOpenQuote, 6, 0, "H\"")},
      {"INCSKIP.4,0 [MBS]+BITCNT\"", fault(Fault::kOpenQuote, 25, 0, "[MBS]+BITCNT\"")},
      {"|.ASCII|\"AB", fault(Fault::kOpenQuote, 9, 0, "\"AB")},
      {"|.ASCII|\"AB\"C", fault(Fault::kStrayByte, 13, 0, "\"AB\"C")},
      // Digits that the radix does not have; a radix without digits.
      {"X = 8'129", fault(Fault::kRadixDigit, 9, 0, "8'129")},
      {"MOVE.4 [MBS]+16'1G,A", fault(Fault::kRadixDigit, 18, 0, "[MBS]+16'1G")},
      {"|.DATA.8|2B", fault(Fault::kRadixDigit, 11, 0, "2B")},
      {"MOVE.8 #1G0H,XA", fault(Fault::kRadixDigit, 10, 0, "#1G0H")},
      {"ADDSKIP.4,CS #8'1H,A", fault(Fault::kRadixDigit, 18, 0, "#8'1H")},
      {"X = 2'102", fault(Fault::kRadixDigit, 9, 0, "2'102")},
      {"X = 3'1", fault(Fault::kRadixDigit, 5, 0, "3'1")},
      {"MOVE.4 #10',MBS", fault(Fault::kNoDigits, 11, 0, "#10'")},
      // A mnemonic that CALM does not have, with its size and condition.
      {"|TESTSKIPC", fault(Fault::kUnknownMnemonic, 2, -1, "TESTSKIPC")},
      {"|TCLRSKIPC|; c", fault(Fault::kUnknownMnemonic, 2, -1, "TCLRSKIPC")},
      {"JUMP\"", fault(Fault::kUnknownMnemonic, 1, -1, "JUMP\"")},
      {"|MOVE.3|A,B", fault(Fault::kUnknownMnemonic, 2, -1, "MOVE.3")},
      {"|COMPSKIP.4|A,B", fault(Fault::kUnknownMnemonic, 2, -1, "COMPSKIP.4")},
      {"|MOVE.4,EQ|A,B", fault(Fault::kUnknownMnemonic, 2, -1, "MOVE.4,EQ")},
      {"|INCSKIP.4,0[MBS]+", fault(Fault::kUnknownMnemonic, 2, -1, "INCSKIP.4,0[MBS]+")},
      {"|NOT.8|A", fault(Fault::kUnknownMnemonic, 2, -1, "NOT.8")},
      // A bare address where a register, memory or a port belongs.
      {"MOVE.4 0FH,A", fault(Fault::kNotAPort, 8, 0, "0FH")},
      {"MOVE.4 PT3,A", fault(Fault::kNotAPort, 8, 0, "PT3")},
      {"MOVE PT3,A", fault(Fault::kNotAPort, 6, 0, "PT3")},
      {"MOVE.4 $XA,[MBS]+O_PORT15", fault(Fault::kNotAPort, 8, 0, "$XA")},
      {"MOVE.8 LAB,XA", fault(Fault::kNotAPort, 8, 0, "LAB")},
      // A second bit number; a point where no bit belongs; a colon that begins no bit.
      {"SET.4 [MBS]+16'FB0:#2.3", fault(Fault::kSecondBitNumber, 22, 0, "[MBS]+16'FB0:#2.3")},
      {"X = 16'FF5.3", fault(Fault::kBitNotation, 11, 0, "16'FF5.3")},
      {"SET.4 FL:AG1", fault(Fault::kStrayByte, 9, 0, "FL:AG1")},
      // Operators and values.
      {"|.LOC|AT 16'100", fault(Fault::kMissingOperator, 10, 0, "AT 16'100")},
      {".IMPORT CODE(SCAN)", fault(Fault::kUnknownMnemonic, 1, -1, ".IMPORT")},
      {"X = A EQ B", fault(Fault::kMissingOperator, 7, 0, "A EQ B")},
      {"X = (1)(2)", fault(Fault::kMissingOperator, 8, 0, "(1)(2)")},
      {"X = 1 .NOT. 2", fault(Fault::kMissingOperator, 7, 0, "1 .NOT. 2")},
      {"X = 1*/2", fault(Fault::kMissingValue, 7, 0, "1*/2")},
      {"X = ()", fault(Fault::kMissingValue, 6, 0, "()")},
      {"X = 1 .AND.", fault(Fault::kTrailingOperator, 7, 0, "1 .AND.")},
      {"X = 1+ ; c", fault(Fault::kTrailingOperator, 6, 0, "1+")},
      {"X = 1+(2", fault(Fault::kUnbalanced, 7, 0, "1+(2")},
      {"X = 1)", fault(Fault::kUnbalanced, 6, 0, "1)")},
      // Bytes with no place, empty operands, operands of the wrong kind or number.
      {"TESTSKIP.4,BS FLAG1]", fault(Fault::kStrayByte, 20, 0, "FLAG1]")},
      {"MOVE.4 [MBS]+@DE,A", fault(Fault::kStrayByte, 14, 0, "[MBS]+@DE")},
      {"|.DATA.8|1,,2", fault(Fault::kEmpty, 12, 1, "")},
      {"X =", fault(Fault::kEmpty, 4, 0, "")},
      {"PUSH.8 A", fault(Fault::kBadOperand, 8, 0, "A")},
      {"NOT.4 XA", fault(Fault::kBadOperand, 7, 0, "XA")},
      {"INCSKIP.4,0 #5", fault(Fault::kBadOperand, 13, 0, "#5")},
      {"MOVE.1 16'FB0:#2,16'FB0:#3", fault(Fault::kBadOperand, 8, 0, "16'FB0:#2")},
      {"|.ASCII|X", fault(Fault::kBadOperand, 9, 0, "X")},
      {"MOVE.4 A", fault(Fault::kOperandCount, 9, 1, "")},
      {"POP.8", fault(Fault::kOperandCount, 6, 0, "")},
      {"SETC X", fault(Fault::kOperandCount, 6, 0, "X")},
      {"X = 1,2", fault(Fault::kOperandCount, 7, 1, "2")},
  };
  // A missing carry shows only after the operands are read and is charged to the first one: in
  // "MOVE.1 16'FB0:#2,16'FB0:#3" both are valid bits, yet the result is kBadOperand at column 8.
  for (const auto& c : cases) EXPECT_EQ(readLineOf(c.line), c.reading) << c.line;
}

// Registers, pairs and immediates against the size written, or without one, the size of the
// first register: what fits, and each kind that does not, found at its operand.
TEST(CalmReader, WidthsAgainstTheSize) {
  // The limits are -2^(n-1) to 2^n-1: -8 to 15 for .4, -128 to 255 for .8, and up to 3 for .2.
  // "#2+3*4" fits .4 only if the product comes first (14, not 20), and "#10'15-16+16" only if read
  // from the left (15, not -17). "#NAME+100" passes because a name leaves the value unknown.
  // Addresses, data lists, assignments, and the operands of ION and GETI are not measured.
  const char* const fitting[] = {
      "MOVE.4 #15,A",
      "MOVE.4 #-8,A",
      "MOVE.8 #255,XA",
      "MOVE.8 #-128,XA",
      "MOVE.8 #16'FF,HL",
      "MOVE.4 #16'F,[MBS]+{HL}",
      "MOVE.2 #3,RBS",
      "MOVE.4 #15,MBS",
      "MOVE #15,A",
      "MOVE #255,XA",
      "MOVE #2'11111111,HL'",
      "MOVE.8 #\"\"\"\",[MBS]+X",
      "MOVE.4 #(16'1234) .AND. 16'F,A",
      "MOVE.4 #NAME+100,A",
      "MOVE.8 #TABLE .SR. 8,XA",
      "MOVE.4 #2+3*4,A",
      "MOVE.4 #10'15-16+16,A",
      "MOVE.4 #.NOT. 0,A",
      "MOVE.4 [MBS]+16'FFF,A",
      "COMPSKIP.4,EQ A,C",
      "EX.8 XA,BC'",
      "MOVE.4 A,B",
      "INCSKIP.8,0 HL",
      "MOVE.8 [PCmsb]+{XA},XA",
      "MOVE [PCmsb]+{DE},XA",
      "PUSH.8 BS",
      "ION #16'FF",
      "|.DATA.8|300,-200",
      "|.8|16'1234",
      "X = 16'FFFF",
      "GETI 200",
  };
  for (const char* line : fitting) EXPECT_EQ(readLineOf(line), "ok") << line;
  // Widths are checked once a form fits, so these lines are well formed apart from their sizes.
  // Without a written size the first register or pair sets it: "EX A,XA" is a 4-bit instruction,
  // so XA is too wide, while "MOVE HL,A" is an 8-bit one, so A is too narrow.
  const struct {
    const char* line;
    // For kValueRange the column is that of the "#", not of a digit, since the whole value is at
    // fault: "#1 .SL. 4" computes to 16, one more than .4 holds. The very long numbers lie beyond
    // 64 bits and must be refused, not wrapped into a value that fits.
    std::string reading;
  } cases[] = {
      {"MOVE.8 HL,A", fault(Fault::kNarrowRegister, 11, 1, "A")},
      {"MOVE.8 [PCmsb]+{XA},A", fault(Fault::kNarrowRegister, 21, 1, "A")},
      {"EX.8 A,XA", fault(Fault::kNarrowRegister, 6, 0, "A")},
      {"MOVE HL,A", fault(Fault::kNarrowRegister, 9, 1, "A")},
      {"MOVE.4 A,XA", fault(Fault::kWideRegister, 10, 1, "XA")},
      {"MOVE.4 XA',[MBS]+O_PORT", fault(Fault::kWideRegister, 8, 0, "XA'")},
      {"EX A,XA", fault(Fault::kWideRegister, 6, 1, "XA")},
      {"INCSKIP.4,0 XA", fault(Fault::kWideRegister, 13, 0, "XA")},
      {"ADDC.4 #2'10011001,[MBS]+{HL}", fault(Fault::kValueRange, 8, 0, "#2'10011001")},
      {"MOVE.4 #10'3328,L", fault(Fault::kValueRange, 8, 0, "#10'3328")},
      {"MOVE.8 #8'5545,BC", fault(Fault::kValueRange, 8, 0, "#8'5545")},
      {"MOVE.4 #\"x\",A", fault(Fault::kValueRange, 8, 0, "#\"x\"")},
      {"MOVE.4 #16,A", fault(Fault::kValueRange, 8, 0, "#16")},
      {"MOVE.4 #-9,A", fault(Fault::kValueRange, 8, 0, "#-9")},
      {"MOVE.8 #256,XA", fault(Fault::kValueRange, 8, 0, "#256")},
      {"MOVE.8 #-129,XA", fault(Fault::kValueRange, 8, 0, "#-129")},
      {"MOVE.2 #4,RBS", fault(Fault::kValueRange, 8, 0, "#4")},
      {"MOVE.4 #16,MBS", fault(Fault::kValueRange, 8, 0, "#16")},
      {"MOVE #16,A", fault(Fault::kValueRange, 6, 0, "#16")},
      {"MOVE.4 #(16'1234) .AND. 16'FF,A", fault(Fault::kValueRange, 8, 0, "#(16'1234) .AND. 16'FF")},
      {"MOVE.4 #99999999999999999999999,A", fault(Fault::kValueRange, 8, 0, "#99999999999999999999999")},
      {"MOVE.4 #-(99999999999999999999999),A",
       fault(Fault::kValueRange, 8, 0, "#-(99999999999999999999999)")},
      {"MOVE.4 #1 .SL. 4,A", fault(Fault::kValueRange, 8, 0, "#1 .SL. 4")},
      {"COMPSKIP.4,EQ #16'10,[MBS]+{HL}", fault(Fault::kValueRange, 15, 0, "#16'10")},
  };
  for (const auto& c : cases) EXPECT_EQ(readLineOf(c.line), c.reading) << c.line;
}

// The lines of one statement are read one by one, their operands counted over them all.
TEST(CalmReader, LinesOfAStatement) {
  // The first two lines hold one operand each. The fault is in the second operand of the third
  // line, so its index of 1 is raised by 2 and 3 is expected.
  const std::string lines = tabs("MSG:|.DATA.8|1\r\n|.ASCII|\"AB\"\r\n|.8|2,3X\r\n");
  const Reading r = readLines(lines);
  // The offset is counted from the start of the whole text, not of the faulty line. The 2 added to
  // the place of "3X" is one step to the X and one to turn the offset into a column.
  EXPECT_EQ(readingOf(lines, r), fault(Fault::kRadixDigit, static_cast<int>(lines.find("3X")) + 2, 3, "3X"));
  // Lines with only a label or a comment add no operands, and the CR LF behind the last line does
  // not open another one.
  EXPECT_TRUE(readLines(tabs("MSG:\r\n|.ASCII|\"AB\"\r\n|.8|2\r\n|; c\r\n")).ok());
  // The 16'100 on the first line stands behind ";" and is comment, so each line gives one operand:
  // 0 for .APC and 16'100 for .LOC.
  EXPECT_EQ(readLines(tabs("CODE:|.APC 0 ; CSEG|16'100\r\n|.LOC|16'100\r\n")).operands, 2);
  // An empty text has no line to read, which is no fault and leaves the count at 0.
  EXPECT_EQ(readLines("").operands, 0);
}

// The values of a directive that a word list names: parted by commas, read up to a comment.
TEST(CalmReader, ValuesParted) {
  // A blank behind the comma is skipped, and ";" ends the list just as the end of the text does.
  EXPECT_TRUE(readValues("SCAN, SHOWKEY ; c").ok());
  EXPECT_TRUE(readValues("16'FF").ok());
  const std::string text = "CODE(SCAN, SHOWKEY)";
  // Operands are parted at commas without regard to parentheses, so the first item is "CODE(SCAN".
  // Its fault is the parenthesis at column 5, which stands where an operator belongs, and not a
  // parenthesis left open.
  EXPECT_EQ(readingOf(text, readValues(text)), fault(Fault::kMissingOperator, 5, 0, "CODE(SCAN"));
  // The fault is at the C, a second value with no operator in front of it. The operand index of 1
  // shows that the A before the comma was read as an item of its own.
  EXPECT_EQ(readingOf("A,B C", readValues("A,B C")), fault(Fault::kMissingOperator, 5, 1, "B C"));
}

// Names as .IMPORT and .EXPORT take them, and values that may be bits, as rules of a word list
// write them.
TEST(CalmReader, NamesAndBitValues) {
  // Register names are not looked up in a list of names, so A and B are plain names here. Blanks
  // around an item are trimmed before it is judged.
  for (const char* ok : {"KEYSCAN,KEYINIT", "F_DIRTY; flags", "X", " A , B ;c"})
    EXPECT_TRUE(readNames(ok).ok()) << ok;
  // An item that is no name is first read as a value, and a fault found there goes before
  // kNotAName. "CODE (A" therefore reports the parenthesis as kMissingOperator, while "A+1" is a
  // sound value and gets kNotAName at the "+", the first byte behind the name.
  const struct {
    const char* text;
    std::string reading;
  } names[] = {
      {"A+1", fault(Fault::kNotAName, 2, 0, "A+1")},
      {"A,16'12", fault(Fault::kNotAName, 3, 1, "16'12")},
      {"CODE (A, B", fault(Fault::kMissingOperator, 6, 0, "CODE (A")},
      {"A,,B", fault(Fault::kEmpty, 3, 1, "")},
      {"A B", fault(Fault::kMissingOperator, 3, 0, "A B")},
  };
  for (const auto& c : names) EXPECT_EQ(readingOf(c.text, readNames(c.text)), c.reading) << c.text;
  // An item may be a bit or a plain value, and one list may mix them, as "FLAG1, 16'20:#1" does.
  for (const char* ok : {"FLAGS0:#0", "16'FF5:#3; c", "FLAG1, 16'20:#1", "X"})
    EXPECT_TRUE(readBitValues(ok).ok()) << ok;
  // The item's kind is accepted because of its ":#", so the fault comes from reading the value:
  // the point behind the bit number 1, at column 9.
  EXPECT_EQ(readingOf("16'20:#1.2", readBitValues("16'20:#1.2")),
            fault(Fault::kSecondBitNumber, 9, 0, "16'20:#1.2"));
  // A bit where plain values belong is no value.
  EXPECT_EQ(readingOf("16'FF5:#3", readValues("16'FF5:#3")), fault(Fault::kBadOperand, 1, 0, "16'FF5:#3"));
}

}  // namespace
}  // namespace kestravo::calm
