/*
 * Checks statement translation as pairs of source and expected output; a third text is the output
 * expected in the form without size suffixes. A caret line with 46 marks the first text left over.
 */
#include "instructions/dispatch.h"

#include <gtest/gtest.h>

#include "testing/statement_cases.h"

namespace kestravo {
namespace {

// The count is exact, so adding or removing a row means changing it here too.
TEST(Dispatch, TableHoldsTheWholeVocabulary) { EXPECT_EQ(mnemonicCount(), 53); }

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
      {"X", "X"},
      {"ABCDEFG A", "ABCDEFG A\n        ^ 46"},
  });
}

// The caret counts columns in the output, not the source: for "NOT A B" it stands at column 9
// under "NOT.4 A B", but at 7 under "NOT A B".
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

// END1 draws no error because nothing stands behind it; the other two are caught by their operand.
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
