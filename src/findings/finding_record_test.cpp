#include "findings/finding_record.h"

#include <gtest/gtest.h>

#include <random>

#include "testing/random_source.h"
#include "testing/translate_text.h"

namespace kestravo {
namespace {

/// The findings of a source, one line of text each: "LINE fault N@COL>SOURCECOL cCAUSE",
/// "left WORD", "doubt KIND@SOURCECOL [EXPRESSION]", joined by blanks.
std::vector<std::string> findingsOf(const std::string& source) {
  PassOptions options;
  options.report = true;
  const PassOutput out = translateTextWith(source, options);
  EXPECT_EQ(out.findings, translateTextWith(source, options, nullptr, Core::kGeneral).findings)
      << "the general core alone: " << source;
  std::vector<std::string> lines;
  std::string_view bytes = out.findings;
  Finding f;
  while (readFinding(bytes, f)) {
    std::string line = std::to_string(f.line);
    if (f.errNo != 0)
      line += " fault " + std::to_string(f.errNo) + "@" + std::to_string(f.errCol) + ">" +
              std::to_string(f.sourceCol) + " c" + std::to_string(static_cast<int>(f.cause));
    if (f.leftAsWritten()) line += " left " + std::string(f.word);
    if (f.doubt != Doubt::kNone)
      line += " doubt " + std::to_string(static_cast<int>(f.doubt)) + "@" + std::to_string(f.doubtCol) +
              " [" + std::string(f.expression) + "]";
    lines.push_back(line);
  }
  EXPECT_TRUE(bytes.empty()) << "a record cut short";
  return lines;
}

TEST(Findings, WhatNeedsAPersonsHand) {
  const auto d = [](Doubt doubt) { return " doubt " + std::to_string(static_cast<int>(doubt)); };
  const auto c = [](Cause cause) { return " c" + std::to_string(static_cast<int>(cause)); };
  const std::string e = d(Doubt::kEmpty), h = d(Doubt::kImmediateSign), a = d(Doubt::kAtSign),
                    s = d(Doubt::kStrayByte);
  struct Case {
    std::string source;
    std::vector<std::string> findings;
  } cases[] = {
      // Clean statements, labels alone, comments and empty lines are not flagged.
      {"\tMOV\tA,@HL\r\nLOOP:\r\n; note\r\n\r\nX EQU 0FH\r\nCODE CSEG 100H\r\n\tDB\t'AB',1\r\n", {}},
      {"\tmov\txa,#'#'\r\n\tMOV\tA,#H'F\r\n\tMOV\tXA,#''''\r\n\tBR\t$LOOP\r\n\tEI\r\n\tEND\r\n\tRET\r\n", {}},
      {"T EQU HIGH TABLE\r\nU EQU LOW (T+1) SHL 2\r\n\tSET1\t@H+0FH.3\r\n\tSKT\t0FB0H.@L\r\n\tSEL\tRB1\r\n",
       {}},
      {"\tDB\t'DON''T PRESS',0\r\nV EQU '+'\r\nW EQU X_AND\r\nC CSEG UNITS\r\n\tBR\t$-LOOP\r\n",
       {"5" + d(Doubt::kShortBranchPrefix) + "@5 [$-LOOP]"}},
      // Words left as written, with and without a fault of their own (its cause: the word);
      // a label before them.
      {"\tcpu\t75104\r\n\tENDM\r\nCODE: CSEG\r\n\tinclude stddef75\r\n",
       {"1 fault 46@6>6" + c(Cause::kUntranslatedWord) + " left CPU", "2 left ENDM", "3 left CSEG",
        "4 fault 46@10>10" + c(Cause::kUntranslatedWord) + " left INCLUDE"}},
      // Faults, each with its cause and its column in the source (behind rewritten text).
      {"\tMOV\tA\r\nLOOP: 123\r\n\tMOV\tA,#LOW DIGITS\r\n?W: DECS A\r\n$INCLUDE (PORTS.INC)\r\n\tMOV\tA B\r\n"
       "\tNOP\tX\r\n\tEND\t'\r\nL: _X\r\n",
       {"1 fault 42@7>7" + c(Cause::kMissingSecondOperand), "2 fault 46@7>7" + c(Cause::kNoMnemonic),
        "3 fault 46@27>13" + c(Cause::kBlankEndsOperand), "4 fault 46@1>1" + c(Cause::kNameStart),
        "5 fault 46@1>1" + c(Cause::kControlLine), "6 fault 42@8>8" + c(Cause::kMissingComma),
        "7 fault 46@6>6" + c(Cause::kExtraText), "8 fault 2@8>7" + c(Cause::kOpenConstant),
        "9 fault 46@4>4" + c(Cause::kNameStart)}},
      // Behind a string of a data list, the statement is rebuilt: the column is still the source's.
      {"M:\tDB\t'AB'X\r\n", {"1 fault 46@5>11" + c(Cause::kExtraText)}},
      // Doubtful operands: translated without a fault, but no valid expression.
      {"\tMOV\tA,#\r\n\tXCH\t@HL+,A\r\n\tMOV\tA,#1`\r\n\tBR\r\n\tDS\r\n\tTBR\r\nV EQU\r\n\tDB\t1,\r\n",
       {"1" + h + "@8 [#]", "2" + a + "@6 [@HL+]", "3" + s + "@8 [1`]", "4" + e + "@4 []", "5" + e + "@4 []",
        "6" + e + "@5 []", "7" + e + "@6 []", "8" + e + "@7 []"}},
      // Translations that cannot be what the author meant.
      {"\tBR\t$+2\r\n\tBR\t$\r\n\tMOV\tA,#12H+\r\nQ EQU X SHL\r\n\tMOV\tA,#16\r\nB EQU 0FF5H.3\r\n"
       "KEYDN EQU FLAGS.0\r\n\tDB\t'UNTERM,0\r\n\tSEL\tMB\r\n\tSKT\tX+.1\r\n",
       {"1" + d(Doubt::kShortBranchPrefix) + "@5 [$+2]", "2" + d(Doubt::kShortBranchPrefix) + "@5 [$]",
        "3" + d(Doubt::kTrailingOperator) + "@8 [16'12+]", "4" + d(Doubt::kTrailingOperator) + "@7 [X .SL.]",
        "5" + d(Doubt::kValueRange) + "@8 [#16]", "6" + d(Doubt::kBitNotation) + "@7 [16'FF5.3]",
        "7" + d(Doubt::kBitNotation) + "@11 [FLAGS.0]", "8" + d(Doubt::kUnclosedString) + "@5 [UNTERM,0]",
        "9" + d(Doubt::kNoBank) + "@6 [MB]", "10" + d(Doubt::kTrailingOperator) + "@6 [X+]"}},
      // A NUL byte is a stray byte too.
      {std::string("\tMOV\tA,#1\0\r\n", 10), {"1" + s + std::string("@8 [1\0]", 7)}},
      // A fault hides a doubt: the fault is what to mend.
      {"\tMOV\tA#\r\n", {"1 fault 42@8>8" + c(Cause::kMissingSecondOperand)}},
      // Two bit forms in one: the address keeps the "@H+".
      {"\tSET1\t@H+X.@L\r\n", {"1" + a + "@7 [@H+X]"}},
  };
  for (const Case& k : cases) EXPECT_EQ(findingsOf(k.source), k.findings) << k.source;
}

// What the translation writes is read back as CALM: a statement that is not well formed is
// doubtful, with the cause that reading found and the field that holds it as written. These
// come out of the mechanical rules without a fault. The column is the source's of the byte
// where reading stopped, where the field in front of it stands in the source as written
// (letter case aside), else the field's: a number rewritten in front of it (8'129,
// [MBS]+16'1G) keeps the field's column.
TEST(Findings, WhatIsNotCalmWhenReadBack) {
  const auto d = [](Doubt doubt, int column, std::string_view field) {
    return "1 doubt " + std::to_string(static_cast<int>(doubt)) + "@" + std::to_string(column) + " [" +
           std::string(field) + "]";
  };
  const struct {
    const char* source;
    std::string finding;
  } cases[] = {
      {"\tMOV\tXA,#'AB'", d(Doubt::kLongConstant, 10, "#\"A\"\",XA")},
      {"X EQU H'", d(Doubt::kOpenQuote, 8, "H\"")},
      {"\tSKF\tCY", d(Doubt::kUnknownMnemonic, 2, "TESTSKIPC")},
      {"\tskf\tcy", d(Doubt::kUnknownMnemonic, 2, "TESTSKIPC")},
      {"\tSKTCLR\tCY ; c", d(Doubt::kUnknownMnemonic, 2, "TCLRSKIPC")},
      {"\tIN\tA,0FH", d(Doubt::kNotAPort, 7, "0FH")},
      {"\tIN\tA,PT3", d(Doubt::kNotAPort, 7, "PT3")},
      {"\tOUT\tPORT15,$XA", d(Doubt::kNotAPort, 13, "$XA")},
      {"\tMOVT\tXA,LAB", d(Doubt::kNotAPort, 10, "LAB")},
      {"\tSET1\t0FB0H.2.3", d(Doubt::kSecondBitNumber, 7, "[MBS]+16'FB0:#2.3")},
      {"\tSET1\t@H+FLAG", d(Doubt::kHPlusWithoutBit, 7, "@H+FLAG")},
      {"X EQU 12Q9", d(Doubt::kRadixDigit, 7, "8'129")},
      {"N EQU 1BO", d(Doubt::kRadixDigit, 9, "1BO")},
      {"\tMOV\tA,H'1G", d(Doubt::kRadixDigit, 8, "[MBS]+16'1G")},
      {"\tDB\t2B", d(Doubt::kRadixDigit, 6, "2B")},
      {"\tDB\t1,'AB',2,3G", d(Doubt::kRadixDigit, 15, "3G")},
      {"\tMOV\tXA,#1G0H", d(Doubt::kRadixDigit, 11, "#1G0H")},
      {"\tADDS\tA,#1OH", d(Doubt::kRadixDigit, 9, "#8'1H")},
      {"Y EQU 1+(2", d(Doubt::kUnbalanced, 9, "1+(2")},
      {"CODE CSEG 100H 2", d(Doubt::kMissingOperator, 11, "16'100 2")},
      {"X EQU A EQ B", d(Doubt::kMissingOperator, 9, "A EQ B")},
      {"\tSET1\tFL:AG1", d(Doubt::kStrayByte, 9, "FL:AG1")},
      {"\tSKT\tFLAG1]", d(Doubt::kStrayByte, 11, "FLAG1]")},
      {"\tSEL\tMB10'", d(Doubt::kNoDigits, 6, "#10'")},
      {"\tBR'", d(Doubt::kUnknownMnemonic, 2, "JUMP\"")},
      {"\tINCS\tBITCNT'", d(Doubt::kOpenQuote, 7, "[MBS]+BITCNT\"")},
      {"\tPUSH\tA", d(Doubt::kBadOperand, 7, "A")},
      {"\tPOP", d(Doubt::kOperandCount, 5, "")},
      {"\tMOV1\tCY,0FB0H.2.1", d(Doubt::kSecondBitNumber, 10, "16'FB0:#2.1")},
      {"\tAND\tA,#(1", d(Doubt::kUnbalanced, 9, "#(1")},
      // Widths that do not fit the size written, at the operand that does not fit.
      {"\tMOV\tA,HL", d(Doubt::kNarrowRegister, 6, "A")},
      {"\tMOVT\tA,@PCXA", d(Doubt::kNarrowRegister, 7, "A")},
      {"\tXCH\tA,XA", d(Doubt::kNarrowRegister, 6, "A")},
      {"\tMOV\tXA,A", d(Doubt::kWideRegister, 6, "XA")},
      {"\tOUT\tPORT3,XA'", d(Doubt::kWideRegister, 12, "XA'")},
      {"\tMOV\tL,#D'3328", d(Doubt::kValueRange, 8, "#10'3328")},
      {"\tADDC\t@HL,#10011001B", d(Doubt::kValueRange, 11, "#2'10011001")},
      {"\tMOV\tBC,#O'5545", d(Doubt::kValueRange, 9, "#8'5545")},
      {"\tmov\ta,#'x'", d(Doubt::kValueRange, 8, "#\"x\"")},
      {"\tSEL\tMB16", d(Doubt::kValueRange, 6, "#16")},
      {"\tMOV\tA,#LOW(1234H)", d(Doubt::kValueRange, 8, "#((16'1234)) .AND. 16'FF")},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> found = findingsOf(std::string(c.source) + "\r\n");
    EXPECT_EQ(found, std::vector<std::string>{c.finding}) << c.source;
  }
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

// Valid statements of every form are never flagged: the realistic statements of the
// benchmark's corpus, the random sources' valid ones, and the forms of real code.
TEST(Findings, DoubtsOnlyWhereTheExpressionIsInvalid) {
  const char* valid[] = {"\tMOV\tXA,#12H",
                         "\tMOV\tHL,#TABLE",
                         "\tMOV\tMEM1,XA",
                         "\tXCH\tXA,BC'",
                         "\tOUT\tPORT3,XA",
                         "\tAND1\tCY,0FB0H.2",
                         "\tOR1\tCY,@H+0DH.1",
                         "\tXOR1\tCY,0FC0H.@L",
                         "\tMOV1\tFLAGS.3,CY",
                         "\tCALLF\t!SUB",
                         "\tBRCB\t!LOOP",
                         "\tMOVT\tXA,@PCDE",
                         "\tGETI\tT1",
                         "\tSEL\tMB3",
                         "\tDB\t'OK',0DH,0AH,0",
                         "\tDS\t4",
                         "\tORG\t100H",
                         "R EQU B'1+X'F",
                         "C EQU 0FH-'\"'",
                         "V EQU X_?AND OR X_OR",
                         "\tPUSH\tBC",
                         "\tBR\tPCDE",
                         "\tEI\tIEBT"};
  for (const char* statement : valid)
    EXPECT_EQ(findingsOf(std::string(statement) + "\r\n"), std::vector<std::string>{}) << statement;
  // The forms of a third party's source, in small letters as it writes them.
  const char* sampleForms[] = {"\tbr\t$loop",
                               "\tbr\t!sub+200h",
                               "\tbrcb\tloop-5",
                               "\tbr\tpcde",
                               "\tbr\tpcxa",
                               "\tcall\t!200h",
                               "\tcall\t2000h",
                               "\tcallf\t!200h",
                               "\tadds\ta,#5",
                               "\tadds\txa,#30",
                               "\tadds\txa,hl'",
                               "\tadds\tde,xa",
                               "\taddc\ta,@hl",
                               "\tsubs\txa,bc",
                               "\tsubc\ta,@hl",
                               "\tand\ta,#13",
                               "\tor\ta,@hl",
                               "\txor\txa,bc",
                               "\tske\ta,@hl",
                               "\tske\txa,#12h",
                               "\tmov\ta,@hl+",
                               "\tmov\txa,@hl",
                               "\tmov\t@hl,a",
                               "\tmov\txa,#20h",
                               "\tmov\ta,mem",
                               "\tmov\tmem,xa",
                               "\txch\ta,@hl-",
                               "\txch\txa,de'",
                               "\tincs\t@hl",
                               "\tincs\thl",
                               "\tdecs\ta",
                               "\tdecs\tmem",
                               "\tset1\tmem.2",
                               "\tclr1\t@h+0fh.3",
                               "\tskt\t0ff0h.@l",
                               "\tsktclr\t0fb0h.1",
                               "\tand1\tcy,0fb0h.2",
                               "\tor1\tcy,@h+5.1",
                               "\txor1\tcy,0ff0h.@l",
                               "\tmov1\tcy,mem.3",
                               "\tmov1\tmem.3,cy",
                               "\tnot1\tcy",
                               "\tsel\trb2",
                               "\tsel\tmb10",
                               "\tin\ta,port0",
                               "\tout\tport3,xa",
                               "\tmovt\txa,@pcde",
                               "\tpush\tbc",
                               "\tpop\thl",
                               "\tnot\ta",
                               "\trorc\ta",
                               "\tei\tiet0",
                               "\tdi",
                               "\tei",
                               "\tgeti\t20h",
                               "\thalt",
                               "\tstop",
                               "\tnop",
                               "\tret",
                               "\treti",
                               "\trets",
                               "label:\tmov\ta,#0fh ; set",
                               "v\tequ\t0fh",
                               "w\tset\tv+1",
                               "code\tcseg\t100h",
                               "data\tdseg",
                               "\tdb\t'text',0dh,0ah,0",
                               "\tds\t4",
                               "\torg\t200h",
                               "\tend"};
  for (const char* statement : sampleForms)
    EXPECT_EQ(findingsOf(std::string(statement) + "\r\n"), std::vector<std::string>{}) << statement;
}

}  // namespace
}  // namespace kestravo
