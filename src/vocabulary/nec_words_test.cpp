#include "vocabulary/nec_words.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "calm/words.h"

namespace kestravo {
namespace {

// The bytes a scan asks about: blanks, statement ends, letters, identifier bytes and the bytes
// that may end an operand, for every byte value; only a to z upper-case.
TEST(Vocabulary, ByteClasses) {
  using namespace vocabulary;
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    EXPECT_EQ(inClass(c, kBlankByte), b == ' ' || b == '\t') << b;
    EXPECT_EQ(inClass(c, kStatementEndByte), b == '\r' || b == ';') << b;
    EXPECT_EQ(inClass(c, kLetterByte), letter) << b;
    EXPECT_EQ(inClass(c, kIdentByte), letter || (b >= '0' && b <= '9') || b == '?' || b == '_') << b;
    EXPECT_EQ(inClass(c, kOperandStopByte),
              b == ',' || b == '\r' || b == ';' || b == '\'' || b == ' ' || b == '\t')
        << b;
    EXPECT_EQ(upperCased(c), b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : c) << b;
  }
}

// The words KESTRAVO translates: every word of the vocabulary and the definitions' words, found
// by key; others, words of more than eight bytes and the empty word are not.
TEST(Vocabulary, TranslatedWords) {
  for (const vocabulary::NecWordEntry& entry : vocabulary::kNecWords) {
    EXPECT_TRUE(vocabulary::isTranslatedWord(entry.spelling)) << entry.spelling;
    EXPECT_EQ(vocabulary::necWordOf(vocabulary::wordKey(entry.spelling)), entry.word) << entry.spelling;
  }
  for (std::string_view word : {"EQU", "SET", "CSEG", "DSEG"})
    EXPECT_TRUE(vocabulary::isTranslatedWord(word)) << word;
  for (std::string_view word : {"", "MOVE", "mov", "BIT", "MACRO", "TITLE", "MOVXYZABC", "DW", "$INCLUDE"})
    EXPECT_FALSE(vocabulary::isTranslatedWord(word)) << word;
  EXPECT_EQ(vocabulary::necWordOf(0), vocabulary::NecWord::kNone);
}

// A first word one edit from a word that KESTRAVO translates is told as a typo, with the word
// meant: two neighbours swapped first, then a byte too many, too few, another in place; NEC's
// own directives beside such words, words that are translated and words two edits away are no
// typos.
TEST(Vocabulary, TyposToldFromDirectives) {
  const struct {
    const char* word;
    const char* meant;
  } cases[] = {
      {"MVO", "MOV"},       {"CRL1", "CLR1"},    {"ADSS", "ADDS"}, {"MOVV", "MOV"},  {"RETT", "RET"},
      {"SKTCRL", "SKTCLR"}, {"PUBLC", "PUBLIC"}, {"EUQ", "EQU"},   {"CSGE", "CSEG"}, {"MOVE", "MOV"},
      {"XHC", "XCH"},       {"CALLL", "CALL"},   {"ENDM", ""},     {"ENDS", ""},     {"DW", ""},
      {"REPT", ""},         {"BSEG", ""},        {"IF", ""},       {"MOV", ""},      {"EQU", ""},
      {"TITLE", ""},        {"EXTRN", ""},       {"NAME", ""},     {"MACRO", ""},    {"BIT", ""},
      {"CPU", ""},          {"MVOE", ""},        {"X", ""},        {"MOVXY", ""},    {"INCLUDE", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vocabulary::likelyMeant(c.word), c.meant) << c.word;
}

// Behind a name, a typo is one edit from a directive that defines the name, told by one probe
// of a table of such words: the same as counting the edits to each directive (the nearest kind
// of edit, else the first directive), for every word one or two edits from one and for random
// words of the bytes a name holds; the directives themselves, mnemonics and NEC's own
// directives near them are no typos.
TEST(Vocabulary, TyposBehindANameAsByCountingEdits) {
  constexpr std::string_view kDirectives[] = {"EQU", "SET", "CSEG", "DSEG", "BIT", "MACRO", "BSEG"};
  constexpr std::string_view kBytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789?_";
  const auto counted = [&](const std::string& word) -> std::string_view {
    if (word.size() < 2 || word.size() > 6 || vocabulary::isTranslatedWord(word)) return {};
    for (std::string_view d : kDirectives)
      if (word == d) return {};
    for (std::string_view known :
         {"ENDM", "ENDS", "ENDP", "REPT", "BSEG", "DW", "DD", "DT", "DQ", "IF", "DBIT"})
      if (word == known) return {};
    std::string_view best;
    int bestRank = 4;
    for (std::string_view d : kDirectives)
      if (const int rank = calm::oneEditRank(word, d); rank < bestRank) bestRank = rank, best = d;
    return best;
  };
  std::vector<std::string> words;
  for (std::string_view d : kDirectives)
    for (size_t k = 0; k <= d.size(); ++k)
      for (char c : kBytes)
        for (char e : kBytes) {
          std::string w(d);
          if (k < w.size()) w[k] = c;  // in place of one
          words.push_back(w);
          words.push_back(std::string(d).insert(k, 1, c));  // one too many
          if (k < d.size()) words.push_back(std::string(d).erase(k, 1));
          if (k + 1 < w.size()) words.push_back(std::string(w).insert(k + 1, 1, e));  // two edits
        }
  std::mt19937 random(7);
  for (int n = 0; n < 20000; ++n) {
    std::string w(2 + random() % 5, 'A');
    for (char& c : w) c = kBytes[random() % kBytes.size()];
    words.push_back(w);
  }
  for (const std::string& w : words) ASSERT_EQ(vocabulary::likelyMeant(w, true), counted(w)) << w;
  EXPECT_EQ(vocabulary::likelyMeant("EUQ", true), "EQU");
  EXPECT_EQ(vocabulary::likelyMeant("DBIT", true), "");
  EXPECT_EQ(vocabulary::likelyMeant("SEL", true), "");  // a mnemonic
}

}  // namespace
}  // namespace kestravo
