#include "general/bit_operand.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/statement_cases.h"

namespace kestravo {
namespace {

// A bit operand as its CALM form: without the bank prefix in the operations on the carry
// (AND1 CY,...), with it in the bit tests and settings (SET1 ...).
TEST(BitOperand, FormsWithAndWithoutBankPrefix) {
  struct Case {
    const char* source;
    const char* withoutPrefix;
    const char* withPrefix;
  } cases[] = {
      {"0FB0H.2", "16'FB0:#2", "[MBS]+16'FB0:#2"},
      {"FLAGS.3", "FLAGS:#3", "[MBS]+FLAGS:#3"},
      {"0FB0H.2.3", "16'FB0:#2.3", "[MBS]+16'FB0:#2.3"},
      {"0FC0H.@L", "16'FC0:L", "16'FC0:L"},
      {"MEM1.@L", "MEM1:L", "MEM1:L"},
      {".@L", ":L", ":L"},
      {"@H+0DH.1", "[MBS]+{H}*16+16'D:#1", "[MBS]+{H}*16+16'D:#1"},
      {"@H+FLAG.1", "[MBS]+{H}*16+FLAG:#1", "[MBS]+{H}*16+FLAG:#1"},
      {"@H+FLAG", "FLAG", "FLAG"},
      {"FLAG1", "FLAG1", "FLAG1"},
      {"F1", "F1", "F1"},
      {"", "", ""},
      {"A.@L.@L", "A:#@L.@L", "[MBS]+A:#@L.@L"},  // ".@L" counts only where it first stands at the end
      {"X.@L.1", "X:#@L.1", "[MBS]+X:#@L.1"},
      {"10H.@LX", "16'10:#@LX", "[MBS]+16'10:#@LX"},
      {"X@H+.1", "X@H+:#1", "[MBS]+X@H+:#1"},
      {"0FFH", "0FFH", "0FFH"},
      {"@H+5+3.2", "[MBS]+{H}*16+5+3:#2", "[MBS]+{H}*16+5+3:#2"},
      // ".@L" at the end wins over "@H+" in front and over points before it: the address
      // in front stays as written, only its numbers rewritten.
      {"@H+X.@L", "@H+X:L", "@H+X:L"},
      {"@H+0FH.@L", "@H+16'F:L", "@H+16'F:L"},
      {"A.B.@L", "A.B:L", "A.B:L"},
      {"0FB0H.1.@L", "16'FB0.1:L", "16'FB0.1:L"},
      {"@H+X.Y.@L", "@H+X.Y:L", "@H+X.Y:L"},
      // Only ".@L" whole counts: a point before "@" or before a letter and "L" does not.
      {"A.@H.@L", "A.@H:L", "A.@H:L"},
      {"A.BL.@L", "A.BL:L", "A.BL:L"},
      // In small letters.
      {"0fc0h.@l", "16'FC0:L", "16'FC0:L"},
      {"@h+flag.1", "[MBS]+{H}*16+FLAG:#1", "[MBS]+{H}*16+FLAG:#1"},
      {"cy.1", "CY:#1", "[MBS]+CY:#1"},
  };
  for (const Case& c : cases) {
    expectStatement(std::string("SET1|") + c.source, std::string("SET.4|") + c.withPrefix,
                    std::string("SET|") + c.withPrefix);
    expectStatement(std::string("AND1|CY,") + c.source, std::string("AND.1|") + c.withoutPrefix + ",C",
                    std::string("AND|") + c.withoutPrefix + ",C");
  }
}

}  // namespace
}  // namespace kestravo
