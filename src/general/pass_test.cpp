#include "general/pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "testing/general_pass.h"
#include "testing/statement_cases.h"
#include "testing/translate_text.h"

namespace kestravo {
namespace {

TEST(Pass, HeaderFollowsTheDataSizeSwitch) {
  EXPECT_EQ(translateText("", true).header, crlf({"|.PROC|UCOM75X", "|.PROCSET DATASIZE", "|.LAYOUT LENGTH 0",
                                                  "|.BASE   10'10", "|.REF    UCOM75X"}));
  EXPECT_EQ(translateText("", false).header,
            crlf({"|.PROC|UCOM75X", "|.PROCSET NODATASIZE", "|.LAYOUT LENGTH 0", "|.BASE   10'10",
                  "|.REF    UCOM75X"}));
}

struct LinesCase {
  const char* source;
  std::initializer_list<std::string_view> output;
};

void expectStatements(const LinesCase* begin, const LinesCase* end) {
  for (const LinesCase* c = begin; c != end; ++c) {
    const std::string input = tabs(c->source) + "\r\n";
    EXPECT_EQ(translateText(input).file, crlf(c->output)) << c->source;
    EXPECT_EQ(translateWithFastCore(input, PassOptions{}).file, crlf(c->output))
        << "fast core: " << c->source;
    EXPECT_EQ(translateWithGeneralCore(input, PassOptions{}).file, crlf(c->output))
        << "general core: " << c->source;
  }
}

TEST(Pass, StatementsWithoutMnemonic) {
  const LinesCase cases[] = {
      {"", {""}},
      {"; comment only", {"; comment only"}},
      {"||; indented comment", {"||; indented comment"}},
      {"   ", {"   "}},
      {"LOOP:", {"LOOP:"}},
      {"LOOP: ; here", {"LOOP: ; here"}},
      {"COUNT EQU 10", {"COUNT = 10"}},
      {"COUNT|EQU|10", {"COUNT|=|10"}},
      {"COUNT EQU 10 ; items", {"COUNT = 10; items"}},
      {"X EQU", {"X ="}},
      {"X EQU 1 2", {"X = 1 2"}},
      {"LIMIT SET COUNT+1", {"LIMIT == COUNT+1"}},
      {"limit set count+1", {"limit == COUNT+1"}},
      {"X equ 'a'", {"X = \"a\""}},
      {"MASK EQU 0FH", {"MASK = 16'F"}},
      {"HI EQU HIGH TABLE ; top", {"HI = ( TABLE) .SR. 8; top"}},
      {"CODE CSEG 100H", {"CODE: .APC 0 ; CSEG 16'100", "|.LOC|16'100"}},
      {"RAM DSEG 20H", {"RAM: .APC 1 ; DSEG 16'20", "|.LOC|16'20"}},
      {"CODE CSEG 100H ; main code", {"CODE: .APC 0 ; CSEG 16'100; main code", "|.LOC|16'100"}},
      {"RAM DSEG 20 ; data", {"RAM: .APC 1 ; DSEG 20; data", "|.LOC|20"}},
      {"CODE|CSEG", {"CODE:|.APC 0 ; CSEG"}},
      {"BR SET", {"BR =="}},
      {"X SETX 1", {"X SETX 1", "  ^ 46"}},
  };
  expectStatements(std::begin(cases), std::end(cases));
}

TEST(Pass, DefinitionWordsAreFoundAsByTheReference) {
  // A second word makes a definition or a segment start only when it is one of the four words
  // whole, in either case: not a word that starts with one, nor one cut short by the end.
  for (const std::string word :
       {"EQU",  "equ",   "eQu",  "EQU_", "EQU?", "EQU1", "EQUX",   "EQ",    "E",   "SET",
        "Set",  "SET1",  "SETS", "SE",   "CSEG", "cseg", "CSEG_",  "CSEGG", "CSE", "DSEG",
        "dSeG", "DSEG0", "DSE",  "ESEG", "EQUS", "CSEQ", "\xC5QU", "E\xD1U"}) {
    for (const std::string tail : {"", " 1", ";c", "\t2", ",3", "'", "\xE9"}) {
      const std::string source = "X " + word + tail + "\r\n";
      const PassOutput got = translateText(source);
      const PassOutput expected = translateWithGeneralCore(source, PassOptions{});
      EXPECT_EQ(got.file, expected.file) << source;
      EXPECT_EQ(got.console, expected.console) << source;
    }
  }
}

TEST(Pass, StatementFaultsAreMarked) {
  const LinesCase cases[] = {
      {"LOOP: 123", {"LOOP: 123", "      ^ 46"}},
      {"LOOP:|123", {"LOOP:|123", "     |^ 46"}},
      {"*comment", {"*comment", "^ 46"}},
      {"EQU 5", {"EQU 5", "    ^ 46"}},
      {"LABEL : NOP", {"LABEL : NOP", "      ^ 46"}},
      {"COUNT EQU 1,2", {"COUNT = 1,2", "         ^ 46"}},
      {"CODE CSEG 1,2", {"CODE: .APC 0 ; CSEG 1,2", "                     ^ 46", "|.LOC|1"}},
  };
  expectStatements(std::begin(cases), std::end(cases));
}

TEST(Pass, ConsoleReportKeepsTabsUnderTheFault) {
  const PassOutput r = translateText(tabs("LOOP:|123 ; x|y\r\n"));
  EXPECT_EQ(r.console, crlf({"LOOP:|123 ; x|y", "     |^ 46"}));
  EXPECT_EQ(r.errors, 1);
}

TEST(Pass, OnlyTheFirstFaultOfALineCounts) {
  const PassOutput r = translateText("CODE CSEG 1,2 X\r\nA: 1\r\n");
  EXPECT_EQ(r.errors, 2);
  EXPECT_EQ(r.lines, 2);
}

TEST(Pass, LineLengthLimits) {
  // A comment of n bytes in all: the first 254 arrive.
  auto comment = [](size_t n) {
    std::string s(1, ';');
    s.append(n - 1, 'Z');
    return s;
  };
  EXPECT_EQ(translateText(comment(254) + "\r\n").file, comment(254) + "\r\n");
  EXPECT_EQ(translateText(comment(255) + "\r\n").file, comment(254) + "\r\n");
  EXPECT_EQ(translateText(comment(300) + "\r\nNEXT:\r\n").file, comment(254) + "\r\nNEXT:\r\n");
}

// Statements whose last field ends at, or runs over, the 254 bytes kept: the field is cut
// where the statement is, by both cores.
TEST(Pass, FieldsEndingAtTheLineLimit) {
  for (size_t length = 250; length <= 258; ++length) {
    const auto name = [&](size_t head) { return std::string(std::min<size_t>(length, 254) - head, 'N'); };
    expectStatement("|MOV|A," + std::string(length - 7, 'N'), "|MOVE.4|[MBS]+" + name(7) + ",A",
                    "|MOVE|[MBS]+" + name(7) + ",A");
    expectStatement("|BR|" + std::string(length - 4, 'N'), "|JUMP|" + name(4), "|JUMP|" + name(4));
    expectStatement("X EQU " + std::string(length - 6, 'N'), "X = " + name(6), "X = " + name(6));
    expectStatement("|SET1|F." + std::string(length - 8, '1'),
                    "|SET.4|[MBS]+F:#" + std::string(std::min<size_t>(length, 254) - 8, '1'),
                    "|SET|[MBS]+F:#" + std::string(std::min<size_t>(length, 254) - 8, '1'));
    const std::string nop = "|NOP|" + std::string(length - 6, ' ') + ";";
    expectStatement(nop, nop.substr(0, std::min<size_t>(length, 254)),
                    nop.substr(0, std::min<size_t>(length, 254)));
  }
}

// Runs of blanks and the fields behind them where the statement ends, at and around the 254
// bytes that are kept: a run measured a byte too far, or a field cut a byte short, shows in
// the output, the console or the report's records, against the reference.
TEST(Pass, BlankRunsAndFieldsAtTheLineLimitAsByTheReference) {
  PassOptions options;
  options.report = true;
  options.located = true;
  const std::string heads[] = {"\tMOV\tA,", "X EQU ",  "L: DB ",    "\tBR\t",
                               "\tSET1\t",  "\tcpu\t", "\tMOV\tA,#"};
  const std::string tails[] = {"", "1", "@HL", ";c", "'", "X;", "1 2", "`"};
  for (const std::string& head : heads) {
    for (const std::string& tail : tails) {
      for (size_t blanks = 1; blanks <= 20; ++blanks) {
        for (size_t length = 236; length <= 258; ++length) {
          // head, filler, a run of blanks and TABs, the tail: `length` bytes in all.
          const std::string run = std::string(blanks / 2, ' ') + std::string(blanks - blanks / 2, '\t');
          if (head.size() + run.size() + tail.size() >= length) continue;
          const std::string filler(length - head.size() - run.size() - tail.size(), 'Q');
          const std::string source = head + filler + run + tail + "\r\n" + "\t" + run + "NOP" + run + "\r\n";
          const std::string difference =
              passDifference(translateTextWith(source, options), translateWithGeneralCore(source, options));
          ASSERT_EQ(difference, "") << "length " << length << ", " << blanks << " blanks: " << source;
          ASSERT_EQ(checkFastCoreTakes(source, options), "")
              << "length " << length << ", " << blanks << " blanks: " << source;
        }
      }
    }
  }
}

// /L's lines are read by editors' and CI's problem matchers for gcc: VS Code's $gcc, say. Each
// fault's line and each warning's is theirs, with its severity, column and (for a fault) its
// number in brackets at the end.
TEST(Pass, LocatedLinesReadAsGccDiagnostics) {
  const std::regex gcc(R"(^(.*?):(\d+):(\d*):?\s+(?:fatal\s+)?(warning|error):\s+(.*)$)");
  const std::string input =
      crlf({"LOOP: 123", "|MOV|A", "|MVO|A,B", "|cpu|75104", "|END|'", "|MOV|A,@LH", "|BR|$+2", "|NOP"});
  PassOptions options;
  options.located = true;
  options.warnings = true;
  for (const PassOutput& out :
       {translateTextWith(input, options), translateWithGeneralCore(input, options)}) {
    std::vector<std::string> found;
    for (size_t at = 0; at < out.console.size();) {
      const size_t end = out.console.find("\r\n", at);
      const std::string line = out.console.substr(at, end - at);
      at = end + 2;
      std::smatch m;
      if (line.rfind("in.asm:", 0) != 0) continue;
      ASSERT_TRUE(std::regex_match(line, m, gcc)) << line;
      std::string entry = m[2].str() + ":" + m[3].str() + " " + m[4].str();
      std::smatch number;
      const std::string message = m[5].str();
      if (std::regex_search(message, number, std::regex(R"( \[(\d+)\]$)"))) entry += " " + number[1].str();
      found.push_back(entry);
    }
    const std::vector<std::string> expected = {"1:7 error 46", "2:7 error 42", "3:6 error 46", "4:6 error 46",
                                               "5:7 error 2",  "6:8 warning",  "7:5 warning"};
    EXPECT_EQ(found, expected);
  }
}

TEST(Pass, ProgressStarsAndReports) {
  // 250 lines whose only fault is line 150.
  std::string input;
  for (int k = 1; k <= 250; ++k) input += k == 150 ? "LOOP: 123\r\n" : "; ok\r\n";
  const PassOutput r = translateText(input);
  EXPECT_EQ(r.console, "*\r\nLOOP: 123\r\n      ^ 46\r\n*");
  EXPECT_EQ(r.lines, 250);

  // An error on line 100 comes after the star, on a line of its own.
  input.clear();
  for (int k = 1; k <= 100; ++k) input += k == 100 ? "1\r\n" : "\r\n";
  EXPECT_EQ(translateText(input).console, "*\r\n1\r\n^ 46\r\n");
}

TEST(Pass, EchoShowsEveryLineAndNoStars) {
  std::string input;
  for (int k = 1; k <= 120; ++k) input += k == 2 ? "*x\r\n" : "\r\n";
  const PassOutput r = translateText(input, true, true);
  std::string expected = "\r\n*x\r\n*x\r\n^ 46\r\n";
  for (int k = 3; k <= 120; ++k) expected += "\r\n";
  EXPECT_EQ(r.console, expected);
}

TEST(Pass, LineEndsAndBytes) {
  EXPECT_EQ(translateText("A:\rB:\nC:\r\nD:").file, "A:\r\nB:\r\nC:\r\nD:\r\n");
  EXPECT_EQ(translateText("A:\x1a"
                          "B:\r\n")
                .file,
            "A:\r\n");
  const std::string bytes("; \x00\x80\xff\x81\x40 \xe3\x81\x82", 11);
  EXPECT_EQ(translateText(bytes + "\r\n").file, bytes + "\r\n");
  EXPECT_EQ(translateText("").lines, 0);
  EXPECT_EQ(translateText("\r\n\r\n").file, "\r\n\r\n");
}

}  // namespace
}  // namespace kestravo
