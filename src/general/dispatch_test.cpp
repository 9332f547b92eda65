#include "general/dispatch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fast/fast_core.h"
#include "fast/rows.h"
#include "testing/statement_cases.h"
#include "vocabulary/nec_words.h"

namespace kestravo {
namespace {

// Both cores hold a row for every word of the vocabulary and for no other, each found with
// one probe: a word added to the vocabulary without a row in either core fails here.
TEST(Dispatch, BothCoresKnowTheSameWords) {
  for (const vocabulary::NecWordEntry& entry : vocabulary::kNecWords) {
    EXPECT_TRUE(general::translates(entry.word)) << entry.spelling;
    const fast::Row* row = fast::findRow(vocabulary::wordKey(entry.spelling));
    ASSERT_NE(row, nullptr) << entry.spelling;
    EXPECT_EQ(row->nec, entry.spelling);
  }
  EXPECT_EQ(general::mnemonicCount(), vocabulary::kNecWordCount);
  EXPECT_EQ(fast::rowCount(), vocabulary::kNecWordCount);
  EXPECT_EQ(fast::rowsFoundAtOnce(), fast::rowCount());
}

TEST(Dispatch, EveryRowOfTheTable) {
  expectStatementCases({
      {"BR !LOOP", "JUMP 14^LOOP"},
      {"DI IET0", "IOFF #IET0"},
      {"EI", "ION"},
      {"IN A,PORT0", "MOVE.4 [MBS]+O_PORT0,A", "MOVE [MBS]+O_PORT0,A"},
      {"OR A,#3", "OR.4 #3,A", "OR #3,A"},
      {"DB 1,2,3", ".DATA.8 1,2,3"},
      {"DS 10H", ".BLK.8 16'10"},
      {"AND A,#3", "AND.4 #3,A", "AND #3,A"},
      {"BRA !LOOP", "JUMP 15^LOOP"},
      {"MOV A,@HL", "MOVE.4 [MBS]+{HL},A", "MOVE [MBS]+{HL},A"},
      {"NOP", "NOP"},
      {"NOT A", "NOT.4 A", "NOT A"},
      {"OR1 CY,0FD0H.1", "OR.1 16'FD0:#1,C", "OR 16'FD0:#1,C"},
      {"OUT PORT3,A", "MOVE.4 A,[MBS]+O_PORT3", "MOVE A,[MBS]+O_PORT3"},
      {"POP HL", "POP.8 HL", "POP HL"},
      {"RET", "RET"},
      {"SEL MB3", "MOVE.4 #3,MBS", "MOVE #3,MBS"},
      {"SKE A,#3", "COMPSKIP.4,EQ #3,A", "COMPSKIP,EQ #3,A"},
      {"SKF LAB.0", "TESTSKIP.4,BC [MBS]+LAB:#0", "TESTSKIP,BC [MBS]+LAB:#0"},
      {"SKT 0FD0H.1", "TESTSKIP.4,BS [MBS]+16'FD0:#1", "TESTSKIP,BS [MBS]+16'FD0:#1"},
      {"TBR LAB", "GETIJUMP LAB"},
      {"XCH A,@HL", "EX.4 A,[MBS]+{HL}", "EX A,[MBS]+{HL}"},
      {"XOR A,@HL", "XOR.4 [MBS]+{HL},A", "XOR [MBS]+{HL},A"},
      {"END START", ".END START"},
      {"ORG 100H", ".LOC 16'100"},
      {"ADDC A,@HL", "ADDC.4 [MBS]+{HL},A", "ADDC [MBS]+{HL},A"},
      {"ADDS A,#1", "ADDSKIP.4,CS #1,A", "ADDSKIP,CS #1,A"},
      {"AND1 CY,0FD0H.1", "AND.1 16'FD0:#1,C", "AND 16'FD0:#1,C"},
      {"BRCB !LOOP", "JUMP !LOOP"},
      {"CALL !SUB", "CALL 14^SUB"},
      {"CLR1 LAB.1", "CLR.4 [MBS]+LAB:#1", "CLR [MBS]+LAB:#1"},
      {"DECS L", "DECSKIP.4,15 L", "DECSKIP,15 L"},
      {"GETI 0AH", "GETI 16'A"},
      {"HALT", "SLEEP"},
      {"INCS HL", "INCSKIP.8,0 HL", "INCSKIP,0 HL"},
      {"MOV1 CY,LAB.3", "MOVE.1 LAB:#3,C", "MOVE LAB:#3,C"},
      {"MOVT XA,@PCDE", "MOVE.8 [PCmsb]+{DE},XA", "MOVE [PCmsb]+{DE},XA"},
      {"NOT1 CY", "NOTC "},
      {"PUSH BC", "PUSH.8 BC", "PUSH BC"},
      {"RETI", "RETI"},
      {"RETS", "RETSKIP"},
      {"RORC A", "RRC.4 A", "RRC A"},
      {"SET1 LAB.1", "SET.4 [MBS]+LAB:#1", "SET [MBS]+LAB:#1"},
      {"STOP", "STOP"},
      {"SUBC A,@HL", "SUBC.4 [MBS]+{HL},A", "SUBC [MBS]+{HL},A"},
      {"SUBS A,@HL", "SUBSKIP.4,CS [MBS]+{HL},A", "SUBSKIP,CS [MBS]+{HL},A"},
      {"XOR1 CY,LAB.3", "XOR.1 LAB:#3,C", "XOR LAB:#3,C"},
      {"BASE HEX", ".BASE 10'16"},
      {"CALLA !SUB", "CALL 15^SUB"},
      {"CALLF !SUB", "CALL 11^SUB"},
      {"TCALL !SUB", "GETICALL SUB"},
      {"SKTCLR LAB.2", "TCLRSKIP.4,BS [MBS]+LAB:#2", "TCLRSKIP,BS [MBS]+LAB:#2"},
      {"PUBLIC A,B", "; PUBLIC A,B"},
  });
}

TEST(Dispatch, RenamesAndUnchangedRows) {
  expectStatementCases({
      {"NOP", "NOP"},
      {"nop", "nop"},
      {"RET", "RET"},
      {"RETI", "RETI"},
      {"STOP", "STOP"},
      {"HALT", "SLEEP"},
      {"halt", "SLEEP"},
      {"RETS", "RETSKIP"},
      {"START: HALT ; stop", "START: SLEEP ; stop"},
      {"start:|halt", "start:|SLEEP"},
      {"NOT A", "NOT.4 A", "NOT A"},
      {"not a", "NOT.4 a", "NOT a"},
      {"RORC A", "RRC.4 A", "RRC A"},
      {"POP HL", "POP.8 HL", "POP HL"},
      {"PUSH BC", "PUSH.8 BC", "PUSH BC"},
      {"POP", "POP.8", "POP"},
      {"NOT1 CY", "NOTC "},  // the blank before the removed operand stays
      {"NOT1 CY ; carry", "NOTC  ; carry"},
      {"NOT1", "NOTC"},
      {"not1|cy|;c", "NOTC||;c"},
      {"SKC", "SKC"},
      {"call !sub", "call 14^SUB"},
      {"geti lab", "geti LAB"},
      {"X", "X"},
      {"ABCDEFG A", "ABCDEFG A\n        ^ 46"},
  });
}

// The fields may stand anywhere in the 254 bytes kept of a line: behind labels of any length
// and runs of blanks of any length, the mnemonic is found and each field rewritten in place.
TEST(Dispatch, FieldsFarToTheRight) {
  for (size_t labelLength : {0, 1, 12, 15, 16, 17, 31, 32, 40}) {
    for (const std::string& blanks : std::initializer_list<std::string>{"\t", " ", std::string(20, ' '),
                                                                        "\t\t \t", std::string(60, '\t')}) {
      std::string label;
      for (size_t k = 0; k < labelLength; ++k)
        label += static_cast<char>(k % 3 == 2 ? '0' + k % 10 : 'A' + k % 26);
      const std::string front = labelLength > 0 ? label + ":" + blanks : blanks;
      const struct {
        std::string source, output, outputNoSizes;
      } cases[] = {
          {front + "MOV\tA,B", front + "MOVE.4\tB,A", front + "MOVE\tB,A"},
          {front + "mov  a , @hl ; c", front + "MOVE.4  [MBS]+{HL},A ; c", front + "MOVE  [MBS]+{HL},A ; c"},
          {front + "SET1\t@H+X.@L", front + "SET.4\t@H+X:L", front + "SET\t@H+X:L"},
          {front + "BR\t$LOOP", front + "JUMP\tR5^LOOP", front + "JUMP\tR5^LOOP"},
          {front + "HALT", front + "SLEEP", front + "SLEEP"},
      };
      for (const auto& c : cases) {
        EXPECT_EQ(translateText(c.source + "\r\n").file, c.output + "\r\n") << c.source;
        EXPECT_EQ(translateText(c.source + "\r\n", false).file, c.outputNoSizes + "\r\n")
            << c.source << " under /N";
        EXPECT_EQ(checkFastCoreTakes(c.source + "\r\n", PassOptions{}), "") << c.source;
      }
    }
  }
  // A definition and a mnemonic behind runs of blanks up to the end of what is kept.
  for (size_t run : {30, 100, 200, 236}) {
    const std::string blanks(run, ' ');
    EXPECT_EQ(translateText("X" + blanks + "EQU 0FH\r\n").file, "X" + blanks + "= 16'F\r\n") << run;
    EXPECT_EQ(translateText(blanks + "MOV A,#1BO\r\n").file, blanks + "MOVE.4 #1BO,A\r\n") << run;
    EXPECT_EQ(translateText(blanks + "NOP\r\n").file, blanks + "NOP\r\n") << run;
    EXPECT_EQ(checkFastCoreTakes("X" + blanks + "EQU 0FH\r\n" + blanks + "MOV A,#1BO\r\n", PassOptions{}), "")
        << run;
  }
}

// Directive lines of real firmware, whose words the program does not translate: left as
// written, with error 46 under what follows the word (nothing for a word alone or before a
// comment), a directive behind the name it defines named by the directive.
TEST(Dispatch, DirectiveLinesLeftAsWritten) {
  expectStatementCases({
      {"TITLE 'KEYS'", "TITLE 'KEYS'\n      ^ 46"},
      {"EXTRN WAIT,SCAN", "EXTRN WAIT,SCAN\n      ^ 46"},
      {"|extrn|a, low b ; c", "|extrn|a, low b ; c\n|     |^ 46"},
      {"EXTRN ; names", "EXTRN ; names"},
      {"FLAG BIT 20H.1", "FLAG BIT 20H.1\n     ^ 46"},
      {"FLAG|BIT", "FLAG|BIT\n    |^ 46"},
      {"OUTNB MACRO P,V", "OUTNB MACRO P,V\n      ^ 46"},
      {"ENDM", "ENDM"},
      {"L: cpu 75104", "L: cpu 75104\n       ^ 46"},
      {"|DW|1,2", "|DW|1,2\n|  |^ 46"},
      {"$INCLUDE (P.INC)", "$INCLUDE (P.INC)\n^ 46"},
      {"$EJECT", "$EJECT\n^ 46"},
  });
}

TEST(Dispatch, LeftoversDrawError46) {
  expectStatementCases({
      {"ADD A,#1", "ADD A,#1\n    ^ 46"},
      {"NOT A,B", "NOT.4 A,B\n       ^ 46", "NOT A,B\n     ^ 46"},
      {"NOT A B", "NOT.4 A B\n        ^ 46", "NOT A B\n      ^ 46"},
      {"HALT X", "SLEEP X\n      ^ 46"},
      {"NOP X", "NOP X\n    ^ 46"},
      {"L1: X EQU 5", "L1: X EQU 5\n      ^ 46"},
      {"CODE: CSEG", "CODE: CSEG"},
      {"CSEG", "CSEG"},
  });
}

TEST(Dispatch, ComparisonIsByWholeText) {
  // MOV and MOVT, SKT and SKTCLR, OR and OR1 are different rows; a longer word is none of them.
  expectStatementCases({
      {"MOVTX A", "MOVTX A\n      ^ 46"},
      {"ORG1 5", "ORG1 5\n     ^ 46"},
      {"END1", "END1"},
  });
}

}  // namespace
}  // namespace kestravo
