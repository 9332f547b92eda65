#include "report/totals.h"

#include <gtest/gtest.h>

#include "findings/finding_texts.h"

namespace kestravo {
namespace {

// The SARIF column counts code points of the line as its snippet holds it: a UTF-8 sequence is
// one, a byte that is no UTF-8 is one (U+FFFD); on ASCII text it is the byte column.
TEST(ReportFindings, ColumnsInCodePoints) {
  const struct {
    std::string text;
    int byteColumn;
    int column;
  } cases[] = {
      {"\tMOV\tA,#LOW DIGITS", 13, 13},  // ASCII: the same
      {"\tMOV\tA,#LOW DIGITS", 19, 19},  // just behind the end
      {"; \xc3\xa4\xc3\xb6 X", 8, 6},    // two letters of two bytes each in front
      {"\xe2\x82\xac X", 5, 3},          // one of three bytes
      {"\x82\xa0 X", 4, 4},              // two bytes that are no UTF-8: one each
      {"\xc3 X", 3, 3},                  // a sequence cut short counts its byte
      {"AB", 1, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(codePointColumn(c.text, c.byteColumn), c.column) << c.text;
}

// A record says first what to mend first: the fault, else the doubt, else the word left as
// written; each with its cause.
TEST(ReportFindings, PlaceAndMessageOfARecord) {
  Finding f;
  f.source = "\ttitle\t'KEYS'";
  f.word = "TITLE";
  EXPECT_EQ(findingColumn(f), 2);
  EXPECT_EQ(leftMessage(f), "TITLE is not translated; the statement is left as written");
  f.errNo = 46;
  f.errCol = 8;
  f.sourceCol = 8;
  f.cause = Cause::kUntranslatedWord;
  EXPECT_EQ(findingColumn(f), 8);
  EXPECT_EQ(faultMessage(f),
            "end of statement expected; TITLE is not translated: the statement is left as written, and its "
            "operands "
            "are not read");
  Finding d;
  d.source = "\tBR\t$+2";
  d.doubt = Doubt::kShortBranchPrefix;
  d.doubtCol = 5;
  d.expression = "$+2";
  EXPECT_EQ(findingColumn(d), 5);
  EXPECT_EQ(doubtMessage(d),
            "\"$\" is read as the short-branch prefix; if the location counter is meant, write APC in its "
            "place: $+2");
}

}  // namespace
}  // namespace kestravo
