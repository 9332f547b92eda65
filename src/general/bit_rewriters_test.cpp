/*
 * Checks whole statements with bit operands, from the NEC source to the CALM line. A row gives the
 * source and then the expected line, first with the data size in the mnemonic and then without it;
 * a row with a single expected line has a mnemonic that carries no size. Rows with a caret also
 * pin the error number and the column of its marker.
 */
#include <gtest/gtest.h>

#include "testing/statement_cases.h"

namespace kestravo {
namespace {

// The operands change places: CY,0FB0H.2 becomes 16'FB0:#2,C, while 0FB0H.2,CY becomes
// C,16'FB0:#2. A plain address gets no [MBS]+ here, but the @H+ form has it all the same. The last
// row lacks its comma: error 42 is reported, and the statement is still rewritten with an empty
// operand in front of C.
TEST(BitLogic, WorkedExamples) {
  expectStatementCases({
      {"|AND1|CY,0FB0H.2", "|AND.1|16'FB0:#2,C", "|AND|16'FB0:#2,C"},
      {"|OR1|CY,0FB0H.2", "|OR.1|16'FB0:#2,C", "|OR|16'FB0:#2,C"},
      {"|XOR1|CY,0FB0H.2", "|XOR.1|16'FB0:#2,C", "|XOR|16'FB0:#2,C"},
      {"|MOV1|CY,0FB0H.2", "|MOVE.1|16'FB0:#2,C", "|MOVE|16'FB0:#2,C"},
      {"|MOV1|0FB0H.2,CY", "|MOVE.1|C,16'FB0:#2", "|MOVE|C,16'FB0:#2"},
      {"|AND1|CY,0FC0H.@L", "|AND.1|16'FC0:L,C", "|AND|16'FC0:L,C"},
      {"|OR1|CY,@H+0DH.1", "|OR.1|[MBS]+{H}*16+16'D:#1,C", "|OR|[MBS]+{H}*16+16'D:#1,C"},
      {"|XOR1|CY,@H+FLAG.1", "|XOR.1|[MBS]+{H}*16+FLAG:#1,C", "|XOR|[MBS]+{H}*16+FLAG:#1,C"},
      {"|AND1|CY,FLAGS.3", "|AND.1|FLAGS:#3,C", "|AND|FLAGS:#3,C"},
      {"|MOV1|CY,CY", "|MOVE.1|C,C", "|MOVE|C,C"},
      {"|mov1|cy,flag.1", "|MOVE.1|FLAG:#1,C", "|MOVE|FLAG:#1,C"},
      {"|MOV1|CY , 0FB0H.2", "|MOVE.1|16'FB0:#2,C", "|MOVE|16'FB0:#2,C"},
      {"|AND1|CY,FLAG1 ; c", "|AND.1|FLAG1,C ; c", "|AND|FLAG1,C ; c"},
      {"|AND1|CY", "|AND.1|,C\n|    |  ^ 42", "|AND|,C\n|    |  ^ 42"},
  });
}

// Here a plain address does get [MBS]+, while the .@L form and a name without a point do not. The
// carry takes no operand: its mnemonic is the CALM one with C behind it, as in SETC, except that
// SKT gives SKIP,CS. In SET1 CY,X the carry is translated, the rest stays as written, and error 46
// marks the comma.
TEST(BitTest, WorkedExamples) {
  expectStatementCases({
      {"|SKT|0FB0H.2", "|TESTSKIP.4,BS|[MBS]+16'FB0:#2", "|TESTSKIP,BS|[MBS]+16'FB0:#2"},
      {"|SKF|0FB0H.2", "|TESTSKIP.4,BC|[MBS]+16'FB0:#2", "|TESTSKIP,BC|[MBS]+16'FB0:#2"},
      {"|SKTCLR|0FB0H.2", "|TCLRSKIP.4,BS|[MBS]+16'FB0:#2", "|TCLRSKIP,BS|[MBS]+16'FB0:#2"},
      {"|SET1|0FB0H.2", "|SET.4|[MBS]+16'FB0:#2", "|SET|[MBS]+16'FB0:#2"},
      {"|CLR1|0FB0H.2", "|CLR.4|[MBS]+16'FB0:#2", "|CLR|[MBS]+16'FB0:#2"},
      {"|SKT|FLAGS.3", "|TESTSKIP.4,BS|[MBS]+FLAGS:#3", "|TESTSKIP,BS|[MBS]+FLAGS:#3"},
      {"|CLR1|0FC0H.@L", "|CLR.4|16'FC0:L", "|CLR|16'FC0:L"},
      {"|SET1|@H+0DH.1", "|SET.4|[MBS]+{H}*16+16'D:#1", "|SET|[MBS]+{H}*16+16'D:#1"},
      {"|SKF|@H+FLAG.1", "|TESTSKIP.4,BC|[MBS]+{H}*16+FLAG:#1", "|TESTSKIP,BC|[MBS]+{H}*16+FLAG:#1"},
      {"|SKT|FLAG1", "|TESTSKIP.4,BS|FLAG1", "|TESTSKIP,BS|FLAG1"},
      {"|SKT|F1", "|TESTSKIP.4,BS|F1", "|TESTSKIP,BS|F1"},
      {"|SKT|CY", "|SKIP,CS|"},
      {"|SET1|CY", "|SETC|"},
      {"|CLR1|CY", "|CLRC|"},
      {"|SKF|CY", "|TESTSKIPC|"},
      {"|SKTCLR|CY", "|TCLRSKIPC|"},
      {"|SET1|CY|; carry", "|SETC||; carry"},
      {"|set1|cy", "|SETC|"},
      {"|SKT", "|TESTSKIP.4,BS", "|TESTSKIP,BS"},
      {"|SET1|CY,X", "|SETC|,X\n|    |^ 46"},
      {"|SET1|@H+X.@L", "|SET.4|@H+X:L", "|SET|@H+X:L"},
      {"|SKT|A.B.@L", "|TESTSKIP.4,BS|A.B:L", "|TESTSKIP,BS|A.B:L"},
      {"|AND1|CY,@H+X.@L", "|AND.1|@H+X:L,C", "|AND|@H+X:L,C"},
      {"|MOV1|CY,A.B.@L", "|MOVE.1|A.B:L,C", "|MOVE|A.B:L,C"},
  });
}

}  // namespace
}  // namespace kestravo
