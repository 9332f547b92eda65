#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "testing/statement_cases.h"

namespace kestravo {
namespace {

TEST(DataList, ExpressionAndStringItems) {
  expectStatementCases({
      {"|DB|1,2,3", "|.DATA.8|1,2,3"},
      {"|DB|0FH,10", "|.DATA.8|16'F,10"},
      {"|DB|1, 2 ,3", "|.DATA.8|1, 2,3"},
      {"|DB|'HELLO'", "|.ASCII|\"HELLO\""},
      {"|DB|'HELLO',0", "|.ASCII|\"HELLO\"\n|.8|0"},
      {"|DB|1,'AB',2", "|.DATA.8|1\n|.ASCII|\"AB\"\n|.8|2"},
      {"|DB|'AB',1,'CD',2", "|.ASCII|\"AB\"\n|.8|1\n|.ASCII|\"CD\"\n|.8|2"},
      {"|DB|1,'AB','CD',2,3 ; comment", "|.DATA.8|1\n|.ASCII|\"AB\"\n|.ASCII|\"CD\"\n|.8|2,3; comment"},
      {"|DB|'AB'   ,  'CD'", "|.ASCII|\"AB\"\n|.ASCII|\"CD\""},
      {"|DB|'AB' ,  1 , 'CD'", "|.ASCII|\"AB\"\n|.8|1\n|.ASCII|\"CD\""},
      {"MSG:|DB|1,'AB'", "MSG:|.DATA.8|1\n|.ASCII|\"AB\""},
      {"|DB|'A','B'", "|.DATA.8|\"A\",\"B\""},
      {"|DB|'x', 'yz'", "|.DATA.8|\"x\"\n|.ASCII|\"yz\""},
      {"|DB|'SAY \"HI\"',0", "|.ASCII|\"SAY \"\"HI\"\"\"\n|.8|0"},
      {"|DB|'ab;c',1 ; comment", "|.ASCII|\"ab;c\"\n|.8|1; comment"},
      {"DB 1,'AB',2", ".DATA.8 1\n|.ASCII|\"AB\"\n|.8|2"},
      {"|db|'Tab|in',low 1234h", "|.ASCII|\"Tab|in\"\n|.8|( 16'1234) .AND. 16'FF"},
  });
}

TEST(DataList, EdgeCases) {
  expectStatementCases({
      {"|DB", "|.DATA.8"},
      {"|DB|1,", "|.DATA.8|1,"},
      {"|DB|1,,2", "|.DATA.8|1,,2"},
      {"|DB|'AB',", "|.ASCII|\"AB\"\n|.8|"},
      {"|DB|'AB',,1", "|.ASCII|\"AB\"\n|.8|,1"},
      {"|DB|''", "|.ASCII|\"\""},
      {"|DB|'',1", "|.ASCII|\"\"\n|.8|1"},
      {"|DB|'A'", "|.DATA.8|\"A\""},
      {"|DB|'ABC", "|.ASCII|\"ABC\""},
      // A doubled quote is one quote of the text.
      {"|DB|'IT''S'", "|.ASCII|\"IT'S\""},
      {"|DB|'DON''T PRESS',0", "|.ASCII|\"DON'T PRESS\"\n|.8|0"},
      {"|DB|'AB''',1", "|.ASCII|\"AB'\"\n|.8|1"},
      // Anywhere in the text: in front, behind a first byte, at the end, beside a comma; only
      // a text of one byte closed by its quote is a character constant ('''' the quote).
      {"|DB|'A'',B'", "|.ASCII|\"A',B\""},
      {"|DB|'X'''", "|.ASCII|\"X'\""},
      {"|DB|'''X'", "|.ASCII|\"'X\""},
      {"|DB|'A''B',0", "|.ASCII|\"A'B\"\n|.8|0"},
      {"|DB|''''''", "|.ASCII|\"''\""},
      {"|DB|''''", "|.DATA.8|\"'\""},
      {"|DB|'''',''''", "|.DATA.8|\"'\",\"'\""},
      {"L:|DB|1,'A''',2", "L:|.DATA.8|1\n|.ASCII|\"A'\"\n|.8|2"},
      {"|DB|'A''", "|.ASCII|\"A'\""},
      {"|DB|'AB'X", "|.ASCII|\"AB\"\n^ |.8|X\n^ |  |^ 46"},
  });
}

TEST(DataList, LabelAndCommentAroundStringsAreKept) {
  expectStatementCases({
      {"MSG:|DB|'HELLO'", "MSG:\n|.ASCII|\"HELLO\""},
      {"MSG: DB 'HI',0 ; greeting", "MSG:\n|.ASCII|\"HI\"\n|.8|0; greeting"},
      {"|DB|'HELLO'|; greeting", "|.ASCII|\"HELLO\"\n|; greeting"},
      {"M:|DB|'A',1,'BC' ; end", "M:|.DATA.8|\"A\",1\n|.ASCII|\"BC\"\n|; end"},
      {"  MSG: DB 'AB','CD' ; two", "  MSG:\n|.ASCII|\"AB\"\n|.ASCII|\"CD\"\n|; two"},
      // Labels of one letter, with and without a blank behind the colon.
      {"A:|DB|'XY'", "A:\n|.ASCII|\"XY\""},
      {"Q:DB 'QR' ; c", "Q:\n|.ASCII|\"QR\"\n|; c"},
      {"a:|db|'xy',0", "a:\n|.ASCII|\"xy\"\n|.8|0"},
  });
}

TEST(DataList, LongStatementsComeOutWhole) {
  // 249 characters of items: DB becoming .DATA.8 must not cut the end.
  std::string items = "1";
  while (items.size() < 246) items += ",1";
  const std::string source = "DB " + items;
  EXPECT_EQ(translateText(source + "\r\n").file, ".DATA.8 " + items + "\r\n");

  // A string of 250 double quotes doubles to 500 characters.
  const std::string quotes(250, '"');
  EXPECT_EQ(translateText("DB '" + quotes + "'\r\n").file, "\t.ASCII\t\"" + quotes + quotes + "\"\r\n");
}

TEST(SingleExpression, DsAndOrg) {
  expectStatementCases({
      {"DS 4", ".BLK.8 4"},
      {"DS 10H", ".BLK.8 16'10"},
      {"DS 2*3", ".BLK.8 2*3"},
      {"DS 4 ; four", ".BLK.8 4 ; four"},
      {"DS 2 * 3", ".BLK.8 2 * 3\n         ^ 46"},
      {"ORG 100H", ".LOC 16'100"},
      {"ORG 0", ".LOC 0"},
      {"ORG LAB+1", ".LOC LAB+1"},
      {"org 100h", ".LOC 16'100"},
      {"ORG", ".LOC"},
      // Suffix letters on what is no number stay as written.
      {"|DS|1BO", "|.BLK.8|1BO"},
      {"D:|DS|1DQ+1BX", "D:|.BLK.8|1DQ+16'1B"},
  });
}

TEST(EndAndPublic, OperandsStayAsWritten) {
  expectStatementCases({
      {"END", ".END"},
      {"END START", ".END START"},
      {"end start ; c", ".END start ; c"},
      {"PUBLIC A,B,C", "; PUBLIC A,B,C"},
      {"PUBLIC A ; comment", "; PUBLIC A ; comment"},
      {"LAB: PUBLIC X", "LAB: ; PUBLIC X"},
      {"END '", ".END '\n      ^ 2"},
      {"PUBLIC 'AB'", "; PUBLIC 'AB'\n             ^ 2"},
  });
}

TEST(BaseDirective, RadixKeywords) {
  expectStatementCases({
      {"BASE HEX", ".BASE 10'16"},
      {"BASE BIN", ".BASE 10'2"},
      {"BASE OCT", ".BASE 10'8"},
      {"BASE DEC", ".BASE 10'10"},
      {"base hex", ".BASE 10'16"},
      {"BASE XYZ", ".BASE XYZ"},
      {"BASE", ".BASE"},
      {"BASE 16", ".BASE 16\n      ^ 46"},
  });
  // A word is kept to its first 32 letters, as every name is.
  for (const size_t length : {31, 32, 33, 40}) {
    const std::string word(length, 'k');
    expectStatement("|BASE|" + word, "|.BASE|" + std::string(std::min<size_t>(length, 32), 'K'),
                    "|.BASE|" + std::string(std::min<size_t>(length, 32), 'K'));
  }
}

}  // namespace
}  // namespace kestravo
