#include "calm/words.h"

#include <cstddef>

namespace kestravo::calm {

namespace {

/// CALM's pseudo-instructions; of .BLK, .DATA, .FILL and .SYSCALL, with each size (8, 16, 32).
constexpr std::string_view kPseudoInstructions[] = {
    ".ALIGN",   ".APC",        ".ASCII",   ".ASCIZ",   ".ASCIZE",  ".BASE",      ".BLK.8",      ".BLK.16",
    ".BLK.32",  ".CHAP",       ".DATA.8",  ".DATA.16", ".DATA.32", ".ELSE",      ".END",        ".ENDIF",
    ".ENDLIST", ".ENDMACRO",   ".ENDTEXT", ".ERROR",   ".EVEN",    ".EXITMACRO", ".EXPORT",     ".FILL.8",
    ".FILL.16", ".FILL.32",    ".IF",      ".IMPORT",  ".INS",     ".LAYOUT",    ".LIST",       ".LISTIF",
    ".LOC",     ".LOCALMACRO", ".MACRO",   ".MESSAGE", ".ODD",     ".PAGE",      ".PROC",       ".PROCSET",
    ".PROCVAL", ".RANGE",      ".REF",     ".START",   ".STRING",  ".SYSCALL.8", ".SYSCALL.16", ".SYSCALL.32",
    ".TEXT",    ".TITLE",      ".8",       ".16",      ".32",
};

/// The longest of them.
constexpr size_t kLongest = 12;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

/// True when a from i on and b from j on hold the same bytes (short words: byte by byte).
bool sameRest(std::string_view a, size_t i, std::string_view b, size_t j) {
  if (a.size() - i != b.size() - j) return false;
  for (; i < a.size(); ++i, ++j)
    if (a[i] != b[j]) return false;
  return true;
}

/// word in capitals into `into` (room for kLongest + 1 bytes); empty when it is longer.
std::string_view upperCased(std::string_view word, char (&into)[kLongest + 2]) {
  if (word.size() > kLongest + 1) return {};
  for (size_t k = 0; k < word.size(); ++k) into[k] = upper(word[k]);
  return {into, word.size()};
}

}  // namespace

int oneEditRank(std::string_view word, std::string_view known) {
  const size_t n = word.size(), m = known.size();
  if (n > m + 1 || m > n + 1) return 4;
  size_t k = 0;
  while (k < n && k < m && word[k] == known[k]) ++k;
  if (n > m) return sameRest(word, k + 1, known, k) ? 1 : 4;
  if (n < m) return sameRest(word, k, known, k + 1) ? 2 : 4;
  if (k == n) return 4;  // the word itself
  if (k + 1 < n && word[k] == known[k + 1] && word[k + 1] == known[k] && sameRest(word, k + 2, known, k + 2))
    return 0;
  return sameRest(word, k + 1, known, k + 1) ? 3 : 4;
}

bool isPseudoInstruction(std::string_view word) {
  char bytes[kLongest + 2];
  const std::string_view upper = upperCased(word, bytes);
  for (std::string_view known : kPseudoInstructions)
    if (upper == known) return true;
  return false;
}

std::string_view pseudoInstructionNear(std::string_view word) {
  char bytes[kLongest + 2];
  const std::string_view upper = upperCased(word, bytes);
  if (upper.empty()) return {};
  std::string_view best;
  int bestRank = 4;
  for (std::string_view known : kPseudoInstructions)
    if (const int rank = oneEditRank(upper, known); rank < bestRank) bestRank = rank, best = known;
  return best;
}

}  // namespace kestravo::calm
