#include "general/data_operand.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/statement_cases.h"

namespace kestravo {
namespace {

// A register pair makes an operation on eight bits, a register one on four; any other
// operand, even one close to a register's name, is memory.
TEST(DataOperand, RegistersAreExactNamesOnly) {
  for (const std::string pair : {"XA", "XA'", "HL", "HL'", "DE", "DE'", "BC", "BC'", "xa", "hl'"}) {
    std::string upper = pair;
    for (char& c : upper) c = static_cast<char>(c >= 'a' ? c - 32 : c);
    expectStatement("INCS|" + pair, "INCSKIP.8,0|" + upper, "INCSKIP,0|" + upper);
  }
  for (const std::string reg : {"A", "X", "H", "L", "D", "E", "B", "C"})
    expectStatement("INCS|" + reg, "INCSKIP.4,0|" + reg, "INCSKIP,0|" + reg);
  expectStatementCases({
      {"INCS|A'", "INCSKIP.4,0|[MBS]+A\"", "INCSKIP,0|[MBS]+A\""},
      {"INCS|AX", "INCSKIP.4,0|[MBS]+AX", "INCSKIP,0|[MBS]+AX"},
      {"INCS|HL''", "INCSKIP.4,0|[MBS]+HL\"'", "INCSKIP,0|[MBS]+HL\"'"},
      {"INCS|", "INCSKIP.4,0|[MBS]+", "INCSKIP,0|[MBS]+"},
      {"INCS|XA '", "INCSKIP.8,0|XA '\n           |   ^ 46", "INCSKIP,0|XA '\n         |   ^ 46"},
      {"INCS|SP", "INCSKIP.4,0|[MBS]+SP", "INCSKIP,0|[MBS]+SP"},
      {"INCS|F", "INCSKIP.4,0|[MBS]+F", "INCSKIP,0|[MBS]+F"},
      {"INCS|AB", "INCSKIP.4,0|[MBS]+AB", "INCSKIP,0|[MBS]+AB"},
  });
}

// The operand of a data operation as its CALM form, and the size it gives the operation:
// a pair eight bits, a register four, memory and immediates what the other operand gives.
TEST(DataOperand, FormsAndSizes) {
  const struct {
    const char* source;
    const char* calm;
    const char* size;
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
      {"#", "[MBS]+#", ".4"},
      {"", "[MBS]+", ".4"},
  };
  for (const auto& c : cases) {
    expectStatement(std::string("MOV|A,") + c.source, std::string("MOVE") + c.size + "|" + c.calm + ",A",
                    std::string("MOVE|") + c.calm + ",A");
  }
  expectStatementCases({
      // Memory and immediates leave the size of the other operand as it is.
      {"MOV|XA,#12H", "MOVE.8|#16'12,XA", "MOVE|#16'12,XA"},
      {"MOV|XA,MEM1", "MOVE.8|[MBS]+MEM1,XA", "MOVE|[MBS]+MEM1,XA"},
      // "@HL+" steps the pointer in a move; elsewhere it is a name of memory.
      {"MOV|A,@HL+", "MOVESKIP.4,LEQ0|[MBS]+{HL+},A", "MOVESKIP,LEQ0|[MBS]+{HL+},A"},
      {"XOR|A,@HL+", "XOR.4|[MBS]+@HL+,A", "XOR|[MBS]+@HL+,A"},
  });
}

// A count-and-skip operand that is no register: only "@HL" is indirect, every other one
// (the other pointers too) is memory as written.
TEST(DataOperand, MemoryOperandsOfCountAndSkip) {
  const struct {
    const char* source;
    const char* calm;
  } cases[] = {
      {"@HL", "[MBS]+{HL}"}, {"MEM1", "[MBS]+MEM1"}, {"20H", "[MBS]+16'20"}, {"@DE", "[MBS]+@DE"},
      {"#5", "[MBS]+#5"},    {"@HL+", "[MBS]+@HL+"}, {"", "[MBS]+"},
  };
  for (const auto& c : cases)
    expectStatement(std::string("INCS|") + c.source, std::string("INCSKIP.4,0|") + c.calm,
                    std::string("INCSKIP,0|") + c.calm);
}

}  // namespace
}  // namespace kestravo
