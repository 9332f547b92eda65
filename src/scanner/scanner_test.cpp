#include "scanner/scanner.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testing/test_state.h"

namespace kestravo {
namespace {

struct TakeCase {
  const char* statement;
  int posBefore;
  bool blankEnds;
  const char* operand;
  int posAfter;
};

TEST(TakeOperand, WorkedExamples) {
  const TakeCase cases[] = {
      {"MOV a,@hl ; load", 5, true, "A", 6},
      {"MOV a,@hl ; load", 7, true, "@HL", 10},
      {"MOV A , B", 5, true, "A", 6},
      {"MOV A , B", 5, false, "A", 7},
      {"X EQU 1 + 2 ; c", 7, false, "1 + 2", 13},
      {"X EQU 1 + 2 ; c", 7, true, "1", 8},
      {"X EQU 1|+ 2", 7, false, "1 + 2", 12},
      {"DB ' ',0", 4, true, "' '", 7},
      {"DB ';',0", 4, true, "';'", 7},
      {"DB ''',1", 4, true, "'''", 7},
      {"MOV A,#'a'", 7, true, "#'a'", 11},
      {"MOV A,#'abc'", 7, true, "#'abC'", 13},
      {"DB 'A B'", 4, true, "'A", 6},
      {"DB 'A B'", 4, false, "'A B'", 9},
      {"MOV A,", 7, true, "", 7},
      {"MOV A,'", 7, true, "'", 8},
      {"ADD A,#1|;x", 7, true, "#1", 9},
      {"ADD A,#1|;x", 7, false, "#1", 10},
      {"MOV A,b|c", 7, false, "B C", 10},
      {"X EQU a'b'c", 7, true, "A'b'C", 12},
  };
  for (const TakeCase& c : cases) {
    TestState t;
    t.load(tabs(c.statement));
    t.st.pos = c.posBefore;
    t.st.blankEndsOperand = c.blankEnds;
    takeOperand(t.st);
    EXPECT_EQ(t.st.operand.view(), c.operand) << c.statement << " from " << c.posBefore;
    EXPECT_EQ(t.st.pos, c.posAfter) << c.statement << " from " << c.posBefore;
    EXPECT_EQ(t.statement(), tabs(c.statement)) << "the statement itself is not changed";
  }
}

TEST(ReadIdentifier, WorkedExamples) {
  struct Case {
    const char* statement;
    const char* ident;
    int identEnd;
  } cases[] = {
      {"mov a,b", "MOV", 4},
      {"LABEL1: NOP", "LABEL1", 7},
      {"A?B_C9 x", "A?B_C9", 7},
      {"?X", "", 1},
      {"1AB", "", 1},
      {"_X", "", 1},
      {" X", "", 1},
      {"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX Y", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", 41},
      // Around 16 bytes, the step in which a name is measured.
      {"ABCDEFGHIJKLMNO,", "ABCDEFGHIJKLMNO", 16},
      {"ABCDEFGHIJKLMNOP,", "ABCDEFGHIJKLMNOP", 17},
      {"abcdefghijklmnopq,", "ABCDEFGHIJKLMNOPQ", 18},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", 17},
      // The bytes next to the letters, the digits, "?" and "_" end a name.
      {"AZaz09?_@", "AZAZ09?_", 9},
      {"Z[", "Z", 2},
      {"z{", "Z", 2},
      {"a`", "A", 2},
      {"K9/", "K9", 3},
      {"K:", "K", 2},
      {"Q\xC1", "Q", 2},
      {"Q\xFA", "Q", 2},
      {"Q\x7F", "Q", 2},
  };
  for (const Case& c : cases) {
    TestState t;
    t.load(c.statement);
    readIdentifier(t.st);
    EXPECT_EQ(t.st.ident.view(), c.ident) << c.statement;
    EXPECT_EQ(t.st.identStart, 1) << c.statement;
    EXPECT_EQ(t.st.identEnd, c.identEnd) << c.statement;
    EXPECT_EQ(t.st.pos, c.identEnd) << c.statement;
  }
}

TEST(ReadIdentifier, StopsAtTheEndOfATextWithoutItsSentinel) {
  TestState t;
  t.st.line.assign("ABCDEFGH X");
  t.st.line.truncate(3);
  t.st.lineBytes = t.st.line.data();
  t.st.pos = 1;
  readIdentifier(t.st);
  EXPECT_EQ(t.st.ident.view(), "ABC");
  EXPECT_EQ(t.st.pos, 4);
}

struct ScanCase {
  const char* statement;
  int posBefore;
  int posAfter;
  int error;  // 0: none
};

TEST(SkipToStatementEnd, PassesOverConstantsAndReportsOpenQuote) {
  const ScanCase cases[] = {
      {"END START ; x", 4, 11, 0}, {"PUBLIC ';' ;c", 7, 12, 0}, {"PUBLIC 'A;B' ;c", 7, 10, 0},
      {"PUBLIC '", 7, 9, 2},       {"PUBLIC 'AB'", 7, 12, 2},   {"PUBLIC 'A'", 7, 11, 0},
      {"PUBLIC ''''", 7, 12, 2},
  };
  for (const ScanCase& c : cases) {
    TestState t;
    t.load(c.statement);
    t.st.pos = c.posBefore;
    skipToStatementEnd(t.st);
    EXPECT_EQ(t.st.pos, c.posAfter) << c.statement;
    EXPECT_EQ(t.st.errNo * (t.st.errCol > 0), c.error) << c.statement;
    if (c.error) {
      EXPECT_EQ(t.st.errCol, c.posAfter) << c.statement;
    }
  }
}

TEST(ExpectCommaAndStatementEnd, MoveOrReport) {
  struct Case {
    const char* statement;
    int posBefore;
    bool comma;  // expectComma, else expectStatementEnd
    int posAfter;
    int error;
  } cases[] = {
      {"MOV A  ,  B", 6, true, 11, 0}, {"MOV A B", 6, true, 7, 42}, {"MOV A", 6, true, 6, 42},
      {"NOP   ; x", 4, false, 7, 0},   {"NOP  X", 4, false, 6, 46}, {"NOP", 4, false, 4, 0},
  };
  for (const auto& c : cases) {
    TestState t;
    t.load(c.statement);
    t.st.pos = c.posBefore;
    if (c.comma)
      expectComma(t.st);
    else
      expectStatementEnd(t.st);
    EXPECT_EQ(t.st.pos, c.posAfter) << c.statement;
    EXPECT_EQ(t.st.errCol > 0 ? t.st.errNo : 0, c.error) << c.statement;
    if (c.error) {
      EXPECT_EQ(t.st.errCol, c.posAfter) << c.statement;
    }
  }
}

TEST(SkipBlanks, StopsOnTheFirstOtherByteOrTheEnd) {
  // Runs of every length up to 20 from every start within 9 bytes (runs are measured eight
  // bytes at a time), of spaces and TABs mixed, before every kind of byte, and at the text's
  // end with blanks behind it in the buffer; in a statement with its CR sentinel and in a
  // text without. Each way of passing over blanks stops at the same byte; the check for the
  // statement's end reports what is not a comment or the end.
  for (const std::string behind : {"X", "\r", ";", "\x80", "\xA0", "\x89", "\x29", "\x0B", ""}) {
    for (int lead = 0; lead <= 8; ++lead) {
      for (int run = 0; run <= 20; ++run) {
        std::string text(static_cast<size_t>(lead), 'A');
        for (int k = 0; k < run; ++k) text += k % 3 == 1 ? '\t' : ' ';
        text += behind;
        for (const bool sentinel : {false, true}) {
          for (int way = 0; way < 3; ++way) {
            TestState t;
            if (sentinel) {
              t.load(text);
            } else {
              t.st.line.assign(text);
              t.st.lineBytes = t.st.line.data();
            }
            std::memcpy(t.st.line.buffer() + t.st.line.length(), "   X", 4);  // behind the end
            t.st.pos = lead + 1;
            if (way == 0) skipBlanks(t.st);
            if (way == 1) skipBlankRun(t.st);
            if (way == 2) expectStatementEnd(t.st);
            EXPECT_EQ(t.st.pos, lead + run + 1) << "lead " << lead << ", run " << run << ", before \""
                                                << behind << "\", way " << way << ", sentinel " << sentinel;
            if (way == 2) {
              EXPECT_EQ(t.st.errCol > 0, behind != "" && behind != "\r" && behind != ";") << text;
            }
          }
        }
      }
    }
  }
}

TEST(AcceptComma, WithoutCommaStopsOnFirstNonBlank) {
  TestState t;
  t.load("A   B");
  t.st.pos = 2;
  EXPECT_FALSE(acceptComma(t.st));
  EXPECT_EQ(t.st.pos, 5);
  t.load("A , B");
  t.st.pos = 2;
  EXPECT_TRUE(acceptComma(t.st));
  EXPECT_EQ(t.st.pos, 5);
}

TEST(ReplaceFields, KeepLayoutAroundTheEdit) {
  TestState t;
  t.load(tabs("|HALT|; stop"));
  t.st.pos = 2;
  readIdentifier(t.st);
  replaceMnemonic(t.st, 4, "SLEEP"_calm);
  EXPECT_EQ(t.statement(), tabs("|SLEEP|; stop"));
  EXPECT_EQ(t.st.pos, 6) << "positions stay those of the source";

  t.load(tabs("|MOV|A,@hl|;x"));
  t.st.pos = 6;
  takeOperand(t.st);
  expectComma(t.st);
  takeOperand(t.st);
  EXPECT_EQ(t.st.pos, 11);
  t.st.operand.assign("B,C");
  replaceOperandField(t.st, 6);
  EXPECT_EQ(t.statement(), tabs("|MOV|B,C|;x"));
  EXPECT_EQ(t.st.pos, 11);

  // An empty operand at the statement end inserts nothing.
  t.load("MOV A,");
  t.st.pos = 7;
  takeOperand(t.st);
  replaceOperandField(t.st, 7);
  EXPECT_EQ(t.statement(), "MOV A,");
  EXPECT_EQ(t.st.pos, 7);
}

TEST(Scanner, NeverReadsBehindTheText) {
  // A buffer that has lost its CR sentinel still ends where its text ends.
  TestState t;
  t.st.line.assign("PUBLIC 'A");
  t.st.pos = 1;
  skipToStatementEnd(t.st);
  EXPECT_EQ(t.st.pos, 10);
  t.st.pos = 8;
  takeOperand(t.st);
  EXPECT_EQ(t.st.operand.view(), "'A");
  // Bytes of a longer text stay behind the end; a plain operand stops at the end all the same.
  t.st.line.assign("MOV A,BCDEF");
  t.st.line.truncate(7);
  t.st.pos = 7;
  takeOperand(t.st);
  EXPECT_EQ(t.st.operand.view(), "B");
  EXPECT_EQ(t.st.pos, 8);
}

}  // namespace
}  // namespace kestravo
