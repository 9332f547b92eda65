#include "general/scanner.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/general_pass.h"
#include "testing/statement_cases.h"
#include "testing/test_state.h"

namespace kestravo {
namespace {

// Where an operand ends: at a comma, a blank (except in a value), a comment; a character
// constant is passed over whole, its quote and its semicolon with it.
TEST(Scanner, OperandsEndWhereTheyShould) {
  expectStatementCases({
      {"MOV a,@hl ; load", "MOVE.4 [MBS]+{HL},A ; load", "MOVE [MBS]+{HL},A ; load"},
      {"MOV A , B", "MOVE.4 B,A", "MOVE B,A"},
      {"X EQU 1 + 2 ; c", "X = 1 + 2; c"},
      {"X EQU 1|+ 2", "X = 1 + 2"},
      {"DB ' ',0", ".DATA.8 \" \",0"},
      {"DB ';',0", ".DATA.8 \";\",0"},
      {"MOV A,#''',B", "MOVE.4 #\"'\",A,B\n             ^ 46", "MOVE #\"'\",A,B\n           ^ 46"},
      // In a data list a doubled quote is one quote of a string's text, here one that the
      // line ends.
      {"DB ''',1", "|.ASCII|\"',1\""},
      {"MOV A,#'a'", "MOVE.4 #\"a\",A", "MOVE #\"a\",A"},
      {"MOV A,#'abc'", "MOVE.4 #\"a\"C\",A", "MOVE #\"a\"C\",A"},
      {"DB 'A B'", "|.ASCII|\"A B\""},
      {"MOV A,", "MOVE.4 [MBS]+,A", "MOVE [MBS]+,A"},
      {"MOV A,'", "MOVE.4 [MBS]+\",A", "MOVE [MBS]+\",A"},
      {"ADD A,#1|;x", "ADD A,#1|;x\n    ^ 46"},
      {"MOV A,b|c", "MOVE.4 B,A|c\n          |^ 46", "MOVE B,A|c\n        |^ 46"},
      {"X EQU a'b'c", "X = A\"b\"C"},
  });
}

// Where a name ends: behind letters, digits, "?" and "_", whatever its length (names are
// measured 16 bytes at a time); every byte next to those in the code table ends it.
TEST(Scanner, NamesEndWhereTheyShould) {
  expectStatementCases({
      {"mov a,b", "MOVE.4 B,A", "MOVE B,A"},
      {"LABEL1: NOP", "LABEL1: NOP"},
      {"A?B_C9 x", "A?B_C9 x\n       ^ 46"},
      {"?X", "?X\n^ 46"},
      {"1AB", "1AB\n^ 46"},
      {"_X", "_X\n^ 46"},
      {" X", " X"},
      {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX Y",
       "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX Y\n                                         ^ 46"},
      {"ABCDEFGHIJKLMNO,", "ABCDEFGHIJKLMNO,\n               ^ 46"},
      {"ABCDEFGHIJKLMNOP,", "ABCDEFGHIJKLMNOP,\n                ^ 46"},
      {"abcdefghijklmnopq,", "abcdefghijklmnopq,\n                 ^ 46"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {"ABCDEFGHIJKLMNOP:|halt", "ABCDEFGHIJKLMNOP:|SLEEP"},
      {"abcdefghijklmnopq:|halt", "abcdefghijklmnopq:|SLEEP"},
      {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX:|halt", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX:|SLEEP"},
      {"AZaz09?_@", "AZaz09?_@\n        ^ 46"},
      {"Z[", "Z[\n ^ 46"},
      {"z{", "z{\n ^ 46"},
      {"a`", "a`\n ^ 46"},
      {"K9/", "K9/\n  ^ 46"},
      {"K:", "K:"},
      {"Q\xC1", "Q\xC1\n ^ 46"},
      {"Q\xFA", "Q\xFA\n ^ 46"},
      {"Q\x7F", "Q\x7F\n ^ 46"},
      {"Q\xC1:|HALT", "Q\xC1:|HALT\n ^ 46"},
  });
}

// Operands left as written run to the comment or the end, constants passed over whole; a
// constant left open is error 2 where the statement ends.
TEST(Scanner, OperandsLeftAsWrittenAndOpenConstants) {
  expectStatementCases({
      {"END START ; x", ".END START ; x"},
      {"PUBLIC ';' ;c", "; PUBLIC ';' ;c"},
      {"PUBLIC 'A;B' ;c", "; PUBLIC 'A;B' ;c"},
      {"PUBLIC '", "; PUBLIC '\n          ^ 2"},
      {"PUBLIC 'AB'", "; PUBLIC 'AB'\n             ^ 2"},
      {"PUBLIC 'A'", "; PUBLIC 'A'"},
      {"PUBLIC ''''", "; PUBLIC ''''\n             ^ 2"},
  });
}

// A comma between operands may have blanks around it; a missing one is error 42 where it
// belongs; more than a comment behind the statement is error 46.
TEST(Scanner, CommasAndTheStatementEnd) {
  expectStatementCases({
      {"MOV A  ,  B", "MOVE.4 B,A", "MOVE B,A"},
      {"SKE A , B", "COMPSKIP.4,EQ B,A", "COMPSKIP,EQ B,A"},
      {"MOV A B", "MOVE.4 B,A\n      ^ 42", "MOVE B,A\n      ^ 42"},
      {"MOV A   B", "MOVE.4 B,A\n        ^ 42", "MOVE B,A\n        ^ 42"},
      {"MOV A", "MOVE.4 [MBS]+,A\n     ^ 42", "MOVE [MBS]+,A\n     ^ 42"},
      // A blank ends the first operand, so a word behind it stands where the comma belongs.
      {"MOV A X,B", "MOVE.4 X,A,B\n      ^ 42", "MOVE X,A,B\n      ^ 42"},
      {"XCH XA Y,BC", "EX.8 XA,[MBS]+Y,BC\n       ^ 42", "EX XA,[MBS]+Y,BC\n       ^ 42"},
      {"AND1 CY X,F.1", "AND.1 X,C,F.1\n        ^ 42", "AND X,C,F.1\n        ^ 42"},
      {"NOP   ; x", "NOP   ; x"},
      {"NOP  X", "NOP  X\n     ^ 46"},
      {"NOP", "NOP"},
  });
}

// Fields replaced in place keep the layout around them.
TEST(Scanner, ReplacedFieldsKeepTheLayout) {
  expectStatementCases({
      {"|HALT|; stop", "|SLEEP|; stop"},
      {"|MOV|A,@hl|;x", "|MOVE.4|[MBS]+{HL},A|;x", "|MOVE|[MBS]+{HL},A|;x"},
      {"MOV A,", "MOVE.4 [MBS]+,A", "MOVE [MBS]+,A"},
  });
}

// Runs of blanks of every length up to 20 (runs are measured eight bytes at a time, from any
// start), of spaces and TABs mixed, behind fields that end anywhere in the first 16 bytes and
// before every kind of byte: a comment or the end closes the statement, any other byte is
// error 46, marked under it.
TEST(Scanner, BlankRunsOfEveryLength) {
  for (const std::string head : {"NOP", "L:NOP", "LABEL:\tNOP", "LONGLABEL1:\tHALT"}) {
    for (const std::string behind : {"X", ";", ";x", "\x80", "\xA0", "\x89", "\x29", "\x0B", ""}) {
      for (int run = 1; run <= 20; ++run) {
        std::string blanks;
        for (int k = 0; k < run; ++k) blanks += k % 3 == 1 ? '\t' : ' ';
        const std::string source = head + blanks + behind;
        std::string output = source;
        if (head.find("HALT") != std::string::npos) output.replace(output.find("HALT"), 4, "SLEEP");
        if (!behind.empty() && behind[0] != ';') {
          std::string marker;
          for (char c : output.substr(0, output.size() - behind.size())) marker += c == '\t' ? '\t' : ' ';
          output += "\n" + marker + "^ 46";
        }
        expectStatement(source, output, output);
      }
    }
  }
}

// A name is read upper-cased, 16 bytes at a time: every small letter, a to z, at every place
// of its 32 bytes kept (and behind them) comes out a capital, through both cores (BASE writes
// the name it reads).
TEST(Scanner, EverySmallLetterOfANameIsUpperCased) {
  for (int shift = 0; shift < 26; ++shift) {
    std::string name, upper;
    for (int k = 0; k < 35; ++k) name += static_cast<char>('a' + (k + shift) % 26);
    for (int k = 0; k < 32; ++k) upper += static_cast<char>(name[static_cast<size_t>(k)] - 'a' + 'A');
    expectStatement("BASE " + name, ".BASE " + upper, ".BASE " + upper);
    TestState io;
    io.st.line.assign(name + "\r");
    io.st.pos = 1;
    general::readIdentifier(io.st);
    EXPECT_EQ(io.st.ident.view(), upper);
  }
}

// A last line without a line end is read to its last byte and no further.
TEST(Scanner, TheLastLineWithoutALineEnd) {
  for (const std::string source : {"PUBLIC 'A", "MOV A,BCDEF", "MOV A,B", "X EQU 0FH", "LABEL", "NOP  X"}) {
    for (const bool fast : {false, true}) {
      const Core core = fast ? Core::kFast : Core::kGeneral;
      const PassOutput ended = translateTextWith(source + "\r\n", PassOptions{}, nullptr, core);
      const PassOutput open = translateTextWith(source, PassOptions{}, nullptr, core);
      EXPECT_EQ(passDifference(open, ended), "") << source << (fast ? " (fast core)" : "");
    }
    EXPECT_EQ(translateText(source).file, translateText(source + "\r\n").file) << source;
  }
}

}  // namespace
}  // namespace kestravo
