/*
 * Runs tables of words through the exact match, the nearest-word search and the edit ranking, each
 * failure naming the word that broke it.
 */
#include "calm/words.h"

#include <gtest/gtest.h>

#include <string>

namespace kestravo::calm {
namespace {

TEST(CalmWords, PseudoInstructionsAndTheWordsNearThem) {
  for (const char* word :
       {".IMPORT", ".export",     ".Ins",        ".TITLE",    ".IF",     ".ELSE",    ".ENDIF",
        ".PAGE",   ".16",         ".8",          ".32",       ".DATA.8", ".data.16", ".BLK.32",
        ".FILL.8", ".SYSCALL.16", ".LOCALMACRO", ".ENDMACRO", ".ASCIZE", ".LOC",     ".APC"})
    EXPECT_TRUE(isPseudoInstruction(word)) << word;
  // Each word here must fail the exact match even when it has a neighbour. .DATA gives none
  // because .DATA.8 is two bytes longer, while a lone point is one byte short of .8, which is rank
  // 2.
  const struct {
    const char* word;
    const char* near;  ///< empty: none
  } others[] = {
      {".LOCAL", ""},
      {".BIT", ""},
      {".TITEL", ".TITLE"},
      {".IMPORTS", ".IMPORT"},
      {".EXPRT", ".EXPORT"},
      {".DATA", ""},
      {".DATA.4", ".DATA.8"},
      {".64", ""},
      {".PAG", ".PAGE"},
      {"IMPORT", ".IMPORT"},
      {".", ".8"},
      {".SYSCALL.160", ".SYSCALL.16"},
      {".VERYLONGWORDINDEED", ""},
  };
  for (const auto& c : others) {
    EXPECT_FALSE(isPseudoInstruction(c.word)) << c.word;
    EXPECT_EQ(pseudoInstructionNear(c.word), std::string_view(c.near)) << c.word;
  }
}

TEST(CalmWords, OneEditRanks) {
  // VOM ranks 4 because M and V are not neighbours, so exchanging them is no single swap; M ranks
  // 4 because it is two bytes short.
  const struct {
    const char* word;
    const char* known;
    int rank;
  } cases[] = {
      {"MVO", "MOV", 0}, {"MOVV", "MOV", 1}, {"MO", "MOV", 2}, {"MAV", "MOV", 3}, {"MOV", "MOV", 4},
      {"VOM", "MOV", 4}, {"M", "MOV", 4},    {"", "A", 2},     {"AB", "BA", 0},   {"ABC", "ACB", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(oneEditRank(c.word, c.known), c.rank) << c.word << " " << c.known;
}

}  // namespace
}  // namespace kestravo::calm
