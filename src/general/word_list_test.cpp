/*
 * Feeds word list texts to a WordList and checks what comes of them. The first test reads a list
 * that holds each form of rule and looks the rules up by word; the second gives one faulty text a
 * case and compares the failure that comes back. An empty string from the reading means that the
 * whole text was taken.
 */
#include "general/word_list.h"

#include <gtest/gtest.h>

namespace kestravo::general {
namespace {

// Every form of rule, with comments, blank lines, TABs and CR LF line ends.
TEST(WordList, ReadsEveryFormOfRule) {
  WordList list;
  ASSERT_EQ(list.parse("# decisions for the port\r\n"
                       "\r\n"
                       "title\t= .TITLE\r\n"
                       "EXTRN = .IMPORT expressions   # names\n"
                       "  cpu comment\n"
                       "SCANKEY keep\n"
                       "$include = .INS\n"),
            "");
  // The comment line and the blank line add no rule, so seven lines give five rules.
  ASSERT_EQ(list.rules().size(), 5u);
  const WordRule* title = list.find("TITLE");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->action, WordRule::Action::kReplace);
  EXPECT_EQ(title->replacement, ".TITLE");
  EXPECT_FALSE(title->expressions);
  EXPECT_EQ(title->line, 3);
  const WordRule* extrn = list.find("EXTRN");
  ASSERT_NE(extrn, nullptr);
  EXPECT_TRUE(extrn->expressions);
  EXPECT_EQ(extrn->replacement, ".IMPORT");
  EXPECT_EQ(list.find("CPU")->action, WordRule::Action::kComment);
  EXPECT_EQ(list.find("SCANKEY")->action, WordRule::Action::kKeep);
  // The word was given as "$include": it is stored in capitals with its "$", so the lookup without
  // the "$" below finds nothing.
  EXPECT_EQ(list.find("$INCLUDE")->replacement, ".INS");
  EXPECT_EQ(list.find("INCLUDE"), nullptr);
  EXPECT_EQ(list.find("cpu"), nullptr) << "words are looked up in capitals";
}

// A line that is no rule stops the reading with its number and what was expected there.
TEST(WordList, RefusesWhatIsNoRule) {
  const struct {
    const char* text;
    const char* failure;
  } cases[] = {
      {"1X keep", "1: expected a word"},
      {"? keep", "1: expected a word"},
      {"$ keep", "1: expected a word"},
      {"A234567890123456789012345678901234 keep", "1: expected a word"},
      {"TITLE", "1: expected \"keep\", \"comment\" or \"= WORD\" behind TITLE"},
      {"TITLE drop", "1: expected \"keep\", \"comment\" or \"= WORD\" behind TITLE"},
      {"TITLE keep it", "1: expected nothing behind \"keep\""},
      {"\n\nTITLE =", "3: expected the word to write behind \"=\""},
      {"TITLE = .TITLE words", "1: expected nothing or \"expressions\" behind the word to write"},
      {"TITLE = .TITLE expressions more", "1: expected nothing or \"expressions\" behind the word to write"},
      // Words that KESTRAVO translates.
      {"mov keep", "1: MOV is translated by KESTRAVO"},
      {"DB comment", "1: DB is translated by KESTRAVO"},
      {"EQU keep", "1: EQU is translated by KESTRAVO"},
      {"cseg = SECTION", "1: CSEG is translated by KESTRAVO"},
      // A word with two rules, in either case.
      {"cpu comment\nCPU keep", "2: CPU has a rule already, on line 1"},
  };
  for (const auto& c : cases) {
    // A fresh list for each case, since a rule kept from an earlier one could draw the duplicate
    // failure instead.
    WordList list;
    const std::string failure = list.parse(c.text);
    // Only as much of the failure as the case spells out is compared, so a message may say more
    // behind it. A text taken without complaint gives "", which matches no case.
    EXPECT_EQ(failure.substr(0, std::string_view(c.failure).size()), c.failure) << c.text << " gave " << failure;
  }
}

}  // namespace
}  // namespace kestravo::general
