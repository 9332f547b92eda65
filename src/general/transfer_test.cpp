/*
 * Checks whole statements with jumps, calls, immediates, table operands, table reads and bank
 * selections against their expected translation. Each case gives the source first and then the
 * result; where a size suffix is involved, a further text gives the result without it. A line with
 * ^ and a number is the report expected below the statement.
 */
#include <gtest/gtest.h>

#include "testing/statement_cases.h"

namespace kestravo {
namespace {

// The prefix depends on the mnemonic: 14^ for BR and CALL, 15^ for BRA and CALLA, 11^ for CALLF,
// none for TBR and TCALL. A leading $ is taken as a mark, so $+2 gives R5^+2, while in !$+2 it
// belongs to the expression and becomes APC. A blank ends the operand, and what follows stays in
// place and is reported.
TEST(TransferTarget, MarksAndPrefixes) {
  expectStatementCases({
      {"BR !LOOP", "JUMP 14^LOOP"},
      {"BR $LOOP", "JUMP R5^LOOP"},
      {"BR LOOP", "JUMP LOOP"},
      {"BR PCDE", "JUMP [PCmsb]+{DE}"},
      {"BR PCXA", "JUMP [PCmsb]+{XA}"},
      {"BRA !LOOP", "JUMP 15^LOOP"},
      {"BRCB !LOOP", "JUMP !LOOP"},
      {"BRCB LOOP", "JUMP LOOP"},
      {"CALL !SUB", "CALL 14^SUB"},
      {"CALL SUB", "CALL SUB"},
      {"call !sub", "call 14^SUB"},
      {"CALLA !SUB", "CALL 15^SUB"},
      {"CALLF !SUB", "CALL 11^SUB"},
      {"CALLF $SUB", "CALL R5^SUB"},
      {"TBR !LAB", "GETIJUMP LAB"},
      {"TBR LAB", "GETIJUMP LAB"},
      {"TCALL !SUB", "GETICALL SUB"},
      {"TCALL $X", "GETICALL R5^X"},
      {"BR !100H", "JUMP 14^16'100"},
      {"BR !$+2", "JUMP 14^APC+2"},
      {"br !loop", "JUMP 14^LOOP"},
      {"BR !PCDE", "JUMP 14^PCDE"},
      {"BR PCDE+1", "JUMP PCDE+1"},
      {"BR", "JUMP"},
      {"BR $", "JUMP R5^"},
      {"BR $+2", "JUMP R5^+2"},
      {"BR ! LOOP", "JUMP 14^ LOOP\n         ^ 46"},
      {"BR !LOOP + 1", "JUMP 14^LOOP + 1\n             ^ 46"},
      {"BR LAB,X", "JUMP LAB,X\n        ^ 46"},
      {"L:|BR|!L|; again", "L:|JUMP|14^L|; again"},
  });
}

// Without an operand no # may appear, also when a comment follows.
TEST(Immediate, EiAndDi) {
  expectStatementCases({
      {"EI", "ION"},
      {"EI IEBT", "ION #IEBT"},
      {"DI IET0", "IOFF #IET0"},
      {"DI 0FH", "IOFF #16'F"},
      {"ei iebt", "ION #IEBT"},
      {"EI ; enable", "ION ; enable"},
  });
}

// GETI keeps its mnemonic as written, even in lower case; only the operand changes.
TEST(TableOperand, Geti) {
  expectStatementCases({
      {"GETI 0AH", "GETI 16'A"},
      {"geti lab", "geti LAB"},
      {"GETI LAB", "GETI LAB"},
      {"GETI", "GETI"},
      {"GETI 1,2", "GETI 1,2\n      ^ 46"},
  });
}

// The operands change places. With XA alone the missing source operand leaves an empty text in
// front of the comma.
TEST(TableRead, Movt) {
  expectStatementCases({
      {"MOVT XA,@PCDE", "MOVE.8 [PCmsb]+{DE},XA", "MOVE [PCmsb]+{DE},XA"},
      {"MOVT XA,@PCXA", "MOVE.8 [PCmsb]+{XA},XA", "MOVE [PCmsb]+{XA},XA"},
      {"MOVT A,@PCDE", "MOVE.8 [PCmsb]+{DE},A", "MOVE [PCmsb]+{DE},A"},
      {"MOVT XA , @PCDE", "MOVE.8 [PCmsb]+{DE},XA", "MOVE [PCmsb]+{DE},XA"},
      {"MOVT XA,LAB", "MOVE.8 LAB,XA", "MOVE LAB,XA"},
      {"MOVT xa,@PCXA ; read", "MOVE.8 [PCmsb]+{XA},XA ; read", "MOVE [PCmsb]+{XA},XA ; read"},
      {"MOVT XA", "MOVE.8 ,XA\n         ^ 42", "MOVE ,XA\n       ^ 42"},
  });
  // MOVT is renamed before the comma is looked for: the report shows the renamed statement.
  EXPECT_EQ(translateText("MOVT XA\r\n").console, "MOVE.8 XA\r\n         ^ 42\r\n");
}

// The bank is copied as written, so 0FH does not become 16'F. Without a bank or a known name the
// result carries #? and no size.
TEST(BankSelect, Sel) {
  expectStatementCases({
      {"SEL MB3", "MOVE.4 #3,MBS", "MOVE #3,MBS"},
      {"SEL RB1", "MOVE.2 #1,RBS", "MOVE #1,RBS"},
      {"SEL MB15", "MOVE.4 #15,MBS", "MOVE #15,MBS"},
      {"SEL mb2", "MOVE.4 #2,MBS", "MOVE #2,MBS"},
      {"SEL MB0FH", "MOVE.4 #0FH,MBS", "MOVE #0FH,MBS"},
      {"SEL RB1 ; bank", "MOVE.2 #1,RBS ; bank", "MOVE #1,RBS ; bank"},
      {"SEL MB", "MOVE #?,MB"},
      {"SEL RB", "MOVE #?,RB"},
      {"SEL XYZ", "MOVE #?,XYZ"},
      {"SEL ", "MOVE #?,"},
      {"SEL", "MOVE#?,"},
      {"B: sel|rb2", "B: MOVE.2|#2,RBS", "B: MOVE|#2,RBS"},
  });
}

}  // namespace
}  // namespace kestravo
