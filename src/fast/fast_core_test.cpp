#include "fast/fast_core.h"

#include <gtest/gtest.h>

#include "testing/general_pass.h"

namespace kestravo {
namespace {

TEST(FastCore, FindsEveryRowWithOneProbe) { EXPECT_EQ(fast::rowsFoundAtOnce(), fast::rowCount()); }

// The fast core takes the clean statements of every form itself (a fast core that handed
// them all to the general core would give the same bytes, only slowly), and hands on what it
// leaves to the general core: faults, unknown words, strings in data lists.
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
      {"\tSKE\tA,#'a'", true},
      {"\tIN\tA,PORT0", true},
      {"\tDECS\tCOUNT", true},
      {"\tAND1\tCY,@H+0DH.1", true},
      {"\tSKT\tCY", true},
      {"\tCLR1\t0FC0H.@L", true},
      {"\tBR\t$+2", true},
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
      {"\tPUBLIC\tSTART,SCAN", true},
      {"C1\tEQU\tHIGH TABLE+LOW(X SHL 2)", true},
      {"CODE CSEG 100H", true},
      {"\tMOV\tA,#H'1f+'a'", true},
      {"\tMOV\tA", false},            // fault: no comma
      {"LOOP: 123", false},           // fault: no mnemonic
      {"\tNOP\tX", false},            // fault: more than a comment behind
      {"\tEND\t'", false},            // fault: an open constant
      {"\tJMP\tX", false},            // a word without a row
      {"\tDB\t'AB',0", false},        // a string: lines of its own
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

// With the porting report, a doubtful operand is the general core's to note; without it, the
// fast core takes the statement.
TEST(FastCore, HandsOnDoubtfulOperandsOnlyForTheReport) {
  for (const char* source : {"\tMOV\tA,#", "\tBR\t!", "X EQU", "\tMOV\tA,@X", "\tDB\t1,,2"}) {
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

}  // namespace
}  // namespace kestravo
