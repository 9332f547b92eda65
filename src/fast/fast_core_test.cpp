#include "fast/fast_core.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testing/general_pass.h"
#include "testing/statement_cases.h"
#include "testing/terminal_source.h"
#include "testing/test_state.h"
#include "words/word_list_file.h"

namespace kestravo {
namespace {

TEST(FastCore, FindsEveryRowWithOneProbe) { EXPECT_EQ(fast::rowsFoundAtOnce(), fast::rowCount()); }

// The fast core takes the clean statements of every form itself (a fast core that handed
// them all to the general core would give the same bytes, only slowly), and hands on what it
// leaves to the general core: faults, unknown words, a string without its end.
TEST(FastCore, TakesTheCleanStatementsAndHandsOnTheRest) {
  const struct {
    const char* source;
    bool taken;
  } cases[] = {
      {"", true},
      {"; comment", true},
      {"LOOP:", true},
      {"\tMOV\tA,@HL ; load", true},
      {"\tmov\txa,#12h", true},
      {"\tXCH\tA,@HL-", true},
      {"\tMOV\tXA,#'a'", true},
      {"\tIN\tA,PORT0", true},
      {"\tDECS\tCOUNT", true},
      {"\tAND1\tCY,@H+0DH.1", true},
      {"\tSKT\tCY", true},
      {"\tCLR1\t0FC0H.@L", true},
      {"\tBR\t$LOOP", true},
      {"\tCALLF\t!SUB", true},
      {"\tDI", true},
      {"\tGETI\t0AH", true},
      {"\tMOVT\tXA,@PCDE", true},
      {"\tSEL\tMB3", true},
      {"\tPUSH\tBC", true},
      {"\tNOT1\tCY", true},
      {"\tHALT", true},
      {"\tDB\t1,2 , 0FFH ; data", true},
      {"\tORG\t100H", true},
      {"\tBASE\tHEX", true},
      {"C1\tEQU\tHIGH TABLE+LOW(X SHL 2)", true},
      {"CODE CSEG 100H", true},
      {"\tMOV\tXA,#H'1f+'a'", true},
      {"\tMOV\tA", false},     // fault: no comma
      {"LOOP: 123", false},    // fault: no mnemonic
      {"\tNOP\tX", false},     // fault: more than a comment behind
      {"\tEND\t'", false},     // fault: an open constant
      {"\tDB\t'AB',0", true},  // a string: lines of its own
      {"MSG:\tDB\t1,'It''s \"so\"',2 ; text", true},
      {"\tDB\t'AB' ,  'CD',  1", true},
      {"\tDB\t'AB", false},  // a string without its end
  };
  for (const auto& c : cases) {
    for (bool report : {false, true}) {
      PassOptions options;
      options.report = report;
      const std::string input = tabs(c.source) + "\r\n";
      const std::int64_t before = fast::linesHandedOn();
      const PassOutput fastOut = translateWithFastCore(input, options);
      EXPECT_EQ(fast::linesHandedOn() - before, c.taken ? 0 : 1) << c.source;
      EXPECT_EQ(passDifference(fastOut, translateWithGeneralCore(input, options)), "") << c.source;
    }
  }
}

// A word without a row (left as written, with its fault and its report on the console, or
// decided by a rule of the word list, a directive behind its name and a control line among
// them) is the fast core's own, byte for byte as the general core's, console and counts too;
// where doubts are wanted (the report, /W), the general core's, which records it.
TEST(FastCore, TakesWordsWithoutARowUnlessDoubtsAreWanted) {
  words::WordList list;
  ASSERT_EQ(readWordList("TITLE = .TITLE\nEXTRN = .IMPORT expressions\ncpu comment\nBIT keep\nMACRO comment\n"
                         "$EJECT keep\n$INC = .INS\nPUBLIC = .EXPORT expressions\nSCANKEY = SCAN\n"
                         "SEGMENT8 keep\nLONGWORDS = LW expressions\n$PAGEWIDTH comment\n$PAGE7 keep\n",
                         list),
            "");
  const char* const sources[] = {
      "|JMP|X",
      "|ENDM",
      "L1: JMP X ; c",
      "|MVO|A,B",
      "|crl1|flag.1",
      "FLAG1|BIT|20H.0",
      "OUTNB MACRO P,V",
      "X BIT,1",
      "$INCLUDE (P.INC)",
      "  $EJECT",
      "$",
      "|TITLE|'KEYS'",
      "|extrn|a, low b ; c",
      "|EXTRN",
      "L: cpu 75104",
      "|PUBLIC|X,Y",
      "SCANKEY A,B",
      "$inc x",
      "|INCLUDE|ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 1",
      // Words of up to 8 bytes are found by their key, longer ones by their bytes.
      "|segment8|X",
      "|SEGMENT8X|X",
      "|EGMENT8|X",
      "|longwords|a,b ; c",
      "|LONGWORD|a,b",
      "$pagewidth 80",
      "$PAGEWIDT",
      "$page7",
      "$PAGE",
      "LONGNAME9|BIT|1",
      "NAME8ABC|segment8",
      "N|LONGWORDS|1,2",
  };
  for (const char* source : sources) {
    for (const bool withList : {false, true}) {
      for (const int mode : {0, 1, 2}) {  // 0 plain, 1 /L, 2 the report
        PassOptions options;
        options.words = withList ? &list : nullptr;
        options.located = mode == 1;
        options.report = mode == 2;
        const std::string input = tabs(source) + "\r\n";
        const std::int64_t before = fast::linesHandedOn();
        const PassOutput fastOut = translateWithFastCore(input, options);
        EXPECT_EQ(fast::linesHandedOn() != before, mode == 2)
            << source << " list " << withList << " mode " << mode;
        EXPECT_EQ(passDifference(fastOut, translateWithGeneralCore(input, options)), "")
            << source << " list " << withList << " mode " << mode;
      }
    }
  }
}

// Faults of words left as written, shown on the console line after line, more than its
// buffer holds at once: nothing is lost or reordered, and no line is handed on.
TEST(FastCore, ShowsManyFaultsOfWordsLeftAsWritten) {
  const std::string input = manyFaultLines(30000);
  for (const bool located : {false, true}) {
    PassOptions options;
    options.located = located;
    const std::int64_t before = fast::linesHandedOn();
    EXPECT_EQ(passDifference(translateWithFastCore(input, options), translateWithGeneralCore(input, options)),
              "");
    EXPECT_EQ(fast::linesHandedOn(), before);
  }
}

// With the porting report, a doubtful statement (PUBLIC made a comment, a statement that does
// not read back as CALM among them) is the general core's to note; without it, the fast core
// takes the statement.
TEST(FastCore, HandsOnDoubtfulOperandsOnlyForTheReport) {
  for (const char* source :
       {"\tMOV\tA,#", "\tBR\t!", "X EQU", "\tMOV\tA,@X", "\tDB\t1,,2", "\tBR\t$+2", "\tBR\t$",
        "\tMOV\tA,#12H+", "X EQU Y AND", "B EQU 0FF5H.3", "\tMOV\tA,FLAGS.0", "K CSEG AT 1+", "\tSEL\tMB",
        "\tSKT\tX+.1", "\tPUBLIC\tSTART,SCAN", "\tSET1\t@H+FLAG",
        // What does not read back as CALM.
        "\tSKF\tCY", "\tIN\tA,PT3", "X EQU 12Q9", "\tMOV\tA,#16", "\tXCH\tA,XA", "K CSEG 100H X"}) {
    for (bool report : {false, true}) {
      PassOptions options;
      options.report = report;
      const std::string input = tabs(source) + "\r\n";
      const std::int64_t before = fast::linesHandedOn();
      const PassOutput fastOut = translateWithFastCore(input, options);
      EXPECT_EQ(fast::linesHandedOn() - before, report ? 1 : 0) << source;
      EXPECT_EQ(passDifference(fastOut, translateWithGeneralCore(input, options)), "") << source;
    }
  }
}

// A byte of each class in front of an operand (a NUL, another control byte, DEL, bytes from
// 0x80 up) stays where it is, and the operand is what it is with that byte: never a memory
// form, a register pair or a carry. A NUL once made "\0@HL" the key of "@HL".
TEST(FastCore, AByteOfEveryClassInFrontOfAnOperand) {
  const struct {
    const char* source;  // "%" stands for the byte
    const char* output;
    const char* outputNoSizes;
  } rows[] = {
      {"|MOV|A,%@HL", "|MOVE.4|[MBS]+%@HL,A", "|MOVE|[MBS]+%@HL,A"},
      {"|MOV|A,%@DE", "|MOVE.4|[MBS]+%@DE,A", "|MOVE|[MBS]+%@DE,A"},
      {"|MOV|XA,%HL", "|MOVE.8|[MBS]+%HL,XA", "|MOVE|[MBS]+%HL,XA"},
      {"|XCH|A,%@HL+", "|EX.4|A,[MBS]+%@HL+", "|EX|A,[MBS]+%@HL+"},
      {"|SKE|A,%@HL", "|COMPSKIP.4,EQ|[MBS]+%@HL,A", "|COMPSKIP,EQ|[MBS]+%@HL,A"},
      {"|OUT|PORT3,%XA", "|MOVE.4|%XA,[MBS]+O_PORT3", "|MOVE|%XA,[MBS]+O_PORT3"},
      {"|INCS|%@HL", "|INCSKIP.4,0|[MBS]+%@HL", "|INCSKIP,0|[MBS]+%@HL"},
      {"|INCS|%HL", "|INCSKIP.4,0|[MBS]+%HL", "|INCSKIP,0|[MBS]+%HL"},
      {"|MOVT|XA,%@PCDE", "|MOVE.8|%@PCDE,XA", "|MOVE|%@PCDE,XA"},
      {"|BR|%PCDE", "|JUMP|%PCDE", "|JUMP|%PCDE"},
      {"|SKT|%CY", "|TESTSKIP.4,BS|%CY", "|TESTSKIP,BS|%CY"},
      {"|AND1|CY,%@H+X.1", "|AND.1|%@H+X:#1,C", "|AND|%@H+X:#1,C"},
      {"|PUSH|%HL", "|PUSH.8|%HL", "|PUSH|%HL"},
      {"|DB|%X,1", "|.DATA.8|%X,1", "|.DATA.8|%X,1"},
      {"V EQU %X", "V = %X", "V = %X"},
  };
  for (const char byte : {'\0', '\x01', '\x1f', '\x7f', '\x80', '\xff'}) {
    const auto with = [byte](std::string text) {
      for (char& c : text)
        if (c == '%') c = byte;
      return text;
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << "byte " << static_cast<int>(static_cast<unsigned char>(byte)));
      expectStatement(with(row.source), with(row.output), with(row.outputNoSizes));
    }
  }
}

// Letters beside a character constant are upper-cased as the rest of an operand is, and a pair
// of the other bank keeps its quote, in both cores (the fast core takes such an operand with
// its quote the long way).
TEST(FastCore, OperandsWithQuotes) {
  expectStatementCases({
      {"|MOV|A,#'a'+xyz", "|MOVE.4|#\"a\"+XYZ,A", "|MOVE|#\"a\"+XYZ,A"},
      {"|MOV|XA,HL'", "|MOVE.8|HL',XA", "|MOVE|HL',XA"},
      {"|XCH|XA',BC", "|EX.8|XA',BC", "|EX|XA',BC"},
      {"|INCS|DE'", "|INCSKIP.8,0|DE'", "|INCSKIP,0|DE'"},
      {"X EQU 'q'+abz", "X = \"q\"+ABZ"},
      {"|SKE|A,#'z'", "|COMPSKIP.4,EQ|#\"z\",A", "|COMPSKIP,EQ|#\"z\",A"},
  });
  // The fast core takes them itself.
  const std::int64_t before = fast::linesHandedOn();
  translateText("\tMOV\tXA,HL'\r\n\tXCH\tXA',BC\r\n\tINCS\tDE'\r\n\tMOV\tA,#'a'+xyz\r\nX EQU 'q'+abz\r\n");
  EXPECT_EQ(fast::linesHandedOn(), before);
}

// An operand that is a name alone is copied upper-cased; an operator word alone, or a name
// with more behind it, is walked. Both cores agree, in every letter case.
TEST(FastCore, ANameAloneAndTheOperatorWordsAlone) {
  for (const char* operand :
       {"X",    "x",      "OR",     "or",
        "Or",   "LOW",    "low",    "SHL",
        "SHR",  "MOD",    "NOT",    "AND",
        "XOR",  "HIGH",   "high",   "ORE",
        "LOWS", "HIGHER", "XORX",   "ANDY",
        "A?B",  "X_1",    "x1y2z3", "X'",
        "X$",   "X.1",    "X+1",    "ABCDEFGHIJKLMNOPQRSTUVWXYZ_?0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
    for (const char* form : {"\tBR\t!%\r\n", "\tMOV\tA,#%\r\n", "X EQU %\r\n", "\tDB\t%,%\r\n"}) {
      std::string input = form;
      for (size_t at; (at = input.find('%')) != std::string::npos;) input.replace(at, 1, operand);
      for (const bool sizes : {true, false}) {
        PassOptions options;
        options.withSizes = sizes;
        EXPECT_EQ(
            passDifference(translateWithFastCore(input, options), translateWithGeneralCore(input, options)),
            "")
            << input;
      }
    }
  }
}

// Every field of statements of every form starting at every place up to behind byte 64, where
// a line's first class bits end and the stretch's maps take over: a run of blanks, TABs or
// both, of every length up to 72, put in each gap between the fields, against the general
// core, and the fast core taking the line.
TEST(FastCore, FieldsAtEveryPlaceAroundByte64AsByTheGeneralCore) {
  const std::string statements[] = {
      "L1: MOV A , @HL ;c",
      "MOV XA,#12H",
      "XCH A,@HL+;c",
      "BR !LOOP ;c",
      "SET1 F.3,",
      "X EQU 1 + 2 ;c",
      "DB 1 , 2,3;c",
      "IN A , PORT3",
      "AND1 CY , F.1;",
      "MOVT XA,@PCDE",
      "INCS HL",
      "SEL MB3 ;",
      "mov a,b",
  };
  const PassOptions options;
  for (const std::string& statement : statements) {
    for (size_t gap = 0; gap <= statement.size(); ++gap) {
      if (gap != 0 && gap != statement.size() && statement[gap - 1] != ' ' && statement[gap] != ',' &&
          statement[gap] != ';')
        continue;
      for (size_t run = 1; run <= 72; ++run) {
        for (const char* blanks : {" ", "\t", " \t"}) {
          std::string padding;
          for (size_t k = 0; k < run; ++k) padding += blanks[k % std::strlen(blanks)];
          std::string source = "\t";
          source.append(statement, 0, gap).append(padding).append(statement, gap).append("\r\n");
          const std::string difference =
              passDifference(translateTextWith(source, options), translateWithGeneralCore(source, options));
          ASSERT_EQ(difference, "") << source;
          ASSERT_EQ(checkFastCoreTakes(source, options), "") << source;
        }
      }
    }
  }
}

// A console that fails while the general core writes a fault's report on it (a terminal's,
// flushed at once) ends the pass at that line, as the line-at-a-time loop does.
TEST(FastCore, ConsoleFailingOnAFaultEndsThePassThere) {
  struct FailingSink : ByteSink {
    bool write(const char*, size_t) override { return false; }
  };
  for (const bool fast : {true, false}) {
    TestState io;
    FailingSink failing;
    OutputBuffer console(&failing);
    io.st.console = &console;
    io.st.consoleIsTerminal = true;
    io.st.progressStars = false;
    io.st.inputName = "in.asm";
    std::string input;
    for (int k = 1; k <= 40; ++k) input += k % 10 == 0 ? "\tMOV\tA\r\n" : "\tNOP\r\n";
    MemorySource in(input);
    LineReader reader(in);
    const general::PassResult result =
        fast ? fast::translateLines(io.st, reader) : general::translateLines(io.st, reader);
    EXPECT_EQ(result, general::PassResult::ConsoleFailed) << fast;
    EXPECT_EQ(io.st.lineCount, 10) << fast;
  }
}

// Typed at a terminal, the input ends at the first Ctrl-D (a read of nothing): neither core
// asks the terminal for more, which would wait for a second one.
TEST(FastCore, TheInputEndsAtTheFirstReadOfNothing) {
  for (const bool fast : {true, false}) {
    TestState io;
    TerminalSource in;
    LineReader reader(in);
    const general::PassResult result =
        fast ? fast::translateLines(io.st, reader) : general::translateLines(io.st, reader);
    EXPECT_EQ(result, general::PassResult::Done) << fast;
    EXPECT_EQ(io.fileOutput(), "\tNOP\r\n") << fast;
    EXPECT_TRUE(reader.atEnd()) << fast;  // and asked again, it stays at its end
    EXPECT_EQ(in.reads, 2) << fast;
  }
}

}  // namespace
}  // namespace kestravo
