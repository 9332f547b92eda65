#include "general/expression.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testing/statement_cases.h"

namespace kestravo {
namespace {

// An expression is the value of a definition: "X EQU <NEC>" becomes "X = <CALM>", through
// every core.
void expectExpression(const std::string& source, const std::string& calm) {
  expectStatement("X|EQU|" + source, "X|=|" + calm, "X|=|" + calm);
}

struct Case {
  const char* source;
  const char* calm;
};

void expectAll(std::initializer_list<Case> cases) {
  for (const Case& c : cases) expectExpression(c.source, c.calm);
}

TEST(RewriteExpression, SuffixedNumbers) {
  expectAll({
      {"0FFH", "16'FF"}, {"00FFH", "16'0FF"}, {"0H", "16'0"},    {"1AH", "16'1A"},    {"0FFX", "16'FF"},
      {"1BH", "16'1B"},  {"10BH", "16'10B"},  {"0DH", "16'D"},   {"1DH", "16'1D"},    {"0A5DH", "16'A5D"},
      {"10B", "2'10"},   {"101B", "2'101"},   {"777Q", "8'777"}, {"777O", "8'777"},   {"12D", "10'12"},
      {"1D", "10'1"},    {"12", "12"},        {"1BD", "1BD"},    {"97Q", "97Q"},      {"1A7Q", "1A7Q"},
      {"0A5D", "0A5D"},  {"19B", "19B"},      {"0", "0"},        {"07H+1", "16'7+1"}, {"2B", "2B"},
      {"1B+1", "2'1+1"},
  });
}

TEST(RewriteExpression, PrefixedNumbers) {
  expectAll({
      {"H'1F", "16'1F"},
      {"X'AB", "16'AB"},
      {"H'0F", "16'0F"},
      {"D'99", "10'99"},
      {"O'17", "8'17"},
      {"Q'17", "8'17"},
      {"B'0101", "2'0101"},
      {"H'G", "H\"G"},
      {"B'2", "B\"2"},
      {"O'8", "O\"8"},
      {"D'1A", "10'1A"},
      {"H'1F+B'1", "16'1F+2'1"},
      {"h'1f", "16'1f"},  // upper-cased in the statement, "h" is a radix letter
  });
}

TEST(RewriteExpression, CharacterConstants) {
  expectAll({
      {"'A'", "\"A\""},
      {"'a'", "\"a\""},
      {"'\"'", "\"\"\"\""},
      {"'''", "\"'\""},
      {"''''", "\"'\""},  // a quote, doubled
      {"''''+1", "\"'\"+1"},
      {"'A", "\"A"},
      {"'AB'", "\"A\"\""},
      {"'", "\""},
      {"#'A'", "#\"A\""},
      {"'H''", "\"H\"\""},
  });
}

TEST(RewriteExpression, LocationCounter) {
  expectAll({{"$", "APC"}, {"$+2", "APC+2"}, {"$1", "$1"}, {"$_X", "APC_X"}, {"$$", "APCAPC"}, {"$a", "$A"}});
}

TEST(RewriteExpression, Operators) {
  expectAll({
      {"HIGH LABEL", "( LABEL) .SR. 8"},
      {"HIGH(TABLE+1)", "((TABLE+1)) .SR. 8"},
      {"HIGH X+1", "( X+1) .SR. 8"},
      {"1+HIGH X", "1+( X) .SR. 8"},
      {"LOW(X+1)", "((X+1)) .AND. 16'FF"},
      {"LOW X", "( X) .AND. 16'FF"},
      {"A SHL 2", "A .SL. 2"},
      {"A SHR 1", "A .SR. 1"},
      {"X MOD 3", "X .MOD. 3"},
      {"NOT X", ".NOT. X"},
      {"A AND 0FH", "A .AND. 16'F"},
      {"A OR B", "A .OR. B"},
      {"A XOR B", "A .XOR. B"},
      {"A.AND.B", "A..AND..B"},
      {"HIGHER", "HIGHER"},
      {"NOTE", "NOTE"},
      {"ORG", "ORG"},
  });
}

// An expression that ends in an operator (a sign, an opening parenthesis or an operator word,
// in any letter case as taken) lacks an operand; a word that only ends in an operator's
// letters, a number's digits and a name's part do not.
TEST(RewriteExpression, EndsInOperator) {
  for (const char* word :
       {"AND", "OR", "XOR", "MOD", "SHL", "SHR", "NOT", "HIGH", "LOW", "+", "-", "*", "/", "("}) {
    EXPECT_TRUE(general::endsInOperator(std::string("X ") + word)) << word;
    EXPECT_TRUE(general::endsInOperator(std::string("1+") + word)) << word;
  }
  for (const char* text : {"", "X", "XOR1", "X_XOR", "AXOR", "MODE", "16'MOD", "$AND", "X.OR", "'+", "'A'",
                           "X)", "SHLX", "LOWER"})
    EXPECT_FALSE(general::endsInOperator(text)) << text;
}

TEST(RewriteExpression, NamesArePassedOverWhole) {
  expectAll({
      {"ABC+0FFH", "ABC+16'FF"},
      {"BUF+10H", "BUF+16'10"},
      {"DATA1", "DATA1"},
      {"HIGH1", "HIGH1"},
      {"LOWX", "LOWX"},
      {"AB1H", "AB1H"},
      {"FADEH", "FADEH"},
      // Names of one letter and digits, "?" or "_" are names, not numbers.
      {"R1B", "R1B"},
      {"P0H", "P0H"},
      {"L1", "L1"},
      {"X_2", "X_2"},
      {"Q?1+1B", "Q?1+2'1"},
      {"B1D+1D", "B1D+10'1"},
      {"", ""},
  });
  const std::string longWord = "AND" + std::string(40, 'X');
  expectExpression(longWord, longWord);
  const std::string longOperatorPrefix(33, 'A');
  expectExpression(longOperatorPrefix, longOperatorPrefix);
}

// "_" and "?" continue a name: an operator word inside or at the end of one is part of the
// name. A name cannot start with either, so an operator word behind a leading one stands alone.
TEST(RewriteExpression, UnderscoreAndQuestionMarkBesideOperatorWords) {
  expectAll({
      {"X_AND", "X_AND"},
      {"AND_X", "AND_X"},
      {"X?OR", "X?OR"},
      {"OR?1", "OR?1"},
      {"A_MOD_B", "A_MOD_B"},
      {"NOT_1", "NOT_1"},
      {"SHL_2", "SHL_2"},
      {"HIGH_X", "HIGH_X"},
      {"LOW?", "LOW?"},
      {"Q_OR_R+1", "Q_OR_R+1"},
      {"X_AND AND Y", "X_AND .AND. Y"},
      {"_AND", "_.AND."},
      {"?XOR", "?.XOR."},
  });
}

// A suffix letter only makes a number when it fits the digits and nothing that could go on
// with the number follows it.
TEST(RewriteExpression, SuffixLettersOnWhatIsNoNumber) {
  expectAll({
      {"1BO", "1BO"},
      {"1BQ", "1BQ"},
      {"1DO", "1DO"},
      {"1DQ", "1DQ"},
      {"1BX", "16'1B"},
      {"1DX", "16'1D"},
      {"10BH", "16'10B"},
      {"12DH", "16'12D"},
      {"8Q", "8Q"},
      {"9O", "9O"},
      {"1OH", "8'1H"},
      {"1B_", "2'1_"},
      {"1D?", "10'1?"},
      {"0GH", "0GH"},
      {"1DQ+1BX", "1DQ+16'1B"},
  });
}

// Numbers with a quoted radix letter in front, beside one another and beside other numbers:
// each is converted, the walk going on behind it.
TEST(RewriteExpression, QuotedRadixNumbersBesideOthers) {
  expectAll({
      {"B'1+X'F", "2'1+16'F"},
      {"O'17+H'1F", "8'17+16'1F"},
      {"X'A-B'101", "16'A-2'101"},
      {"D'9*O'7", "10'9*8'7"},
      {"H'1F+0FH", "16'1F+16'F"},
      {"Q'7+D'1", "8'7+10'1"},
      {"0FH+X'F+B'1", "16'F+16'F+2'1"},
      {"B'1+'A'", "2'1+\"A\""},
      {"X'F'A'", "16'F\"A\""},
      {"B'1$", "2'1APC"},
      {"O'7H'F", "8'716'F"},
      // The digits of the base only: a digit behind them starts a number of its own.
      {"B'12H", "2'116'2"},
      {"O'78H", "8'716'8"},
      {"D'9AH", "10'9AH"},
      {"H'FGH", "16'FGH"},
  });
}

// Character constants right beside numbers, in front and behind: the rewrite of a number must
// not move the walk onto the quote of its own base.
TEST(RewriteExpression, CharacterConstantsBesideNumbers) {
  expectAll({
      {"0FH+'\"'", "16'F+\"\"\"\""},
      {"'A'+0FH", "\"A\"+16'F"},
      {"1+'1'", "1+\"1\""},
      {"'0'+10B", "\"0\"+2'10"},
      {"0AH+''''", "16'A+\"'\""},
      {"12H+'B'", "16'12+\"B\""},
      {"'\"'+0FH", "\"\"\"\"+16'F"},
      {"0FFH'A'", "16'FF\"A\""},
      {"07H'\"'", "16'7\"\"\"\""},
  });
}

// The walk from a point inside an operand: behind the "#" of an immediate and the "!" of a
// branch target, as if the bytes in front were not there.
TEST(RewriteExpression, BehindAnImmediateSignAndABranchMark) {
  expectStatementCases({
      {"MOV|A,#0FFH", "MOVE.4|#16'FF,A", "MOVE|#16'FF,A"},
      {"MOV|A,#$+2", "MOVE.4|#APC+2,A", "MOVE|#APC+2,A"},
      {"MOV|A,#'A'+1", "MOVE.4|#\"A\"+1,A", "MOVE|#\"A\"+1,A"},
      {"MOV|A,#X'1F'", "MOVE.4|#16'1F\",A", "MOVE|#16'1F\",A"},
      {"MOV|A,#R1B", "MOVE.4|#R1B,A", "MOVE|#R1B,A"},
      {"MOV|A,#", "MOVE.4|[MBS]+#,A", "MOVE|[MBS]+#,A"},
      {"BR|!0FFH", "JUMP|14^16'FF"},
      {"BR|!$+2", "JUMP|14^APC+2"},
      {"BR|!'A'+1", "JUMP|14^\"A\"+1"},
      {"BR|!X'1F'", "JUMP|14^16'1F\""},
      {"BR|!R1B", "JUMP|14^R1B"},
      {"BR|!HIGH(TABLE)", "JUMP|14^((TABLE)) .SR. 8"},
      {"BR|!X'1F'+'", "JUMP|14^16'1F\"+\""},
      // A branch target ends at a blank: HIGH alone is rewritten, the rest is left over.
      {"BR|!HIGH TABLE", "JUMP|14^() .SR. 8 TABLE\n    |             ^ 46"},
  });
}

TEST(RewriteExpression, GrowthIsNeverCut) {
  // A value of LOW operators up to the 254 bytes kept grows to nearly four times its length.
  std::string source = "X EQU ";
  std::string opened, closed;
  while (source.size() + 4 <= 254) {
    source += "LOW ";
    opened += "( ";
    closed += ") .AND. 16'FF";
  }
  opened.pop_back();  // the blank that ends the value is not part of it
  EXPECT_EQ(translateText(source + "\r\n").file, "X = " + opened + closed + "\r\n");
  expectExpression(source.substr(6), opened + closed);
}

TEST(RewriteExpression, FastCoreMatchesTheGeneralCoreOnRandomTexts) {
  // Values made of the bytes that start something (digits, radix and suffix letters, operator
  // words' letters, quotes, "$") among others, in both cases, and values of any bytes, behind
  // EQU, "#" and "!", through the fast core and the general core.
  std::mt19937 random(21);
  const std::string_view alphabet = "0123456789ABCDEFHXOQLWIGMNTRSabdfhqx'\"$?_#+-* ,.@!()\t\xE9";
  const std::string_view heads[] = {"X EQU ", "\tMOV\tA,#", "\tBR\t!", "\tDB\t1,"};
  PassOptions options;
  for (int round = 0; round < 20; ++round) {
    std::string source;
    for (int line = 0; line < 10000; ++line) {
      source += heads[random() % 4];
      const int length = static_cast<int>(random() % 24);
      for (int k = 0; k < length; ++k)
        source += line % 8 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
      source += "\r\n";
    }
    options.report = round % 2 == 1;
    ASSERT_EQ(
        passDifference(translateWithFastCore(source, options), translateWithGeneralCore(source, options)), "")
        << "round " << round;
  }
}

}  // namespace
}  // namespace kestravo
