#pragma once

// For tests: the statement tables, each row a NEC statement and its CALM with and without
// sizes, run through both cores and read back; and the rows that are no valid NEC.
//
// Tested by: the tests that use it (dispatch_test.cpp and the general core's tests).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "general/read_back.h"
#include "testing/general_pass.h"
#include "testing/translate_text.h"

namespace kestravo {

/// One source statement through the whole pass, with and without data sizes, in the fast core
/// (the program's) and the general core.
/// Outputs are the output file's lines (marker lines included) joined by "\n"; "|" is a TAB.
struct StatementCase {
  const char* source;
  const char* output;
  const char* outputNoSizes = nullptr;  ///< under /N; nullptr: the same as output
};

inline std::string expectedLines(std::string_view lines) {
  std::string result;
  for (;;) {
    const size_t nl = lines.find('\n');
    result += tabs(lines.substr(0, nl)) + "\r\n";
    if (nl == std::string_view::npos) break;
    lines.remove_prefix(nl + 1);
  }
  return result;
}

/// The rows of the statement tables, any size, whose translation reading back flags: no valid
/// NEC, by group.
inline constexpr std::string_view kNoNecRowsThatReadingBackFlags[] = {
    // Numbers with digits that their radix does not have, or with a quote left over.
    "X|EQU|0A5D",
    "X|EQU|0GH",
    "X|EQU|19B",
    "X|EQU|1A7Q",
    "X|EQU|1BD",
    "X|EQU|1BO",
    "X|EQU|1BQ",
    "X|EQU|1B_",
    "X|EQU|1D?",
    "X|EQU|1DO",
    "X|EQU|1DQ",
    "X|EQU|1DQ+1BX",
    "X|EQU|1OH",
    "X|EQU|2B",
    "X|EQU|8Q",
    "X|EQU|97Q",
    "X|EQU|9O",
    "X|EQU|B'1$",
    "X|EQU|B'12H",
    "X|EQU|B'2",
    "X|EQU|D'1A",
    "X|EQU|D'9AH",
    "X|EQU|H'FGH",
    "X|EQU|H'G",
    "X|EQU|O'78H",
    "X|EQU|O'7H'F",
    "X|EQU|O'8",
    "X|EQU|X'F'A'",
    "|DS|1BO",
    "D:|DS|1DQ+1BX",
    "BR|!X'1F'",
    "BR|!X'1F'+'",
    "MOV|A,#X'1F'",
    "SEL MB0FH",
    // Character constants of more or less than one character, or not closed.
    "MOV A,#'abc'",
    "MOV A,'",
    "X EQU a'b'c",
    "X|EQU|'",
    "X|EQU|'A",
    "X|EQU|'AB'",
    "X|EQU|'H''",
    "X|EQU|07H'\"'",
    "X|EQU|0FFH'A'",
    "INCS|A'",
    "INCS|HL''",
    // Names that begin with an operator word's "_" or "?", or "$" in front of a name.
    "X|EQU|?XOR",
    "X|EQU|_AND",
    "X|EQU|$1",
    "X|EQU|$a",
    // Bit operands: two bit numbers, a number that is no bit, none at all.
    "AND1|CY,0FB0H.1.@L",
    "AND1|CY,0FB0H.2.3",
    "AND1|CY,0FFH",
    "AND1|CY,A.B.@L",
    "AND1|CY,A.BL.@L",
    "SET1|0FB0H.1.@L",
    "SET1|0FB0H.2.3",
    "SET1|0FFH",
    "SET1|A.B.@L",
    "SET1|A.BL.@L",
    "|MOV1|CY,A.B.@L",
    "|SKT|A.B.@L",
    "AND1|CY,",
    "SET1|",
    "|SKT",
    "|SKT|",
    // Forms that NEC does not have: the carry's SKF and SKTCLR, ports that are no PORTn,
    // MOVT from anything but @PCDE and @PCXA, PUSH and POP without their pair.
    "|SKF|CY",
    "|SKTCLR|CY",
    "|IN|A,0FH",
    "|IN|A,PT3",
    "|OUT|PORT3,",
    "MOVT XA,LAB",
    "|MOVT|XA,",
    "POP",
    "|PUSH|",
    // Widths that do not fit, whatever the size: a 4-bit register beside a pair, a value
    // beyond 4 bits (a character's code counts) into a 4-bit register.
    "|MOV|A,BC",
    "MOV|A,BC",
    "|MOV|A,HL'",
    "MOV|A,HL'",
    "|MOV|A,XA",
    "MOV|A,XA",
    "|MOV|XA,A",
    "|XCH|A,XA",
    "|MOV|A,#0FFH",
    "MOV|A,#0FFH",
    "|MOV|A,#12H",
    "MOV|A,#12H",
    "MOV|A,#'A'+1",
    "MOV A,#'a'",
    "|MOV|A,#'a'",
    "|SKE|A,#'z'",
};

/// The rows of the statement tables that are no valid NEC (typos, forms NEC does not have)
/// and whose translation, read back, is not well-formed CALM (withSizes: translated with data
/// sizes, not under /N). Reading back flags no other row; a row with a control byte or a byte
/// from 0x7F up in it is no valid NEC either.
inline bool isNoNecRowThatReadingBackFlags(std::string_view source, bool withSizes) {
  // Widths that do not fit the size that the translation writes, and with it, that of the
  // first register: without sizes, these read as CALM.
  static constexpr std::string_view kRowsWithSizes[] = {
      "MOVT A,@PCDE",
      "|OUT|PORT,XA'",
  };
  for (std::string_view row : kRowsWithSizes)
    if (withSizes && source == row) return true;
  for (std::string_view row : kNoNecRowsThatReadingBackFlags)
    if (source == row) return true;
  for (char c : source)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || static_cast<unsigned char>(c) >= 0x7F)
      return true;
  return false;
}

/// Whether reading the translation back adds a doubt to the statement exactly where the row
/// is listed by isNoNecRowThatReadingBackFlags; what is wrong, or an empty text.
inline std::string readBackFlagsOnlyWhatIsNoNec(const std::string& source, const std::string& input,
                                                const PassOptions& options) {
  PassOptions reported = options;
  reported.report = true;
  const PassOutput read = translateWithGeneralCore(input, reported);
  general::setReadBackForTesting(false);
  const PassOutput unread = translateWithGeneralCore(input, reported);
  general::setReadBackForTesting(true);
  const bool flagged = read.findings != unread.findings;
  const bool listed = isNoNecRowThatReadingBackFlags(source, options.withSizes);
  if (flagged && !listed) return "reading the translation back flags it: valid NEC must read as CALM";
  bool printable = true;
  for (char c : source) {
    const unsigned char u = static_cast<unsigned char>(c);
    printable = printable && (c == '\t' || (u >= 0x20 && u < 0x7F));
  }
  if (!flagged && listed && printable) return "listed as flagged, but its translation reads as CALM";
  return {};
}

/// One statement (and the lines that it writes, "|" for a TAB) through both cores: the
/// program's (the fast core) and the general core alone; the fast core must take it itself
/// when it is clean.
inline void expectStatement(const std::string& source, const std::string& output,
                            const std::string& outputNoSizes) {
  for (bool sizes : {true, false}) {
    const std::string expected = expectedLines(sizes ? output : outputNoSizes);
    const std::string input = tabs(source) + "\r\n";
    const char* mode = sizes ? "" : " under /N";
    PassOptions options;
    options.withSizes = sizes;
    EXPECT_EQ(translateWithFastCore(input, options).file, expected) << "fast core: " << source << mode;
    EXPECT_EQ(translateWithGeneralCore(input, options).file, expected) << "general core: " << source << mode;
    EXPECT_EQ(checkFastCoreTakes(input, options), "") << source << mode;
    EXPECT_EQ(readBackFlagsOnlyWhatIsNoNec(source, input, options), "") << source << mode;
  }
}

inline void expectStatementCases(std::initializer_list<StatementCase> cases) {
  for (const StatementCase& c : cases)
    expectStatement(c.source, c.output, c.outputNoSizes ? c.outputNoSizes : c.output);
}

}  // namespace kestravo
