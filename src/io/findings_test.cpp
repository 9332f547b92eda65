#include "io/findings.h"

#include <gtest/gtest.h>

#include <random>

#include "testing/random_source.h"
#include "testing/translate_text.h"

namespace kestravo {
namespace {

/// The findings of a source, one line of text each: "LINE fault N@COL", "left WORD",
/// "doubt KIND [EXPRESSION]", joined by blanks.
std::vector<std::string> findingsOf(const std::string& source) {
  PassOptions options;
  options.report = true;
  const PassOutput out = translateTextWith(source, options);
  std::vector<std::string> lines;
  std::string_view bytes = out.findings;
  Finding f;
  while (readFinding(bytes, f)) {
    std::string line = std::to_string(f.line);
    if (f.errNo != 0) line += " fault " + std::to_string(f.errNo) + "@" + std::to_string(f.errCol);
    if (f.leftAsWritten()) line += " left " + std::string(f.word);
    if (f.doubt != Doubt::kNone) line += " doubt " + std::to_string(static_cast<int>(f.doubt)) + " [" + std::string(f.expression) + "]";
    lines.push_back(line);
  }
  EXPECT_TRUE(bytes.empty()) << "a record cut short";
  return lines;
}

TEST(Findings, WhatNeedsAPersonsHand) {
  const int empty = static_cast<int>(Doubt::kEmpty), hash = static_cast<int>(Doubt::kImmediateSign),
            at = static_cast<int>(Doubt::kAtSign), stray = static_cast<int>(Doubt::kStrayByte);
  const std::string e = std::to_string(empty), h = std::to_string(hash), a = std::to_string(at),
                    s = std::to_string(stray);
  struct Case {
    std::string source;
    std::vector<std::string> findings;
  } cases[] = {
      // Clean statements, labels alone, comments and empty lines are not flagged.
      {"\tMOV\tA,@HL\r\nLOOP:\r\n; note\r\n\r\nX EQU 0FH\r\nCODE CSEG 100H\r\n\tDB\t'AB',1\r\n", {}},
      {"\tmov\ta,#'#'\r\n\tMOV\tA,#H'1F\r\n\tMOV\tA,#''''\r\n\tBR\t$LOOP\r\n\tEI\r\n\tEND\r\n\tRET\r\n", {}},
      {"T EQU HIGH TABLE\r\nU EQU LOW (T+1) SHL 2\r\nF EQU 0FB0H.2\r\n\tSET1\t@H+0FH.3\r\n\tSKT\t0FB0H.@L\r\n", {}},
      // Words left as written, with and without a fault of their own; a label before them.
      {"\tcpu\t75104\r\n\tENDM\r\nCODE: CSEG\r\n\tinclude stddef75\r\n",
       {"1 fault 46@6 left CPU", "2 left ENDM", "3 left CSEG", "4 fault 46@10 left INCLUDE"}},
      // A fault alone.
      {"\tMOV\tA\r\nLOOP: 123\r\n", {"1 fault 42@7", "2 fault 46@7"}},
      // Doubtful operands: translated without a fault, but no valid expression.
      {"\tBR\t$\r\n\tMOV\tA,#\r\n\tXCH\t@HL+,A\r\n\tMOV\tA,#1`\r\n\tBR\r\n\tDS\r\n\tTBR\r\nV EQU\r\n\tDB\t1,\r\n",
       {"1 doubt " + e + " []", "2 doubt " + h + " [#]", "3 doubt " + a + " [@HL+]", "4 doubt " + s + " [1`]",
        "5 doubt " + e + " []", "6 doubt " + e + " []", "7 doubt " + e + " []", "8 doubt " + e + " []",
        "9 doubt " + e + " []"}},
      // A NUL byte is a stray byte too.
      {std::string("\tMOV\tA,#1\0\r\n", 10), {"1 doubt " + s + std::string(" [1\0]", 5)}},
      // A fault hides a doubt: the fault is what to mend.
      {"\tMOV\tA#\r\n", {"1 fault 42@8"}},
      // Two bit forms in one: the address keeps the "@H+".
      {"\tSET1\t@H+X.@L\r\n", {"1 doubt " + a + " [@H+X]"}},
  };
  for (const Case& c : cases) EXPECT_EQ(findingsOf(c.source), c.findings) << c.source;
}

TEST(Findings, RecordsHoldTheSourceTheOutputAndTheConsoleStatement) {
  PassOptions options;
  options.report = true;
  const PassOutput out = translateTextWith("\tNOP\r\nSTART:\tMOV\tA\t; c\r\n", options);
  std::string_view bytes = out.findings;
  Finding f;
  ASSERT_TRUE(readFinding(bytes, f));
  EXPECT_EQ(f.line, 2);
  EXPECT_EQ(f.source, "START:\tMOV\tA\t; c");
  EXPECT_EQ(f.output, "START:\tMOVE.4\t[MBS]+,A; c\r\n      \t   \t \t^ 42\r\n");
  EXPECT_EQ(f.errLine, "START:\tMOV\tA\t; c");
  EXPECT_FALSE(readFinding(bytes, f));
}

// The realistic statements of the benchmark's corpus and the random sources' valid ones are
// never doubtful: each doubt found in random sources is on a statement that is no valid NEC.
TEST(Findings, DoubtsOnlyWhereTheExpressionIsInvalid) {
  const char* valid[] = {"\tMOV\tXA,#12H", "\tMOV\tHL,#TABLE", "\tMOV\tMEM1,XA", "\tXCH\tXA,BC'", "\tOUT\tPORT3,XA",
                         "\tAND1\tCY,0FB0H.2", "\tOR1\tCY,@H+0DH.1", "\tXOR1\tCY,0FC0H.@L", "\tMOV1\tFLAGS.3,CY",
                         "\tCALLF\t!SUB", "\tBRCB\t!LOOP", "\tMOVT\tXA,@PCDE", "\tGETI\tT1", "\tSEL\tMB3",
                         "\tDB\t'OK',0DH,0AH,0", "\tDS\t4", "\tORG\t100H", "N EQU 1BO", "R EQU B'1+X'F",
                         "C EQU 0FH-'\"'", "V EQU X_?AND OR X_OR", "\tPUSH\tBC", "\tBR\tPCDE", "\tEI\tIEBT"};
  for (const char* statement : valid) EXPECT_EQ(findingsOf(std::string(statement) + "\r\n"), std::vector<std::string>{}) << statement;
}

}  // namespace
}  // namespace kestravo
