/*
 * Checks which names count as registers and register pairs, and what the two conversions make of
 * each operand form. The tables pair a source operand with the CALM text expected; a loop converts
 * a new Text for each row and names the source when a check fails. convertDataOperand also takes a
 * size suffix, whose value before the call shows whether it was changed.
 */
#include "operands/data_operand.h"

#include <gtest/gtest.h>

#include "testing/test_state.h"

namespace kestravo {
namespace {

TEST(RegisterClasses, ExactNamesOnly) {
  for (const char* pair : {"XA", "XA'", "HL", "HL'", "DE", "DE'", "BC", "BC'"})
    EXPECT_TRUE(isRegisterPair(pair));
  for (const char* reg : {"A", "X", "H", "L", "D", "E", "B", "C"}) EXPECT_TRUE(isRegister(reg));
  // Near misses: lower case, a quote too many, a blank inside and the empty text are all refused.
  for (const char* other : {"A'", "AX", "xa", "HL''", "", "XA '", "SP"})
    EXPECT_FALSE(isRegisterPair(other)) << other;
  for (const char* other : {"XA", "A'", "a", "", "F", "AB"}) EXPECT_FALSE(isRegister(other)) << other;
}

TEST(ConvertDataOperand, FormsAndSizes) {
  struct Case {
    const char* source;
    const char* calm;
    const char* size;  // on return, when it was ".4" on entry
  } cases[] = {
      {"A", "A", ".4"},
      {"B", "B", ".4"},
      {"XA", "XA", ".8"},
      {"HL'", "HL'", ".8"},
      {"BC", "BC", ".8"},
      {"@HL", "[MBS]+{HL}", ".4"},
      {"@DE", "{DE}", ".4"},
      {"@DL", "{DL}", ".4"},
      {"#5", "#5", ".4"},
      {"#0FH", "#16'F", ".4"},
      {"#12H", "#16'12", ".4"},
      {"#TABLE", "#TABLE", ".4"},
      {"MEM1", "[MBS]+MEM1", ".4"},
      {"0FB0H", "[MBS]+16'FB0", ".4"},
      {"@HL+", "[MBS]+@HL+", ".4"},
      {"#", "[MBS]+#", ".4"},
      {"", "[MBS]+", ".4"},
  };
  for (const Case& c : cases) {
    TestState t;
    Text text(c.source);
    // Only a pair moves it away from .4, as the rows ending in .8 show.
    CalmText size = ".4"_calm;
    convertDataOperand(t.st, text, size);
    EXPECT_EQ(text.view(), c.calm) << c.source;
    EXPECT_EQ(size.view(), c.size) << c.source;
  }
  // Memory and immediate operands leave the size exactly as it was.
  TestState t;
  Text text("#12H");
  // Starts at .8, so that a size set by mistake to .4 would show.
  CalmText size = ".8"_calm;
  convertDataOperand(t.st, text, size);
  EXPECT_EQ(size.view(), ".8");
  // Under /N a register sets the empty size.
  TestState noSizes(false);
  text.assign("A");
  // size still holds .8 here, so an empty result proves that it was overwritten.
  convertDataOperand(noSizes.st, text, size);
  EXPECT_EQ(size.view(), "");
}

// Unlike in convertDataOperand, @DE is no special form here: it passes as an expression and gets
// the prefix.
TEST(ConvertMemoryOperand, OnlyHlIsIndirect) {
  struct Case {
    const char* source;
    const char* calm;
  } cases[] = {
      {"@HL", "[MBS]+{HL}"}, {"MEM1", "[MBS]+MEM1"}, {"20H", "[MBS]+16'20"}, {"@DE", "[MBS]+@DE"},
      {"#5", "[MBS]+#5"},    {"@HL+", "[MBS]+@HL+"}, {"", "[MBS]+"},
  };
  for (const Case& c : cases) {
    Text text(c.source);
    convertMemoryOperand(text);
    EXPECT_EQ(text.view(), c.calm) << c.source;
  }
}

}  // namespace
}  // namespace kestravo
